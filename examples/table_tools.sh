#!/usr/bin/env bash
# The table tools on a throwaway server (run through scripts/with-db): load
# three runs from a CSV file, patch one, dump the table and print it.
# Usage: table_tools.sh BINDIR WORKDIR
set -euo pipefail
bin=$1
work=$2
def=QuorDatabase/tables/RunHistory/Runs.xml

printf 'run,partition,detector,nevents,nsubruns\n1001,1,Kovra,5000,3\n1002,1,Kovra,7000,4\n1003,2,Kovra,100,1\n' \
  > "$work/runs.csv"
"$bin/csvload" Kovra "$def" "$work/runs.csv"
printf '1002, nsubruns, 9\n' > "$work/patch.txt"
"$bin/tablepatch" "$def" "$work/patch.txt"
"$bin/csvdump" Kovra "$def" "$work/dump.csv"
echo "csvdump of runs after the patch (run 1002 has 9 subruns):"
cat "$work/dump.csv"
