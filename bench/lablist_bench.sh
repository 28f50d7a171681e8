#!/usr/bin/env bash
# lablist on a list of 32766 records (the most a record counter can number), each job against
# a baseline measured in the same run:
#   export  against bench/list_export_baseline.py (Python's csv module, the same job);
#   import  of that export (--all, so the whole list comes back) into a new list, against
#           bench/list_import_baseline.py; both new lists must equal the original byte for byte;
#   find    of a last name in the list, against grep -i on its export.
# Each is run RUNS times (default 5); the table shows medians of the wall time.
#
#   bench/lablist_bench.sh [RUNS]      (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
runs=${1:-5}
records=32766

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lablist make_label_list >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/B"
"$bin/make_label_list" "$work/home/B" 000 "$records" 20000 1
export LABELS_HOME="$work/home"
list="$work/home/B/LAB.000" counter="$work/home/B/000"

fresh() { rm -f "$work/home/B/LAB.001" "$work/home/B/001" "$work/home/B/LAB.002" "$work/home/B/002"; }
same() { cmp -s "$1" "$2" || { echo "lablist_bench: $3" >&2; exit 1; }; }

export_ms=$(time_ms "$bin/lablist" export B:LAB.000 "$work/lablist.csv")
export_py_ms=$(time_ms "$baseline_python" bench/list_export_baseline.py "$list" "$counter" "$work/script.csv")
same "$work/lablist.csv" "$work/script.csv" "the exports of lablist and the script differ"

"$bin/lablist" export --all B:LAB.000 "$work/all.csv"
"$baseline_python" bench/list_export_baseline.py "$list" "$counter" "$work/all_script.csv" --all
same "$work/all.csv" "$work/all_script.csv" "the exports with --all differ"
import_ms=$(time_ms --before fresh "$bin/lablist" import "$work/all.csv" B:LAB.001)
import_py_ms=$(time_ms --before fresh "$baseline_python" bench/list_import_baseline.py "$work/all.csv" "$work/home/B/LAB.002" "$work/home/B/002")
rm -f "$work/home/B/LAB.001" "$work/home/B/001" "$work/home/B/LAB.002" "$work/home/B/002"
"$bin/lablist" import "$work/all.csv" B:LAB.001 >/dev/null
"$baseline_python" bench/list_import_baseline.py "$work/all.csv" "$work/home/B/LAB.002" "$work/home/B/002"
same "$work/home/B/LAB.001" "$list" "lablist's import is not the original list"
same "$work/home/B/LAB.002" "$list" "the script's import is not the original list"
same "$work/home/B/001" "$counter" "lablist's counter is not the original"

find_ms=$(time_ms "$bin/lablist" find garcia B:LAB.000)
grep_ms=$(time_ms grep -i garcia "$work/all.csv")
found=$("$bin/lablist" find garcia B:LAB.000 | wc -l)
grepped=$(grep -ci garcia "$work/all.csv")
[ "$found" = "$grepped" ] || { echo "lablist_bench: find found $found, grep $grepped" >&2; exit 1; }

echo
echo "list: $records records ($(wc -c <"$list") bytes), export $(wc -c <"$work/lablist.csv") bytes; medians of $runs runs"
echo
echo "| job | lablist (ms) | baseline (ms) | ratio |"
echo "|---|---|---|---|"
echo "| export | $export_ms | $export_py_ms | $(ratio "$export_ms" "$export_py_ms") |"
echo "| import | $import_ms | $import_py_ms | $(ratio "$import_ms" "$import_py_ms") |"
echo "| find | $find_ms | $grep_ms | $(ratio "$find_ms" "$grep_ms") |"
echo
echo "Both imports equal the original list; find and grep -i found $found records."
