# Sourced by the benchmarks: the timing helpers. time_ms runs a command the caller's $runs
# times.

# The Python of the baselines: Debian's own, the same on every Debian 12 machine whatever
# python3 comes first on the PATH (a Python built without Debian's optimizations runs the
# same script half again as long).
baseline_python=/usr/bin/python3

# median [FORMAT]: the median of the numbers on standard input, printed with the printf
# FORMAT (default %.1f), or with FORMAT print as awk prints a number.
median() {
  sort -g | awk -v format="${1:-%.1f}" '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; if (format == "print") print m; else printf format, m }'
}

# time_ms [--before FUNCTION] [--quiet] COMMAND...: the median wall ms of $runs runs of
# COMMAND, its output dropped (--quiet: its errors too); FUNCTION runs before each run,
# outside the timing.
time_ms() {
  local before=: quiet=0 times=() start end i
  [ "$1" = --before ] && { before=$2; shift 2; }
  [ "$1" = --quiet ] && { quiet=1; shift; }
  for ((i = 0; i < runs; i++)); do
    "$before"
    start=${EPOCHREALTIME/./}  # read by the shell itself: no process of its own in the time
    if ((quiet)); then "$@" >/dev/null 2>&1; else "$@" >/dev/null; fi
    end=${EPOCHREALTIME/./}
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 1000 }')")
  done
  printf '%s\n' "${times[@]}" | median
}

# ratio A B [DECIMALS]: A / B with DECIMALS places (default 3).
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-3}" 'BEGIN { printf "%." d "f", a / b }'; }

# turns_ms [--before FUNCTION] A B: the median wall ms of $runs runs of each of the commands A
# and B (each a command or a function, their output and errors dropped), taking turns run by
# run so that both see the same load of the machine; printed as "A_MS B_MS".
turns_ms() {
  local before=: a=() b=() i
  [ "$1" = --before ] && { before=$2; shift 2; }
  for ((i = 0; i < runs; i++)); do
    a+=("$(runs=1 time_ms --before "$before" --quiet "$1")")
    b+=("$(runs=1 time_ms --before "$before" --quiet "$2")")
  done
  echo "$(printf '%s\n' "${a[@]}" | median) $(printf '%s\n' "${b[@]}" | median)"
}
