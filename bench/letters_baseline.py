#!/usr/bin/env python3
"""letters_baseline.py LIST DATE OUT: the benchmark's letters written with reportlab, as
labpdf --letter --window 10 writes them: one Letter page for each active record of the label
file LIST, in DejaVu Serif 11 pt with its bold and italic faces, the return address at the top
right, the address block in DejaVu Sans 10 pt where a #10 window shows it, the paragraphs
wrapped by reportlab's Paragraph. The records are read as labpdf reads them: 169 bytes each,
text fields cut at their "*", code page 437."""
import sys
from xml.sax.saxutils import escape

from reportlab.lib.pagesizes import letter
from reportlab.lib.styles import ParagraphStyle
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import Paragraph

FONTS = "/usr/share/fonts/truetype/dejavu/"
for name, file in [("Serif", "DejaVuSerif.ttf"), ("Serif-Bold", "DejaVuSerif-Bold.ttf"),
                   ("Serif-Italic", "DejaVuSerif-Italic.ttf"), ("Serif-BoldItalic", "DejaVuSerif-BoldItalic.ttf"),
                   ("Sans", "DejaVuSans.ttf")]:
    pdfmetrics.registerFont(TTFont(name, FONTS + file))
pdfmetrics.registerFontFamily("Serif", normal="Serif", bold="Serif-Bold", italic="Serif-Italic",
                              boldItalic="Serif-BoldItalic")

list_path, date, out = sys.argv[1:4]
RETURN = ["ACME CLUB", "PO BOX 7", "SALEM OR  97301"]
INCH = 72
WIDTH, HEIGHT = letter
BODY = ParagraphStyle("body", fontName="Serif", fontSize=11, leading=13.2)


def text(field):
    field = field.decode("cp437")
    if "*" in field:
        field = field[:field.index("*")]
    return " ".join(field.split())


def block_of(record):
    first, last = text(record[14:41]), text(record[1:14])
    name = (first + " " + last).strip()
    lines = [name] if name else []
    lines += [line for line in (text(record[41:82]), text(record[82:123])) if line]
    city, zip_code = text(record[123:154]), " ".join(record[164:169].decode("cp437").split())
    last_line = city + "  " + zip_code if city and zip_code else city + zip_code
    if last_line:
        lines.append(last_line)
    return name, lines


def paragraphs(name):
    salutation = "Dear " + escape(name) if name else "Dear Friend"
    return [
        date,
        salutation + ",",
        "thank you for a <b>good year</b> with the club. Your membership runs out at the end of the "
        "month, and we would be glad to have you with us for another year of meetings, outings "
        "and the newsletter.",
        "<i>Renewing is simple:</i> send the form below with your dues, or bring it to the next "
        "meeting. Members who renew before the end of the month keep their number and their "
        "place on the mailing list.",
        "Sincerely,",
        "The Membership Committee",
    ]


from reportlab.pdfgen import canvas

pdf = canvas.Canvas(out, pagesize=letter)
with open(list_path, "rb") as records:
    while True:
        record = records.read(169)
        if len(record) < 169:
            break
        if record[0:1] == b"D":
            continue
        name, lines = block_of(record)
        if len(lines) <= (1 if name else 0):
            continue
        pdf.setFont("Sans", 9)
        for i, line in enumerate(RETURN):
            pdf.drawRightString(WIDTH - INCH, HEIGHT - INCH - 8.4 - i * 10.8, line)
        pdf.setFont("Sans", 10)
        for i, line in enumerate(lines):
            pdf.drawString(INCH, HEIGHT - (2 + 5 / 48) * INCH - 9.3 - i * 12, line)
        y = HEIGHT - 3.5 * INCH
        for markup in paragraphs(name):
            paragraph = Paragraph(markup, BODY)
            _, height = paragraph.wrap(WIDTH - 2 * INCH, HEIGHT)
            paragraph.drawOn(pdf, INCH, y - height)
            y -= height + 0.75 * 13.2
        pdf.showPage()
pdf.save()
