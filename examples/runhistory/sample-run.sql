-- Run 1001 of Kovra: two DCMs and a BNEVB, global configuration 40 with
-- its DCMApplication hardware configuration 400 holding FEB and pixel
-- enable masks.
INSERT INTO namedglobalconfigurations
  (id, name, dcmopmode, detectorname, parentid, isobsolete, ischanging, iscomplete, inserttime)
VALUES (40, 'sample', 'normal', 'Kovra', NULL, false, false, true, '2020-01-01 00:00:00');
INSERT INTO namedsubsystemconfigurations
  (id, name, dcmopmode, detectorname, subsystemname, configtype, globalcfgid, parentid,
   isobsolete, ischanging, iscomplete, inserttime)
VALUES (400, 'sample-hw', 'normal', 'Kovra', 'DCMApplication', 'hardware', 40, NULL,
        false, false, true, '2020-01-01 00:00:00');

-- dcm-3-04-01 reads out FEBs 0-5 and 16-21; FEB 3 is masked off there.
-- dcm-3-01-01 reads out every FEB but 10. Pixels 0-15 everywhere, all 32
-- on FEB 0 of dcm-3-04-01.
INSERT INTO febenablemasks (subsyscfgid, dcmname, mask) VALUES
  (400, 'dcm-3-04-01', -9),
  (400, 'dcm-3-01-01', -1025);
INSERT INTO pixelenablemasks (subsyscfgid, dcmname, febid, mask) VALUES
  (400, 'dcm-3-04-01', -1, 65535),
  (400, 'dcm-3-01-01', -1, 65535),
  (400, 'dcm-3-04-01', 0, -1);

INSERT INTO runs (run, partition, detector, tstart, tstop, nevents, nsubruns, configid)
VALUES (1001, 1, 'Kovra', '2021-03-04 05:06:07', '2021-03-04 07:06:07', 123456, 4, 40);
INSERT INTO daq_resources_by_run (run, detector, resource_type, appname) VALUES
  (1001, 'Kovra', 'dcm', 'dcm-3-04-01'),
  (1001, 'Kovra', 'dcm', 'dcm-3-01-01'),
  (1001, 'Kovra', 'bnevb', 'bnevb-01');
