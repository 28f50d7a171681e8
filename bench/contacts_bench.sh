#!/usr/bin/env bash
# lablist on 32766 contacts (the most a record counter can number), each job against a
# baseline measured in the same run:
#   CSV import   of a Google Contacts export (bench/make_contacts.py) with notes on every row
#                (ZIP+4, a phone's extension; some letters transliterated), against
#                bench/contacts_import_baseline.py (Python's csv module); both lists must be
#                equal byte for byte;
#   XLSX export  of a list of 32766 records, against bench/sheet_baseline.py export (openpyxl,
#                write-only);
#   XLSX import  of the baseline's workbook (made by openpyxl), against bench/sheet_baseline.py
#                import (openpyxl, read-only); both lists must be equal.
# Each job and its baseline take turns, RUNS rounds (default 5); the table shows medians of
# the wall time.
#
#   bench/contacts_bench.sh [RUNS]      (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
runs=${1:-5}
records=32766
python=/usr/bin/python3  # Debian's, with python3-openpyxl

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lablist make_label_list >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/B"
"$bin/make_label_list" "$work/home/B" 000 "$records" 20000 1
"$python" bench/make_contacts.py "$records" "$work/contacts.csv"
export LABELS_HOME="$work/home"
list="$work/home/B/LAB.000" counter="$work/home/B/000"
fresh() { rm -f "$work/home/B/LAB.001" "$work/home/B/001" "$work/home/B/LAB.002" "$work/home/B/002"; }

same() { cmp -s "$1" "$2" || { echo "contacts_bench: $3" >&2; exit 1; }; }

csv_ours() { "$bin/lablist" import "$work/contacts.csv" B:LAB.001; }
csv_theirs() { "$python" bench/contacts_import_baseline.py "$work/contacts.csv" "$work/home/B/LAB.002" "$work/home/B/002"; }
read -r csv_ms csv_py_ms < <(turns_ms --before fresh csv_ours csv_theirs)
fresh
notes=$("$bin/lablist" import "$work/contacts.csv" B:LAB.001 2>&1 >/dev/null | grep -c ': note: ')
"$python" bench/contacts_import_baseline.py "$work/contacts.csv" "$work/home/B/LAB.002" "$work/home/B/002" 2>/dev/null
same "$work/home/B/LAB.001" "$work/home/B/LAB.002" "the CSV imports of lablist and the script differ"

export_ours() { "$bin/lablist" export B:LAB.000 "$work/lablist.xlsx"; }
export_theirs() { "$python" bench/sheet_baseline.py export "$list" "$counter" "$work/script.xlsx"; }
read -r export_ms export_py_ms < <(turns_ms export_ours export_theirs)
import_ours() { "$bin/lablist" import "$work/script.xlsx" B:LAB.001; }
import_theirs() { "$python" bench/sheet_baseline.py import "$work/script.xlsx" "$work/home/B/LAB.002" "$work/home/B/002"; }
read -r import_ms import_py_ms < <(turns_ms --before fresh import_ours import_theirs)
fresh
"$bin/lablist" import "$work/script.xlsx" B:LAB.001 >/dev/null
"$python" bench/sheet_baseline.py import "$work/script.xlsx" "$work/home/B/LAB.002" "$work/home/B/002"
same "$work/home/B/LAB.001" "$work/home/B/LAB.002" "the XLSX imports of lablist and the script differ"
cp "$work/home/B/LAB.002" "$work/script_import"
fresh
"$bin/lablist" import "$work/lablist.xlsx" B:LAB.001 >/dev/null
same "$work/home/B/LAB.001" "$work/script_import" "lablist's own XLSX export does not import as the script's"

echo
echo "$records contacts ($(wc -c <"$work/contacts.csv") bytes of CSV, $notes notes); a list of $records records;"
echo "medians of $runs runs, each job taking turns with its baseline"
echo
echo "| job | lablist (ms) | baseline (ms) | ratio |"
echo "|---|---|---|---|"
echo "| CSV import, notes on every row | $csv_ms | $csv_py_ms | $(ratio "$csv_ms" "$csv_py_ms") |"
echo "| XLSX export | $export_ms | $export_py_ms | $(ratio "$export_ms" "$export_py_ms") |"
echo "| XLSX import | $import_ms | $import_py_ms | $(ratio "$import_ms" "$import_py_ms") |"
echo
echo "Both CSV imports and both XLSX imports are equal byte for byte; lablist's XLSX imports as the script's."
