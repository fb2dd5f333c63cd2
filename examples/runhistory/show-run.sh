#!/usr/bin/env bash
# Inside scripts/with-db: loads the sample run 1001, prints its summary,
# stores the active-channel counts that dcmactivity prints, and shows the
# run's resource rows. Argument: the directory of the installed programs.
set -euo pipefail
bin=$1
here=$(dirname "$0")
sql() { psql -X -q -v ON_ERROR_STOP=1 -h "$QUORDBHOST" -p "$QUORDBPORT" -U "$QUORDBUSER" -d "$QUORDBNAME" "$@"; }
sql -f "$here/sample-run.sql"
"$bin/runreport" 1001
"$bin/dcmactivity" 1001 | sql
sql -c "SELECT run, resource_type, appname, nactivechan, totchan FROM daq_resources_by_run WHERE run = 1001 ORDER BY appname"
