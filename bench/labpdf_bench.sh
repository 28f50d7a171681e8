#!/usr/bin/env bash
# labpdf on the labprint job of a list of 32766 records in zip order (16383 label rows, about
# 1500 forms), against the usual way to make a PDF of a text: `enscript | ps2pdf` on the same
# job's text with the printer's control sequences and bytes removed. Also: labpdf's peak
# memory on the whole job against a job of an eighth of its rows (the pages are streamed, so
# it should not grow), the same job on sheet labels, and the PDF bytes per page. Then the full
# labreport job of the same list laid out as a document on Letter paper, against enscript |
# ps2pdf on that job's text: the two take turns, run by run.
#
#   bench/labpdf_bench.sh [RUNS]      (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/zip_order_job.sh
source bench/timing.sh
runs=${1:-5}
records=32766

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target labsort labprint labreport labpdf make_label_list pty_run menu_stand_in >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/A" "$work/home/B" "$work/bin"
"$bin/make_label_list" "$work/home/B" 000 "$records" 20000 1
cp "$bin/labsort" "$bin/labprint" "$bin/labreport" "$work/bin/"
cp "$bin/menu_stand_in" "$work/bin/labels"
export LABELS_HOME="$work/home" LABELS_PRINTER="$work/job.prn"

# The job: labsort, then labprint of the whole list in zip order.
print_zip_order_job "$bin" "$work"
job=$work/job.prn
rows=$(grep -c -a $'^\x1b!' "$job" || true)
# An eighth of the rows: every row is six lines.
head -n $((rows / 8 * 6)) "$job" >"$work/short.prn"
# The text alone: the set-up sequence of each row and every other control byte but tab and
# line feed removed.
perl -pe 's/\e!.\es.\eD[^\0]*\0\eQ.//g; s/[\x00-\x08\x0b-\x1f\x7f]//g' "$job" >"$work/job.txt"

# The report job: a full report of the list, and its text alone as above.
LABELS_PRINTER=$work/report.prn "$bin/pty_run" --step 'wait 5000 CORRECT Y OR N' --step 'send y\r' \
  --step 'wait 5000 COMPANY NAME' --step 'send ACME MAILING CO\r' --step 'wait 5000 ASSUMED)' \
  --step 'send LAB.000\r' --step 'wait 5000 F OR S==>' --step 'send F\r' --step 'exit 600000' \
  -- "$work/bin/labreport" >"$work/labreport.out" 2>&1 || { cat "$work/labreport.out" >&2; exit 1; }
perl -pe 's/\e!.//g; s/[\x00-\x08\x0b-\x1f\x7f]//g' "$work/report.prn" >"$work/report.txt"

measure() { python3 bench/measure.py "$runs" "$1"; }
# interleaved A B: the median wall ms of $runs runs of each of the commands A and B, taking
# turns, so that both see the same load of the machine.
interleaved() {
  local a=() b=() i
  for ((i = 0; i < runs; i++)); do
    a+=("$(python3 bench/measure.py 1 "$1" | cut -d' ' -f1)")
    b+=("$(python3 bench/measure.py 1 "$2" | cut -d' ' -f1)")
  done
  echo "$(printf '%s\n' "${a[@]}" | median) $(printf '%s\n' "${b[@]}" | median)"
}
read -r pdf_ms pdf_kib < <(measure "'$bin/labpdf' '$job' -o '$work/job.pdf'")
read -r short_ms short_kib < <(measure "'$bin/labpdf' '$work/short.prn' -o '$work/short.pdf'")
read -r sheet_ms sheet_kib < <(measure "'$bin/labpdf' '$job' --sheet 'avery 5160' -o '$work/sheet.pdf'")
read -r base_ms base_kib < <(measure "enscript -q -B -f Courier7 -p - '$work/job.txt' | ps2pdf - '$work/base.pdf'")
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
pdf_pages=$(pages "$work/job.pdf") short_pages=$(pages "$work/short.pdf") sheet_pages=$(pages "$work/sheet.pdf")
base_pages=$(pages "$work/base.pdf")
read -r report_ms report_base_ms < <(interleaved "'$bin/labpdf' '$work/report.prn' --paper letter -o '$work/report.pdf'" \
  "enscript -q -B -f Courier7 -p - '$work/report.txt' | ps2pdf - '$work/report-base.pdf'")
per_page() { awk -v b="$(wc -c <"$1")" -v p="$2" 'BEGIN { printf "%.0f", b / p }'; }

echo
echo "job: $records records in zip order, $rows label rows, $(wc -c <"$job") bytes; medians of $runs runs"
echo
echo "| figure | labpdf | baseline (enscript \| ps2pdf) |"
echo "|---|---|---|"
echo "| time, whole job (ms) | $pdf_ms | $base_ms |"
echo "| peak RSS, whole job (KiB) | $pdf_kib | $base_kib |"
echo "| pages, whole job | $pdf_pages | $base_pages |"
echo "| PDF bytes per page | $(per_page "$work/job.pdf" "$pdf_pages") | $(per_page "$work/base.pdf" "$base_pages") |"
echo "| time, an eighth of the job (ms) | $short_ms | |"
echo "| peak RSS, an eighth of the job (KiB) | $short_kib | |"
echo "| pages, an eighth of the job | $short_pages | |"
echo "| time, on sheets of avery 5160 (ms) | $sheet_ms | |"
echo "| peak RSS, on sheets (KiB) | $sheet_kib | |"
echo "| sheets | $sheet_pages | |"
echo "| PDF bytes per sheet | $(per_page "$work/sheet.pdf" "$sheet_pages") | |"
echo "| time, full report on Letter, turn by turn (ms) | $report_ms | $report_base_ms |"
echo "| pages, full report on Letter | $(pages "$work/report.pdf") | $(pages "$work/report-base.pdf") |"
