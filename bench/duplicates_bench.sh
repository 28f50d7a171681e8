#!/usr/bin/env bash
# lablist duplicates on lists of 4096 and 32766 records against bench/duplicates_baseline.py
# (Python, the same normalization and grouping in one pass by address and zip); the outputs
# must be the same byte for byte. The time per record of the two sizes shows whether the
# work grows with the list alone. Then the same generator's lists of 1,000 to 32,766 records
# as made and with every record moved to one address (the first record's address and zip):
# there every record is in one bucket, where the work must still grow with the records alone
# (time and peak memory of both). Medians of RUNS runs (default 5) of the wall time.
#
#   bench/duplicates_bench.sh [RUNS]   (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
runs=${1:-5}

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lablist make_label_list >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/B"
export LABELS_HOME="$work/home"

per() { awk -v a="$1" -v n="$2" 'BEGIN { printf "%.2f", a * 1000 / n }'; }

echo "| records | groups | lablist (ms) | per record (µs) | Python (ms) | per record (µs) | ratio |"
echo "|---|---|---|---|---|---|---|"
nnn=0
for records in 4096 32766; do
  # The list, and one record in 16 written again in other Publication 28 forms (suffixes
  # spelt out, lower case, "#" for APT): duplicates to find.
  planted=$((records / 16))
  "$bin/make_label_list" "$work/home/B" "00$nnn" "$((records - planted))" 300 7 >/dev/null
  list=B:LAB.00$nnn file="$work/home/B/LAB.00$nnn"
  python3 - "$file" "$work/home/B/00$nnn" "$planted" <<'PY'
import struct, sys
path, counter, planted = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = bytearray(open(path, "rb").read())
count = len(data) // 169
words = {b"ST*": b"Street*", b"AVE*": b"Avenue*", b"RD*": b"Road*", b"DR*": b"Drive*", b"LN*": b"Lane*"}
for n in range(planted):
    record = bytearray(data[(n * 16 % count) * 169:(n * 16 % count + 1) * 169])
    address = bytes(record[41:82])
    for short, long in words.items():
        address = address.replace(short, long)
    address = address.lower()[:41].ljust(41, b" ")
    record[41:82] = address
    record[82:123] = bytes(record[82:123]).replace(b"APT ", b"#").ljust(41, b" ")[:41]
    data += record
open(path, "wb").write(data)
old = open(counter, "rb").read()
open(counter, "wb").write(struct.pack("<h", len(data) // 169 + 1) + old[2:])
PY
  "$bin/lablist" duplicates "$list" >"$work/lablist.txt" || true
  "$baseline_python" bench/duplicates_baseline.py "$file" >"$work/script.txt" || true
  cmp -s "$work/lablist.txt" "$work/script.txt" || { echo "duplicates_bench: the outputs differ at $records records" >&2; exit 1; }
  groups=$(grep -c '^$' "$work/lablist.txt" || true)
  [ -s "$work/lablist.txt" ] && groups=$((groups + 1))
  ours=$(time_ms "$bin/lablist" duplicates "$list")
  theirs=$(time_ms "$baseline_python" bench/duplicates_baseline.py "$file")
  echo "| $records | $groups | $ours | $(per "$ours" "$records") | $theirs | $(per "$theirs" "$records") | $(ratio "$ours" "$theirs") |"
  nnn=$((nnn + 1))
done

# measured LIST: "ms KiB" of lablist duplicates LIST (medians of $runs, largest peak).
measured() { python3 bench/measure.py "$runs" "'$bin/lablist' duplicates $1 >/dev/null || [ \$? -eq 1 ]"; }

echo
echo "| records | as made (ms) | peak (KiB) | one address (ms) | peak (KiB) | one address / as made | per record at one address (µs) |"
echo "|---|---|---|---|---|---|---|"
for records in 1000 4096 16384 32766; do
  made=$(printf '%03d' "$nnn") one=$(printf '%03d' $((nnn + 1)))
  "$bin/make_label_list" "$work/home/B" "$made" "$records" 300 7 >/dev/null
  python3 - "$work/home/B" "$made" "$one" <<'PY'
import sys
folder, made, one = sys.argv[1:]
data = bytearray(open(f"{folder}/LAB.{made}", "rb").read())
first = bytes(data[:169])
for at in range(0, len(data), 169):
    data[at + 41:at + 154] = first[41:154]  # address 1, address 2, city state
    data[at + 164:at + 169] = first[164:169]  # zip
open(f"{folder}/LAB.{one}", "wb").write(data)
open(f"{folder}/{one}", "wb").write(open(f"{folder}/{made}", "rb").read())
PY
  read -r made_ms made_kib < <(measured "B:LAB.$made")
  read -r one_ms one_kib < <(measured "B:LAB.$one")
  echo "| $records | $made_ms | $made_kib | $one_ms | $one_kib | $(ratio "$one_ms" "$made_ms" 2) | $(per "$one_ms" "$records") |"
  nnn=$((nnn + 2))
done
