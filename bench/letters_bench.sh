#!/usr/bin/env bash
# Letters: one Letter page per record of a list of 10210 records (about 2 % deleted: about
# 10000 letters) with labpdf --letter --window 10 and a Markdown template of five paragraphs
# with bold and italic, against the same letters written with reportlab (Debian's
# python3-reportlab, bench/letters_baseline.py) in the same fonts; and labpdf's peak memory at
# 1021 records (about 1000 letters) against 10210 (pages are streamed: it should not grow).
# Medians of RUNS runs (default 3) of the wall time.
#
#   bench/letters_bench.sh [RUNS]   (builds the release preset's labpdf first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
python=/usr/bin/python3  # Debian's, with python3-reportlab
"$python" -c 'import reportlab' 2>/dev/null || { echo "letters_bench: python3-reportlab is missing" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target labpdf make_label_list >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/B"
"$bin/make_label_list" "$work/home/B" 000 10210 5000 7
"$bin/make_label_list" "$work/home/B" 001 1021 500 7
printf 'ACME CLUB\nPO BOX 7\nSALEM OR  97301\n' >"$work/from.txt"
export LABELS_HOME="$work/home"

measure() { python3 bench/measure.py "$runs" "$1"; }
letters() {
  echo "'$bin/labpdf' --list LAB.$1 --letter bench/letter.md --window 10 --date 2026-12-26 --from '$work/from.txt' -o '$work/letters-$1.pdf'"
}
read -r suite_ms suite_kib < <(measure "$(letters 000)")
read -r small_ms small_kib < <(measure "$(letters 001)")
read -r base_ms base_kib < <(measure "$python bench/letters_baseline.py '$work/home/B/LAB.000' 'December 26, 2026' '$work/reportlab.pdf'")
pages=$(pdfinfo "$work/letters-000.pdf" | awk '/^Pages:/ { print $2 }')
base_pages=$(pdfinfo "$work/reportlab.pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" = "$base_pages" ] || { echo "letters_bench: labpdf wrote $pages letters, reportlab $base_pages" >&2; exit 1; }

awk -v p="$pages" -v s="$suite_ms" -v b="$base_ms" -v sk="$suite_kib" -v bk="$base_kib" -v mk="$small_kib" \
  -v ms="$small_ms" 'BEGIN {
  printf "| letters (%d one-page letters) | labpdf | reportlab | ratio | target | met |\n", p
  printf "|---|---|---|---|---|---|\n"
  printf "| wall time | %.0f ms | %.0f ms | %.3f | <= 0.100 | %s |\n", s, b, s / b, s / b <= 0.1 ? "yes" : "no"
  printf "| peak memory | %d KiB | %d KiB | %.3f | | |\n", sk, bk, sk / bk
  printf "| labpdf peak memory, 10210 against 1021 records | %d KiB | %d KiB | %.3f | <= 1.10 | %s |\n", sk, mk, sk / mk,
    sk / mk <= 1.1 ? "yes" : "no"
  printf "| labpdf wall time, 1021 records | %.0f ms | | | | |\n", ms
}'
