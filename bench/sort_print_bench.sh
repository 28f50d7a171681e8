#!/usr/bin/env bash
# labsort and labprint end to end on a list of 32766 records (the most a record counter can
# number), in a pseudo-terminal driven by pty_run, each against baselines measured in the
# same run:
#   labsort   against a short script that reads the records, sorts the zips stably and
#             writes the key lines (bench/zip_sort_baseline.py), and against reading the
#             label file once (cat);
#   labprint  (whole list, zip order) against reading the label file once, and against
#             writing as many bytes as it printed into a new file (head -c N /dev/zero).
# Each is run RUNS times (default 5); the table shows medians.
#
#   bench/sort_print_bench.sh [RUNS]      (builds the release preset's programs first)
#
# The programs run from a folder that holds copies of them and a `labels` that just exits
# (bench/menu_stand_in, a bare static program),
# so their exec of the menu at the end costs next to nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
runs=${1:-5}
records=32766

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target labsort labprint make_label_list pty_run menu_stand_in >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/A" "$work/home/B" "$work/bin"
"$bin/make_label_list" "$work/home/B" 000 "$records" 20000 1
cp "$bin/labsort" "$bin/labprint" "$work/bin/"
cp "$bin/menu_stand_in" "$work/bin/labels"
export LABELS_HOME="$work/home" LABELS_PRINTER="$work/printer.prn"
label_file="$work/home/B/LAB.000"

# pty_run's report: total ms, the ms of step $2, user+sys ms, peak RSS KiB.
parse_report() {
  awk -v step="$2" '
    /^total:/ { total = $2 }
    $1 == "step" && $2 == step ":" { for (i = 3; i <= NF; i++) if ($(i + 1) == "ms,") { job = $i; break } }
    /^child:/ { user = $3; sys = $6; rss = $10 }
    /^exit:/ { status = $3 }
    END { if (status != "0") exit 1; printf "%s %s %.1f %s\n", total, job, user + sys, rss }' "$1"
}

# Runs a pty_run script RUNS times; prints medians of: total, job step, cpu, peak rss.
run_program() {
  local script=$1 job_step=$2 program=$3 out=()
  for ((i = 0; i < runs; i++)); do
    rm -f "$LABELS_PRINTER"
    "$bin/pty_run" --script "$script" --exit-timeout 5000 -- "$work/bin/$program" > "$work/report" 2>&1 ||
      { echo "sort_print_bench: $program failed:" >&2; cat "$work/report" >&2; exit 1; }
    parse_report "$work/report" "$job_step" >> "$work/$program.runs" ||
      { echo "sort_print_bench: $program ended badly:" >&2; cat "$work/report" >&2; exit 1; }
  done
  for column in 1 2 3 4; do out+=("$(awk -v c="$column" '{ print $c }' "$work/$program.runs" | median)"); done
  echo "${out[@]}"
}

cat > "$work/labsort.steps" <<'STEPS'
wait 5000 ENTER THE LABEL FILE NAME
send LAB.000\r
wait 5000 WHICH DRIVE DO YOU WANT
send A\r
wait 10000 ENTER ANY KEY TO CONTINUE
send x
exit 5000
STEPS
cat > "$work/labprint.steps" <<'STEPS'
wait 5000 ENTER A THREE CHARACTER LABEL DEFINITION
send ABC\r
wait 5000 DO YOU WANT TO ALIGN
send N\r
wait 5000 ENTER LABEL FILE TO PRINT
send LAB.000\r
wait 5000 ARE THE LABELS SORTED BY ZIP
send Y\r
wait 5000 WHICH DRIVE DID YOU PUT
send A\r
wait 5000 ENTER THE STARTING LABEL NUMBER
send 1\r
wait 5000 ENTER THE LAST LABEL TO PRINT
send \r
wait 60000 LABELS PRINTED
wait 5000 DO YOU WANT TO PRINT AGAIN
send N\r
exit 5000
STEPS

read -r sort_total sort_job sort_cpu sort_rss < <(run_program "$work/labsort.steps" 5 labsort)
cp "$work/home/A/SRTLAB.KEY" "$work/labsort.key"
script_ms=$(time_ms "$baseline_python" bench/zip_sort_baseline.py "$label_file" "$work/home/B/000" "$work/script.key")
cmp -s "$work/labsort.key" "$work/script.key" || { echo "sort_print_bench: labsort and the script disagree" >&2; exit 1; }
read_ms=$(time_ms cat "$label_file")
read -r print_total print_job print_cpu print_rss < <(run_program "$work/labprint.steps" 15 labprint)
printed=$(wc -c < "$LABELS_PRINTER")
# The write limit: as many bytes as labprint printed, written into a new file by head.
write_times=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/write.prn"
  start=$EPOCHREALTIME
  head -c "$printed" /dev/zero > "$work/write.prn"
  end=$EPOCHREALTIME
  write_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) * 1000 }')")
done
write_ms=$(printf '%s\n' "${write_times[@]}" | median)
rows=$(grep -c -a "ABC" "$LABELS_PRINTER" || true)

echo
echo "list: $records records ($(wc -c < "$label_file") bytes), 20000 distinct zips; medians of $runs runs"
echo
echo "| job | end to end (ms) | job step (ms) | CPU (ms) | peak RSS (KiB) | baseline (ms) | ratio |"
echo "|---|---|---|---|---|---|---|"
echo "| labsort | $sort_total | $sort_job | $sort_cpu | $sort_rss | script $script_ms | script / labsort = $(ratio "$script_ms" "$sort_total" 1) |"
echo "| labsort | | | | | read once $read_ms | labsort / read = $(ratio "$sort_total" "$read_ms" 1) |"
echo "| labprint, zip order | $print_total | $print_job | $print_cpu | $print_rss | read once $read_ms | labprint / read = $(ratio "$print_total" "$read_ms" 1) |"
echo "| labprint, zip order, against the write | $print_total | $print_job | | | write of the printed bytes $write_ms | job / write = $(ratio "$print_job" "$write_ms" 1) |"
echo
echo "labprint printed $printed bytes in $rows rows; the key files of labsort and the script are identical."
