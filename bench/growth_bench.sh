#!/usr/bin/env bash
# How the cost of the long paths grows with the list: for lists of 1,000 to 32,766 records
# (the most a record counter can number), the wall time and peak memory of
#   CSV import    lablist import of a Google Contacts export of that many contacts
#                 (bench/make_contacts.py);
#   labels        labpdf on the labprint job of the whole list in zip order (bench/zip_order_job.sh);
#   sheet labels  labpdf on the same job on Avery 5160;
#   report        labpdf on labreport's full report of the list, on Letter paper.
# (duplicates has its own table in bench/duplicates_bench.sh, the one-address case included.)
# Each is the median of RUNS runs (default 3), peak memory the largest; the time per record
# stays flat where the work grows with the records alone.
#
#   bench/growth_bench.sh [RUNS]      (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/zip_order_job.sh
runs=${1:-3}

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lablist labsort labprint labreport labpdf make_label_list pty_run \
  menu_stand_in >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cp "$bin/labsort" "$bin/labprint" "$bin/labreport" "$work/bin/"
cp "$bin/menu_stand_in" "$work/bin/labels"

measure() { python3 bench/measure.py "$runs" "$1"; }
per() { awk -v a="$1" -v n="$2" 'BEGIN { printf "%.1f", a * 1000 / n }'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$(per "$3" "$2")" "$4"; }

echo "| path | records | ms | per record (µs) | peak (KiB) |"
echo "|---|---|---|---|---|"
for records in 1000 4096 16384 32766; do
  rm -rf "$work/home" && mkdir -p "$work/home/A" "$work/home/B"
  export LABELS_HOME="$work/home" LABELS_PRINTER="$work/job.prn"
  "$bin/make_label_list" "$work/home/B" 000 "$records" 20000 1 >/dev/null
  python3 bench/make_contacts.py "$records" "$work/contacts.csv"

  read -r ms kib < <(measure "rm -f '$work/home/B/LAB.001' '$work/home/B/001';
    '$bin/lablist' import '$work/contacts.csv' B:LAB.001 >/dev/null 2>&1")
  csv_row="$(row "CSV import" "$records" "$ms" "$kib")"

  print_zip_order_job "$bin" "$work"
  LABELS_PRINTER=$work/report.prn "$bin/pty_run" --step 'wait 5000 CORRECT Y OR N' --step 'send y\r' \
    --step 'wait 5000 COMPANY NAME' --step 'send ACME MAILING CO\r' --step 'wait 5000 ASSUMED)' \
    --step 'send LAB.000\r' --step 'wait 5000 F OR S==>' --step 'send F\r' --step 'exit 600000' \
    -- "$work/bin/labreport" >"$work/labreport.out" 2>&1 || { cat "$work/labreport.out" >&2; exit 1; }

  echo "$csv_row"
  read -r ms kib < <(measure "'$bin/labpdf' '$work/job.prn' -o '$work/job.pdf'")
  row labels "$records" "$ms" "$kib"
  read -r ms kib < <(measure "'$bin/labpdf' '$work/job.prn' --sheet 'avery 5160' -o '$work/sheet.pdf'")
  row "sheet labels" "$records" "$ms" "$kib"
  read -r ms kib < <(measure "'$bin/labpdf' '$work/report.prn' --paper letter -o '$work/report.pdf'")
  row report "$records" "$ms" "$kib"
done
