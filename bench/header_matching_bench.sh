#!/usr/bin/env bash
# lablist import of 32766 contacts against the same import by an earlier commit of the suite
# (BASE, built in a scratch worktree), run in turn in one run: lablist's own export (--all)
# and an Outlook export of the same contacts, which both read; then the header row an office
# types ("Last Name,First Name,Address,City,State,Zip,Phone"), which only this tree reads.
# Medians of RUNS runs of each (default 21), wall and CPU time.
#
#   bench/header_matching_bench.sh BASE [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh  # ratio
base=${1:?usage: bench/header_matching_bench.sh BASE [RUNS]}
runs=${2:-21}
records=32766

work=$(mktemp -d)
trap 'git worktree remove --force "$work/base" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git worktree add --detach "$work/base" "$base" >/dev/null 2>&1
for tree in . "$work/base"; do
  (cd "$tree" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j 8 --target lablist make_label_list >/dev/null)
done
new=$PWD/build-release/bin old=$work/base/build-release/bin

mkdir -p "$work/home/B"
"$new/make_label_list" "$work/home/B" 000 "$records" 20000 1
export LABELS_HOME="$work/home"
"$new/lablist" export --all B:LAB.000 "$work/own.csv"
python3 - "$work/own.csv" "$work/outlook.csv" "$work/office.csv" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
def city_state(row):
    city, _, state = row["city_state"].rpartition(",")
    return (city, state.strip()) if city else (row["city_state"], "")
def phone(row):
    return (row["area_code"] + " " + row["phone"]).strip()
with open(sys.argv[2], "w", newline="", encoding="utf-8") as out:
    w = csv.writer(out)
    w.writerow(["First Name", "Middle Name", "Last Name", "Company", "Home Street", "Home Street 2", "Home City",
                "Home State", "Home Postal Code", "Home Country/Region", "Home Phone", "E-mail Address", "Notes"])
    for r in rows:
        c, s = city_state(r)
        w.writerow([r["first_name"], "", r["last_name"], "", r["address_1"], r["address_2"], c, s, r["zip"], "",
                    phone(r), "", ""])
with open(sys.argv[3], "w", newline="", encoding="utf-8") as out:
    w = csv.writer(out)
    w.writerow(["Last Name", "First Name", "Address", "Address 2", "City", "State", "Zip", "Phone", "Notes"])
    for r in rows:
        c, s = city_state(r)
        w.writerow([r["last_name"], r["first_name"], r["address_1"], r["address_2"], c, s, r["zip"], phone(r), ""])
PY

# interleaved NEW OLD FILE: medians of RUNS runs of each import, the two taking turns run by
# run (the machine is shared: blocks of runs of one build meet other moments than the
# other's); prints "new_wall old_wall new_cpu old_cpu" in ms, CPU the child's user + system.
interleaved() {
  python3 - "$1" "$2" "$3" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
new, old, csv, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
home = os.environ["LABELS_HOME"] + "/B/"
wall = {new: [], old: []}
cpu = {new: [], old: []}
for _ in range(runs):
    for binary in (new, old):
        for name in ("LAB.001", "001"):
            if os.path.exists(home + name): os.remove(home + name)
        start = time.perf_counter()
        child = subprocess.Popen([binary, "import", csv, "B:LAB.001"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall[binary].append((time.perf_counter() - start) * 1000)
        cpu[binary].append((usage.ru_utime + usage.ru_stime) * 1000)
print(" ".join("%.1f" % statistics.median(v) for v in (wall[new], wall[old], cpu[new], cpu[old])))
PY
}

fresh() { rm -f "$work/home/B/LAB.001" "$work/home/B/001"; }
read -r own_new own_old own_new_cpu own_old_cpu <<<"$(interleaved "$new/lablist" "$old/lablist" "$work/own.csv")"
read -r ol_new ol_old ol_new_cpu ol_old_cpu <<<"$(interleaved "$new/lablist" "$old/lablist" "$work/outlook.csv")"
read -r office_new ol_again office_new_cpu ol_again_cpu <<<"$(interleaved "$new/lablist" "$new/lablist" "$work/office.csv")"
fresh
"$new/lablist" import "$work/office.csv" B:LAB.001 >/dev/null 2>&1
imported=$(($(wc -c <"$work/home/B/LAB.001") / 169))
[ "$imported" = "$records" ] || { echo "header_matching_bench: the office file gave $imported records" >&2; exit 1; }

echo
echo "$records contacts; medians of $runs runs each, the two builds taking turns; base $(git rev-parse --short "$base")"
echo
echo "| import of | this tree wall (ms) | base wall (ms) | ratio | this tree CPU (ms) | base CPU (ms) | ratio |"
echo "|---|---|---|---|---|---|---|"
echo "| lablist's own export | $own_new | $own_old | $(ratio "$own_new" "$own_old") | $own_new_cpu | $own_old_cpu | $(ratio "$own_new_cpu" "$own_old_cpu") |"
echo "| Outlook export | $ol_new | $ol_old | $(ratio "$ol_new" "$ol_old") | $ol_new_cpu | $ol_old_cpu | $(ratio "$ol_new_cpu" "$ol_old_cpu") |"
echo "| office header (this tree only) | $office_new | | | $office_new_cpu | | |"
