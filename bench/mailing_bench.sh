#!/usr/bin/env bash
# labpdf's mailing labels and reports on paper, against their peers measured in the same run:
#
#   - gLabels 3's batch printer (glabels-3-batch, Debian package glabels) on Avery 5160, fed the
#     same labels as CSV (the four lines of each label as printed) through a gLabels document
#     with one text object, against labpdf --sheet 'avery 5160' (mailing style, the default) and
#     --style listing, at 1,000, 5,000 and 10,000 labels;
#   - labpdf's peak memory in the mailing style on all 32,766 labels against 1,000 (flat: the
#     sheets are streamed);
#   - a full report of 32,766 records on Letter paper against the same job on stock.
#
# The labels are the labprint job of a list of 32,766 records in zip order (the job of
# bench/labpdf_bench.sh); the first N labels are its first N/2 rows. gLabels takes minutes at
# 10,000 labels, so it runs once at every size; labpdf runs RUNS times (medians).
#
#   bench/mailing_bench.sh [RUNS]      (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/zip_order_job.sh
runs=${1:-3}
records=32766

if ! command -v glabels-3-batch >/dev/null; then
  echo "installing glabels (gLabels 3, the peer)" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq glabels >/dev/null || echo "glabels cannot be installed: its columns stay empty" >&2
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target labsort labprint labreport labpdf make_label_list pty_run \
  menu_stand_in >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/A" "$work/home/B" "$work/bin"
"$bin/make_label_list" "$work/home/B" 000 "$records" 20000 1
cp "$bin/labsort" "$bin/labprint" "$bin/labreport" "$work/bin/"
cp "$bin/menu_stand_in" "$work/bin/labels"
export LABELS_HOME="$work/home" LABELS_PRINTER="$work/job.prn"
unset LABELS_SHEET LABELS_SHEET_SKIP LABELS_PAPER LABELS_PROFILE

# The label job: labsort, then labprint of the whole list in zip order.
print_zip_order_job "$bin" "$work"
job=$work/job.prn

# The report job: a full report of the same list.
LABELS_PRINTER=$work/report.prn "$bin/pty_run" --step 'wait 5000 CORRECT Y OR N' --step 'send y\r' \
  --step 'wait 5000 COMPANY NAME' --step 'send ACME MAILING CO\r' --step 'wait 5000 ASSUMED)' \
  --step 'send LAB.000\r' --step 'wait 5000 F OR S==>' --step 'send F\r' --step 'exit 600000' \
  -- "$work/bin/labreport" >"$work/labreport.out" 2>&1 || { cat "$work/labreport.out" >&2; exit 1; }

# The first n labels as a job (n/2 rows of six lines) and as CSV for gLabels.
labels_of() {
  local n=$1
  head -n $((n / 2 * 6)) "$job" >"$work/job-$n.prn"
  python3 - "$work/job-$n.prn" "$work/labels-$n.csv" <<'PY'
import csv, sys
lines = open(sys.argv[1], "rb").read().decode("cp437").split("\r\n")
out = csv.writer(open(sys.argv[2], "w", newline=""))
out.writerow(["l1", "l2", "l3", "l4"])
for row in range(0, len(lines) - 5, 6):
    text = [lines[row + 2 + k].split("\t") for k in range(4)]
    for side, start in ((0, 5), (1, 0)):
        label = [t[side][start:].rstrip() if side < len(t) else "" for t in text]
        if any(label):
            out.writerow(label)
PY
  cat >"$work/labels-$n.glabels" <<XML
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5160" size="US-Letter" _description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in" x_waste="0in" y_waste="0in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="9pt" y="6pt" w="171pt" h="60pt" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans" font_size="10" font_weight="Regular" font_italic="False" line_spacing="1"><Field name="l1"/><NL/><Field name="l2"/><NL/><Field name="l3"/><NL/><Field name="l4"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="$work/labels-$n.csv"/>
</Glabels-document>
XML
}

measure() { python3 bench/measure.py "$1" "$2"; }
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
echo
echo "labels: the labprint job of $records records in zip order; labpdf medians of $runs runs, gLabels one run"
echo
echo "| labels | gLabels 3 (ms) | gLabels peak (KiB) | labpdf mailing (ms) | mailing peak (KiB) | labpdf listing (ms) | gLabels / mailing | sheets (gLabels, labpdf) |"
echo "|---|---|---|---|---|---|---|---|"
for n in 1000 5000 10000; do
  labels_of "$n"
  read -r mail_ms mail_kib < <(measure "$runs" "'$bin/labpdf' '$work/job-$n.prn' --sheet 'avery 5160' -o '$work/mail-$n.pdf'")
  read -r list_ms _ < <(measure "$runs" "'$bin/labpdf' '$work/job-$n.prn' --sheet 'avery 5160' --style listing -o '$work/list-$n.pdf'")
  gl_ms="" gl_kib="" ratio="" gl_pages=""
  if command -v glabels-3-batch >/dev/null; then
    read -r gl_ms gl_kib < <(measure 1 "glabels-3-batch -o '$work/gl-$n.pdf' '$work/labels-$n.glabels' >/dev/null 2>&1")
    ratio=$(awk -v g="$gl_ms" -v m="$mail_ms" 'BEGIN { printf "%.0f", g / m }')
    gl_pages=$(pages "$work/gl-$n.pdf")
  fi
  echo "| $n | $gl_ms | $gl_kib | $mail_ms | $mail_kib | $list_ms | $ratio | $gl_pages, $(pages "$work/mail-$n.pdf") |"
done

read -r all_ms all_kib < <(measure "$runs" "'$bin/labpdf' '$job' --sheet 'avery 5160' -o '$work/mail-all.pdf'")
read -r small_ms small_kib < <(measure "$runs" "'$bin/labpdf' '$work/job-1000.prn' --sheet 'avery 5160' -o '$work/mail-small.pdf'")
read -r stock_ms stock_kib < <(measure "$runs" "'$bin/labpdf' '$work/report.prn' --stock -o '$work/stock.pdf'")
read -r paper_ms paper_kib < <(measure "$runs" "'$bin/labpdf' '$work/report.prn' --paper letter -o '$work/paper.pdf'")
read -r piped_ms _ < <(measure "$runs" "'$bin/labpdf' --paper letter <'$work/report.prn' >'$work/piped.pdf'")
echo
echo "| figure | value | against | ratio | target |"
echo "|---|---|---|---|---|"
echo "| mailing peak RSS, $records labels vs 1,000 (KiB) | $all_kib | $small_kib | $(awk -v a="$all_kib" -v b="$small_kib" 'BEGIN { printf "%.3f", a / b }') | <= 1.1 |"
echo "| mailing time, $records labels (ms) | $all_ms | | | |"
echo "| report of $records records, Letter vs stock (ms) | $paper_ms | $stock_ms | $(awk -v a="$paper_ms" -v b="$stock_ms" 'BEGIN { printf "%.2f", a / b }') | <= 1.5 |"
echo "| the same from standard input, spooled (ms) | $piped_ms | $stock_ms | $(awk -v a="$piped_ms" -v b="$stock_ms" 'BEGIN { printf "%.2f", a / b }') | |"
echo "| report peak RSS, Letter vs stock (KiB) | $paper_kib | $stock_kib | | |"
echo "| report pages, Letter vs stock | $(pages "$work/paper.pdf") | $(pages "$work/stock.pdf") | | |"
