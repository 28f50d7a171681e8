#!/usr/bin/env bash
# labreport on a large list, end to end in a pseudo-terminal, against a baseline measured in
# the same run on the same file: counting the zips with standard tools (the zip bytes cut out
# of every record, then sort | uniq -c).
#
#   bench/labreport_bench.sh [RUNS]      (default 5 runs of each; medians are printed)
#
# The list has 32766 records (the most a counter allows) with about 20000 distinct zips, made
# by make_label_list with a fixed seed. labreport runs from a folder that holds a copy of it
# and a "labels" that just exits (bench/menu_stand_in), so its start of the menu at the end ends the run. The time
# of labreport is the report itself, from the last answer of the dialogue to its end; its
# peak memory is that of the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
runs=${1:-5}
records=32766
zips=20000
seed=1987

build_log=$(mktemp)
if ! { cmake --preset release && cmake --build --preset release -j "$(nproc)" --target labreport make_label_list pty_run menu_stand_in; } >"$build_log" 2>&1; then
  cat "$build_log" >&2
  exit 1
fi
rm -f "$build_log"
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/B" "$work/run"
"$bin/make_label_list" "$work/home/B" 000 "$records" "$zips" "$seed"
list=$work/home/B/LAB.000
cp "$bin/labreport" "$work/run/labreport"
cp "$bin/menu_stand_in" "$work/run/labels"

# One labreport run of the given kind (F or S): prints "report_ms total_ms cpu_ms peak_kib".
run_labreport() {
  local kind=$1 out
  rm -f "$work/report.prn"
  out=$(LABELS_HOME=$work/home LABELS_PRINTER=$work/report.prn "$bin/pty_run" \
    --step 'wait 5000 CORRECT Y OR N' --step 'send y\r' \
    --step 'wait 5000 COMPANY NAME' --step 'send ACME MAILING CO\r' \
    --step 'wait 5000 ASSUMED)' --step 'send LAB.000\r' \
    --step 'wait 5000 F OR S==>' --step "send $kind\\r" \
    --step 'exit 600000' -- "$work/run/labreport")
  grep -q '^exit: status 0$' <<<"$out" || { echo "labreport run failed:" >&2; echo "$out" >&2; exit 1; }
  awk '
    /^step [0-9]+: exit / { for (i = 1; i <= NF; i++) if ($(i + 1) == "ms,") { report = $i; break } }
    /^total:/ { total = $2 }
    /^child:/ { cpu = $3 + $6; peak = $10 }
    END { printf "%s %s %.1f %s\n", report, total, cpu, peak }' <<<"$out"
}

# The baseline: prints "ms peak_kib".
run_baseline() {
  local start end peak
  start=${EPOCHREALTIME/./}
  peak=$( { /usr/bin/time -f '%M' sh -c 'fold -b -w 169 "$1" | cut -b 165-169 | LC_ALL=C sort | uniq -c >"$2"' \
    sh "$list" "$work/baseline.txt"; } 2>&1)
  end=${EPOCHREALTIME/./}
  echo "$((end - start)) $peak" | awk '{ printf "%.1f %s\n", $1 / 1000, $2 }'
}

# The write limit: as many bytes as a report of the given kind printed, written to a file by
# head; prints ms.
run_write() {
  local bytes start end
  bytes=$(cat "$work/$1.bytes")
  rm -f "$work/write.prn"
  start=$EPOCHREALTIME
  head -c "$bytes" /dev/zero >"$work/write.prn"
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

column_of() { awk -v c="$1" '{ print $c }'; }

: >"$work/full.txt"
: >"$work/summary.txt"
: >"$work/base.txt"
: >"$work/full_write.txt"
: >"$work/summary_write.txt"
for ((i = 0; i < runs; i++)); do
  run_baseline >>"$work/base.txt"
  run_labreport F >>"$work/full.txt"
  wc -c <"$work/report.prn" >"$work/full.bytes"
  run_write full >>"$work/full_write.txt"
  run_labreport S >>"$work/summary.txt"
  wc -c <"$work/report.prn" >"$work/summary.bytes"
  run_write summary >>"$work/summary_write.txt"
done

# The report must agree with the baseline: one summary line per distinct zip in each summary,
# and every record counted in each.
distinct=$(wc -l <"$work/baseline.txt")
run_labreport F >/dev/null
summary_lines=$(grep -a -cE '[0-9 ]{5}   .{31}   [ 0-9]{4}.$' "$work/report.prn")
counted=$(grep -a -oE '   [ 0-9]{4}.$' "$work/report.prn" | tr -dc '0-9\n' | awk '{ s += $1 } END { print s }')
if [ "$summary_lines" -ne $((2 * distinct)) ] || [ "$counted" -ne $((2 * records)) ]; then
  echo "labreport disagrees with the baseline: $summary_lines summary lines for $distinct zips, $counted counted" >&2
  exit 1
fi

base_ms=$(column_of 1 <"$work/base.txt" | median print)
base_kib=$(column_of 2 <"$work/base.txt" | median print)
printf '\n%d records, %d distinct zips, %d runs each, medians\n\n' "$records" "$distinct" "$runs"
printf '| %-34s | %10s | %10s | %10s | %10s | %9s | %12s | %9s |\n' "run" "time ms" "whole ms" "CPU ms" "peak MiB" "ratio" \
  "write ms" "/ write"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' "------------------------------------" "------------" "------------" "------------" \
  "------------" "-----------" "--------------" "-----------"
printf '| %-34s | %10.1f | %10s | %10s | %10.1f | %9s | %12s | %9s |\n' "baseline: cut | sort | uniq -c" "$base_ms" "-" "-" \
  "$(awk -v k="$base_kib" 'BEGIN { print k / 1024 }')" "1.00" "-" "-"
for kind in full summary; do
  report_ms=$(column_of 1 <"$work/$kind.txt" | median print)
  write_ms=$(median print <"$work/${kind}_write.txt")
  printf '| %-34s | %10.1f | %10.1f | %10.1f | %10.1f | %9.2f | %12s | %9.2f |\n' "labreport, $kind report" "$report_ms" \
    "$(column_of 2 <"$work/$kind.txt" | median print)" "$(column_of 3 <"$work/$kind.txt" | median print)" \
    "$(column_of 4 <"$work/$kind.txt" | median print | awk '{ print $1 / 1024 }')" \
    "$(awk -v a="$report_ms" -v b="$base_ms" 'BEGIN { print a / b }')" \
    "$write_ms ($(cat "$work/$kind.bytes") B)" "$(awk -v a="$report_ms" -v b="$write_ms" 'BEGIN { print a / b }')"
done
printf '\ntime: labreport from the last answer to its end, the baseline the whole pipeline;\n'
printf 'whole: labreport from its start, dialogue included; ratio: time against the baseline;\n'
printf 'write: head writing as many bytes as the report printed into a file (the bytes-written limit).\n'
