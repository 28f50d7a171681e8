#!/usr/bin/env bash
# lablist import's peak memory on spreadsheets (testing/make_sheets.py), each against the
# import of 1,000 rows of the same format in the same run: 32,766 rows (the most a record
# counter numbers) should cost little more than 1,000 (the worksheet is parsed as it is
# inflated, one row at a time), and the two hostile files, a few kilobytes asking for
# 160 million and 8 million rows, are refused at the record limit in about as little.
# Peak RSS by /usr/bin/time (GNU time's %M), of an import --dry-run into an empty list.
#
#   bench/sheet_memory_bench.sh      (builds the release preset's lablist first)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lablist >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/B"
make() { python3 testing/make_sheets.py "$@"; }
make xlsx 1000 "$work/1000.xlsx"
make xlsx 32766 "$work/32766.xlsx"
make ods 1000 "$work/1000.ods"
make ods 32766 "$work/32766.ods"
make ods-repeated "$work/repeated.ods"
make xlsx-short "$work/short.xlsx"

# peak_kb FILE: lablist's peak RSS in KiB importing FILE (any exit status).
peak_kb() {
  LABELS_HOME="$work/home" /usr/bin/time -f %M -o "$work/peak" "$bin/lablist" import --dry-run "$1" B:LAB.001 \
    >/dev/null 2>&1 || true
  tail -n 1 "$work/peak"  # after "Command exited with non-zero status N" when it did
}

echo "| import of | bytes | peak RSS | baseline (1,000 rows) | ratio | target | met |"
echo "|---|---|---|---|---|---|---|"
for format in xlsx ods; do
  base=$(peak_kb "$work/1000.$format")
  files=("32766.$format")
  [ $format = ods ] && files+=(repeated.ods) || files+=(short.xlsx)
  for file in "${files[@]}"; do
    peak=$(peak_kb "$work/$file")
    awk -v f="$file" -v b="$(stat -c %s "$work/$file")" -v p="$peak" -v base="$base" 'BEGIN {
      r = p / base; printf "| %s | %d | %.1f MiB | %.1f MiB | %.2f | <= 3 | %s |\n", f, b, p / 1024, base / 1024, r, r <= 3 ? "yes" : "no" }'
  done
done
