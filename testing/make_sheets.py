#!/usr/bin/env python3
"""Spreadsheets for the import's tests and memory benchmark, written with zipfile alone:

    make_sheets.py ods ROWS OUT.ods           ROWS contacts in lablist's columns
    make_sheets.py xlsx ROWS OUT.xlsx         the same as XLSX, every text a shared string
    make_sheets.py ods-repeated OUT.ods       160 contacts each repeated 1,000,000 times (a few
                                              hundred bytes)
    make_sheets.py xlsx-short OUT.xlsx        8,000,000 rows of one number under a header
"""
import sys
import zipfile

HEADER = ["last_name", "first_name", "address_1", "city_state", "zip"]


def contact(n):
    return ["NAME%05d" % n, "FIRST%d" % (n % 97), "%d ELM ST" % n, "SPRINGFIELD, IL", "%05d" % (60000 + n % 5000)]


def ods(path, rows, repeat=1):
    def cells(values):
        return "".join('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % v
                       for v in values)

    repeated = ' table:number-rows-repeated="%d"' % repeat if repeat > 1 else ""
    body = "<table:table-row>%s</table:table-row>" % cells(HEADER)
    body += "".join("<table:table-row%s>%s</table:table-row>" % (repeated, cells(contact(n))) for n in range(rows))
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
               '<table:table table:name="Sheet1">%s</table:table></office:spreadsheet></office:body>'
               '</office:document-content>' % body)
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content, zipfile.ZIP_DEFLATED, 9)


XLSX_PARTS = {
    "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
                   '2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/'
                       'main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
                       '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                                  'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
                                  'openxmlformats.org/officeDocument/2006/relationships/worksheet" '
                                  'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.'
                                  'openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
                                  'Target="sharedStrings.xml"/></Relationships>',
}


def xlsx(path, strings, sheet_rows):
    shared = "".join("<si><t>%s</t></si>" % s for s in strings)
    with zipfile.ZipFile(path, "w") as z:
        for name, text in XLSX_PARTS.items():
            z.writestr(name, text)
        z.writestr("xl/sharedStrings.xml",
                   '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '%s</sst>' % shared, zipfile.ZIP_DEFLATED, 9)
        info = zipfile.ZipInfo("xl/worksheets/sheet1.xml")
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w", force_zip64=True) as sheet:
            sheet.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
                        b'2006/main"><sheetData>')
            for piece in sheet_rows:
                sheet.write(piece.encode())
            sheet.write(b"</sheetData></worksheet>")


def xlsx_contacts(path, rows):
    strings, index = [], {}

    def cell(text):
        if text not in index:
            index[text] = len(strings)
            strings.append(text)
        return '<c t="s"><v>%d</v></c>' % index[text]

    def sheet_rows():
        yield "<row>%s</row>" % "".join(cell(v) for v in HEADER)
        for n in range(rows):
            yield "<row>%s</row>" % "".join(cell(v) for v in contact(n))

    pieces = list(sheet_rows())
    xlsx(path, strings, pieces)


def xlsx_short(path):
    def sheet_rows():
        yield '<row><c t="s"><v>0</v></c></row>'
        block = "<row><c><v>1</v></c></row>" * 10000
        for _ in range(800):
            yield block

    xlsx(path, ["last_name"], sheet_rows())


def main():
    kind = sys.argv[1]
    if kind == "ods":
        ods(sys.argv[3], int(sys.argv[2]))
    elif kind == "xlsx":
        xlsx_contacts(sys.argv[3], int(sys.argv[2]))
    elif kind == "ods-repeated":
        ods(sys.argv[2], 160, 1000000)
    elif kind == "xlsx-short":
        xlsx_short(sys.argv[2])
    else:
        sys.exit("make_sheets.py: no such kind " + kind)


if __name__ == "__main__":
    main()
