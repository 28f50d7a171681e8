#!/usr/bin/env bash
# lablist import of 32766 contacts, this tree's against the same import of a baseline commit
# (default: the one before addresses abroad were laid out by their country's format), both
# built with the release preset and measured in the same run:
#   US        bench/make_contacts.py's contacts, every one in the US;
#   abroad    the same contacts, each in one of 21 countries (bench/make_contacts.py --abroad).
# Each is run RUNS times (default 5); the table shows medians of the wall time.
#
#   bench/abroad_bench.sh [RUNS] [BASELINE_COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
runs=${1:-5}
baseline=${2:-1fa5e4f}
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

printf '%-8s %12s %12s %7s\n' contacts "baseline ms" "this ms" ratio
for kind in us abroad; do
  old_ms=$(time_ms --before fresh --quiet "$old" import "$work/$kind.csv" B:LAB.001)
  new_ms=$(time_ms --before fresh --quiet "$new" import "$work/$kind.csv" B:LAB.001)
  printf '%-8s %12s %12s %7s\n' "$kind" "$old_ms" "$new_ms" "$(ratio "$new_ms" "$old_ms")"
done
