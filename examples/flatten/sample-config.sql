-- A small named-configuration sample for the flattening, description and
-- closing tools: global 2 inherits from 1; its subsystem configurations
-- inherit from 11 and 14; global 4 and its subsystem 15 were left changing.
-- Mode DCS, detector Kovra; times are UTC.
BEGIN;

INSERT INTO namedglobalconfigurations
  (id, name, dcmopmode, detectorname, description, parentid, usagecount,
   isobsolete, ischanging, iscomplete, inserttime, insertuser) VALUES
  (1, 'base',        'DCS', 'Kovra', 'the base configuration', NULL, 0, false, false, true,  '2015-01-01 00:00:00', 'sample'),
  (2, 'child',       'DCS', 'Kovra', 'the base with new connections', 1, 0, false, false, true,  '2015-01-02 00:00:00', 'sample'),
  (3, 'other',       'DCS', 'Kovra', 'another root', NULL, 0, false, false, true,  '2015-01-03 00:00:00', 'sample'),
  (4, 'interrupted', 'DCS', 'Kovra', 'a copy that was never closed', NULL, 0, false, true, false, '2015-01-04 00:00:00', 'sample');

INSERT INTO namedsubsystemconfigurations
  (id, name, dcmopmode, detectorname, subsystemname, configtype, description, globalcfgid, parentid, usagecount,
   isobsolete, ischanging, iscomplete, inserttime, insertuser) VALUES
  (11, 'connbase',  'DCS', 'Kovra', 'DCMApplication', 'connections', 'default and two DCMs', 1, NULL, 0, false, false, true,  '2015-01-11 00:00:00', 'sample'),
  (12, 'connchild', 'DCS', 'Kovra', 'DCMApplication', 'connections', 'dcm-a changed',        2, 11,   0, false, false, true,  '2015-01-12 00:00:00', 'sample'),
  (13, 'dlchild',   'DCS', 'Kovra', 'DataLogger',     'run',         'no rows of its own',   1, 14,   0, false, false, true,  '2015-01-13 00:00:00', 'sample'),
  (14, 'dlbase',    'DCS', 'Kovra', 'DataLogger',     'run',         'the output path',      3, NULL, 0, false, false, true,  '2015-01-14 00:00:00', 'sample'),
  (15, 'dlint',     'DCS', 'Kovra', 'DataLogger',     'run',         'never closed',         4, NULL, 0, false, true,  false, '2015-01-15 00:00:00', 'sample');

INSERT INTO dcmapplicationconnectparameters
  (id, subsyscfgid, dcmname, sendtimeoutinmillisec, sendnumattempt, sendsocketbuffersize, inserttime, insertuser) VALUES
  (1, 11, 'default', 100, 3, 65536,  '2015-01-11 00:00:00', 'sample'),
  (2, 11, 'dcm-a',   200, 4, 65536,  '2015-01-11 00:00:00', 'sample'),
  (3, 11, 'dcm-b',   210, 4, 65536,  '2015-01-11 00:00:00', 'sample'),
  (4, 12, 'dcm-a',   250, 5, 131072, '2015-01-12 00:00:00', 'sample');

INSERT INTO dataloggersystemparameters (id, subsyscfgid, outputpath, inserttime, insertuser) VALUES
  (1, 14, '/data/out', '2015-01-14 00:00:00', 'sample');

-- New rows draw ids past the sample's.
SELECT setval(pg_get_serial_sequence('namedglobalconfigurations', 'id'), 100);
SELECT setval(pg_get_serial_sequence('namedsubsystemconfigurations', 'id'), 100);
SELECT setval(pg_get_serial_sequence('dcmapplicationconnectparameters', 'id'), 100);
SELECT setval(pg_get_serial_sequence('dataloggersystemparameters', 'id'), 100);

COMMIT;
