#!/usr/bin/env bash
# Mailing pieces of about 10000 labels (the labprint job of a list of 10210 records in zip order):
# labpdf's IMb labels on Avery 5163 and its #10 envelopes with the barcode, against gLabels'
# batch printer (glabels-3-batch, Debian package glabels) printing the same labels on Avery
# 5163 from a CSV of the same blocks, with the Intelligent Mail barcode of its built-in
# backend. Also labpdf's peak memory on the whole job against an eighth of it (pages are
# streamed: it should not grow). Medians of RUNS runs (default 3) of the wall time.
#
#   bench/mailing_pieces_bench.sh [RUNS]   (builds the release preset's programs first)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/zip_order_job.sh
source bench/timing.sh
runs=${1:-3}
records=10210  # about 2 % of them deleted: 10000 labels

command -v glabels-3-batch >/dev/null || { echo "mailing_pieces_bench: glabels-3-batch is missing (apt install glabels)" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target labsort labprint labpdf make_label_list pty_run menu_stand_in >/dev/null
bin=$PWD/build-release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/A" "$work/home/B" "$work/bin"
"$bin/make_label_list" "$work/home/B" 000 "$records" 5000 3
cp "$bin/labsort" "$bin/labprint" "$work/bin/"
cp "$bin/menu_stand_in" "$work/bin/labels"
export LABELS_HOME="$work/home" LABELS_PRINTER="$work/job.prn" XDG_STATE_HOME="$work/state"

print_zip_order_job "$bin" "$work"
job=$work/job.prn
rows=$(grep -c -a $'^\x1b!' "$job" || true)
head -n $((rows / 8 * 6)) "$job" >"$work/short.prn"

# The same labels for gLabels: each label's block (read back from labpdf's own sheet, so both
# print the same text) and its barcode digits: barcode ID 00, STID 040, mailer ID 123456, the
# record number as serial, the 5-digit zip.
python3 - "$job" "$work/labels.csv" <<'PY'
import csv, re, sys
rows = open(sys.argv[1], "rb").read().decode("cp437").split("\x1b!")[1:]
out = csv.writer(open(sys.argv[2], "w", newline=""))
out.writerow(["name", "address1", "address2", "last_line", "imb"])
for row in rows:
    lines = row.split("\r\n")[1:6]
    tags = lines[0].split("\t")
    texts = [line.split("\t") for line in lines[1:5]]
    for side in (0, 1):
        number = int(re.search(r"(\d+)\s*$", tags[side]).group(1))
        if number == 0:
            continue
        text = [(t[side][5:] if side == 0 else t[side]).strip() for t in texts]
        text = [t for t in text if t] + [""] * 4
        zip_match = re.search(r"(\d{5})$", " ".join(text))
        out.writerow(text[:4] + ["00040123456%09d%s" % (number, zip_match.group(1) if zip_match else "")])
PY
pieces=$(($(wc -l <"$work/labels.csv") - 1))
cat >"$work/labels.glabels" <<XML
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5163" size="US-Letter" description="Shipping Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="4in" height="2in" round="0.125in" x_waste="0in" y_waste="0in">
      <Markup-margin size="0.125in"/>
      <Layout nx="2" ny="5" x0="0.1625in" y0="0.5in" dx="4.1875in" dy="2in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="0.125in" y="0.25in" w="3.75in" h="1in" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans Mono" font_size="10" font_weight="Regular" font_italic="False" line_spacing="1">\${name}<NL/>\${address1}<NL/>\${address2}<NL/>\${last_line}</Span>
    </Object-text>
    <Object-barcode x="0.125in" y="1.3in" w="2.93in" h="0.15in" style="ONECODE" text="False" checksum="True" backend="built-in" field="imb" color="0x000000ff" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="$work/labels.csv"/>
  <Data/>
</Glabels-document>
XML

measure() { python3 bench/measure.py "$runs" "$1"; }
read -r sheet_ms sheet_kib < <(measure "'$bin/labpdf' '$job' --sheet 'avery 5163' --imb 040,123456 -o '$work/sheet.pdf'")
read -r short_ms short_kib < <(measure "'$bin/labpdf' '$work/short.prn' --sheet 'avery 5163' --imb 040,123456 -o '$work/short.pdf'")
read -r envelope_ms envelope_kib < <(measure "'$bin/labpdf' '$job' --envelope 10 --imb 040,123456 -o '$work/envelopes.pdf'")
read -r glabels_ms glabels_kib < <(measure "glabels-3-batch -i '$work/labels.csv' -o '$work/glabels.pdf' '$work/labels.glabels' >/dev/null 2>&1")
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b / a }'; }

echo
echo "job: $records records in zip order, $pieces labels, $rows label rows; medians of $runs runs"
echo
echo "| job | time (ms) | peak RSS (KiB) | pages | ratio to gLabels | times faster |"
echo "|---|---|---|---|---|---|"
echo "| labpdf, IMb labels on Avery 5163 | $sheet_ms | $sheet_kib | $(pages "$work/sheet.pdf") | $(ratio "$sheet_ms" "$glabels_ms" 4) | $(times "$sheet_ms" "$glabels_ms") |"
echo "| labpdf, #10 envelopes with IMb | $envelope_ms | $envelope_kib | $(pages "$work/envelopes.pdf") | $(ratio "$envelope_ms" "$glabels_ms" 4) | $(times "$envelope_ms" "$glabels_ms") |"
echo "| labpdf, IMb labels, an eighth of the job | $short_ms | $short_kib | $(pages "$work/short.pdf") | | |"
echo "| glabels-3-batch, IMb labels on Avery 5163 | $glabels_ms | $glabels_kib | $(pages "$work/glabels.pdf") | 1 | 1 |"
