#!/usr/bin/env bash
# The database main job: on the server of scripts/with-db, loads the sample
# named configuration, flattens global configuration 2 (its copy becomes
# 101), describes the result, releases the interrupted configuration 4 and
# describes it. Any failing step fails the job.
#   examples/flatten/run-sample.sh BINDIR
set -euo pipefail
bin=$1
here=$(dirname "$0")
psql -q -X -v ON_ERROR_STOP=1 -h "$QUORDBHOST" -p "$QUORDBPORT" -U "$QUORDBUSER" -d "$QUORDBNAME" \
  -f "$here/sample-config.sql" > /dev/null
printf 'yes\n' | "$bin/cfgflatten" DAQ 2
echo
"$bin/cfgdescribe" DAQ 101
printf 'yes\nyes\n' | "$bin/cfgseal" DAQ 4
echo
"$bin/cfgdescribe" DAQ 4
