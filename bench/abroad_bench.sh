#!/usr/bin/env bash
# lablist import of 32766 contacts, this tree's against the same import of a baseline commit
# (default: the one before addresses abroad were laid out by their country's format), both
# built with the release preset and measured in the same run:
#   US        bench/make_contacts.py's contacts, every one in the US;
#   abroad    the same contacts, each in one of 21 countries (bench/make_contacts.py --abroad).
# The two programs take turns, RUNS rounds (default 11): the table shows the medians of their
# wall times and of the rounds' ratios (this / baseline), as the machine's load moves.
#
#   bench/abroad_bench.sh [ROUNDS] [BASELINE_COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
rounds=${1:-11}
baseline=${2:-a9f5f4a^}
records=32766
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

work=$(mktemp -d)
trap 'git worktree remove --force "$work/baseline" 2>/dev/null || true; rm -rf "$work"' EXIT
git worktree add --detach "$work/baseline" "$baseline" >/dev/null 2>&1
(cd "$work/baseline" && cmake --preset release >/dev/null && cmake --build --preset release -j "$jobs" --target lablist >/dev/null)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target lablist >/dev/null
new=$PWD/build-release/bin/lablist old=$work/baseline/build-release/bin/lablist

mkdir -p "$work/home/B"
export LABELS_HOME="$work/home"
fresh() { rm -f "$work/home/B/LAB.001" "$work/home/B/001"; }
python3 bench/make_contacts.py "$records" "$work/us.csv"
python3 bench/make_contacts.py "$records" "$work/abroad.csv" --abroad

runs=1
printf '%-8s %12s %12s %7s\n' contacts "baseline ms" "this ms" ratio
for kind in us abroad; do
  olds=() news=() ratios=()
  for ((round = 0; round < rounds; round++)); do
    old_ms=$(time_ms --before fresh --quiet "$old" import "$work/$kind.csv" B:LAB.001)
    new_ms=$(time_ms --before fresh --quiet "$new" import "$work/$kind.csv" B:LAB.001)
    olds+=("$old_ms") news+=("$new_ms") ratios+=("$(ratio "$new_ms" "$old_ms")")
  done
  printf '%-8s %12s %12s %7s\n' "$kind" "$(printf '%s\n' "${olds[@]}" | median)" \
    "$(printf '%s\n' "${news[@]}" | median)" "$(printf '%s\n' "${ratios[@]}" | median %.3f)"
done
