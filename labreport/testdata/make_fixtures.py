#!/usr/bin/env python3
"""Writes the fixture label files (*.lab) and the printer streams expected from them (*.prn).

The expected streams are built here from the report's layout rules alone, not from the
program: run this after changing a fixture or a rule, and review the diff of the .prn files.
The date and time are those of the test clock.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
DATE, TIME = "12-23-2026", "10:30:00"
CRLF = b"\r\n"
FF = b"\x0c"


def esc_mode(n):
    return bytes([27, 33, n])


# ---------------------------------------------------------------- records

def text_field(text, width):
    """A text field as the entry form stores it: the text, then "*" and blanks if shorter."""
    text = text[:width]
    return (text + "*").ljust(width)[:width] if len(text) < width else text


def code_field(text, width):
    return text.ljust(width)[:width]


def record(last, first, addr1, addr2, city, area, phone, zip_, status=" ", raw=None):
    """169 bytes. raw may give a field's stored bytes directly (e.g. without end marker)."""
    raw = raw or {}
    widths = {"last": 13, "first": 27, "addr1": 41, "addr2": 41, "city": 31}
    assert all(len(v) == widths[k] for k, v in raw.items()), raw
    fields = [
        status,
        raw.get("last") or text_field(last, 13),
        raw.get("first") or text_field(first, 27),
        raw.get("addr1") or text_field(addr1, 41),
        raw.get("addr2") or text_field(addr2, 41),
        raw.get("city") or text_field(city, 31),
        code_field(area, 3),
        code_field(phone, 7),
        code_field(zip_, 5),
    ]
    data = "".join(fields).encode("latin-1")
    assert len(data) == 169, len(data)
    return data


def fields_of(rec):
    s = rec.decode("latin-1")
    return {
        "last": s[1:14], "first": s[14:41], "addr1": s[41:82], "addr2": s[82:123],
        "city": s[123:154], "area": s[154:157], "phone": s[157:164], "zip": s[164:169],
    }


# ---------------------------------------------------------------- report rules

def hashes(n):
    return str(n).rjust(4)


def page_heading(company, page, kind, date=DATE, time=TIME):
    out = FF + esc_mode(56)
    indent = max(0, 34 - (len(company) + 14) // 2)
    out += (" " * indent + company + " MAILING LIST ").encode("latin-1") + CRLF
    out += esc_mode(20)
    out += (" " * 88 + "PREPARED BY ZELTRAMONIX COMPUTER SERVICES (555) 010-3344" + " " * 50
            + date + " / " + time + "   PAGE " + " " + str(page) + " ").encode() + CRLF
    if kind == "listing":
        out += b" " + CRLF
    else:
        out += esc_mode(53) + (b"CITY SUMMARY" if kind == "city" else b"ZIP CODE SUMMARY") + CRLF
    out += b" " + CRLF + esc_mode(6)
    return out


def listing_line(n, rec):
    f = fields_of(rec)
    line = (hashes(n) + "  " + f["last"] + f["first"] + f["addr1"] + f["addr2"] + f["city"] + f["zip"]
            + "  " + f["area"] + " " + f["phone"][:3] + "-" + f["phone"][3:])
    assert len(line) == 178
    return line.encode("latin-1") + CRLF


def expected_stream(records, company, kind, test_lines=1, date=DATE, time=TIME):
    out = b"THIS IS THE FIRST LINE" + CRLF
    out *= test_lines
    page = 0
    count = 67 if kind == "full" else 0
    # zip -> [city, count], in order of first appearance
    table = {}
    for n, rec in enumerate(records, start=1):
        if count > 56:
            page += 1
            out += page_heading(company, page, "listing", date, time)
            count = 0
        f = fields_of(rec)
        entry = table.setdefault(f["zip"], [f["city"], 0])
        entry[1] += 1
        if kind == "full":
            out += listing_line(n, rec)
            count += 1
    out += b" " + CRLF + b"END OF FILE" + CRLF
    entries = [(z, c, k) for z, (c, k) in table.items()]
    for summary, key in (("city", lambda e: (e[1].encode("latin-1"), e[0].encode("latin-1"))),
                         ("zip", lambda e: e[0].encode("latin-1"))):
        page += 1
        out += page_heading(company, page, summary, date, time)
        entries.sort(key=key)
        out += esc_mode(24)
        count = 0
        for zip_, city, k in entries:
            line = (zip_ + "   " + city + "   " + hashes(k)).encode("latin-1")
            assert len(line) == 46
            out += line + CRLF
            count += 1
            if count > 56:
                page += 1
                out += page_heading(company, page, summary, date, time)
                out += esc_mode(24)
                count = 0
    return out


# ---------------------------------------------------------------- fixtures

CITIES = ["SPRINGFIELD IL", "RIVERSIDE CA", "FRANKLIN TN", "GREENVILLE SC", "BRISTOL CT"]


def mixed():
    return [
        record("SMITH", "JOHN", "12 MAIN ST", "", "SPRINGFIELD IL", "217", "5551234", "62704"),
        record("JONES", "MARY ANN", "4 OAK AVE", "APT 2", "RIVERSIDE CA", "951", "5550101", "92501", status="D"),
        record("BROWN", "", "77 ELM ST", "", "SPRINGFIELD IL", "217", "5559876", "62701"),
        record("NOZIP", "PAT", "1 STATE ST", "", "ALBANY NY", "518", "5550000", ""),
        record("LOWELL", "AMY", "9 BEACON ST", "", "boston ma", "617", "5552222", "02108"),
        record("SMYTHE", "JO", "3 ELM ST", "", "SPRINGFLD IL", "217", "5553333", "62704"),
        record("", "", "", "", "", "415", "5550007", "94080", raw={
            "last": "ABERCROMBIEST", "first": "ALEXANDRA-KATHERINE-LOUISE.", "addr1": "X" * 41,
            "addr2": "Y" * 41, "city": "SOUTH SAN FRANCISCO CALIFORNIA!"}),
        record("", "", "", "", "", "518", "555", "12201", raw={
            "last": "LEFT AS IS   ", "first": " " * 27, "addr1": "5 PINE RD" + " " * 32,
            "addr2": "*" + " " * 40, "city": "ALBANY NY" + " " * 22}),
        record("NOZIP2", "LEE", "2 STATE ST", "", "TROY NY", "518", "5551111", ""),
    ]


def numbered(count, zip_of):
    return [record("NAME%d" % n, "FIRST", "%d MAIN ST" % n, "", CITIES[n % len(CITIES)], "555",
                   "%07d" % n, zip_of(n)) for n in range(1, count + 1)]


FIXTURES = {
    # name: (records, [(expected file, company, kind)])
    "empty": ([], [("empty_full", "ACME", "full")]),
    "mixed": (mixed(), [("mixed_full", "ACME MAILING CO", "full"),
                        ("mixed_summary", "ACME MAILING CO", "summary")]),
    # 57 records with 57 distinct zips, in falling order
    "records57": (numbered(57, lambda n: "%05d" % (90000 - n * 11)), [("records57_full", "", "full")]),
    "records58": (numbered(58, lambda n: "1000%d" % (n % 3)),
                  [("records58_full", "THE VERY LONG NAME OF A COMPANY THAT DOES NOT FIT THE TITLE", "full")]),
    # 150 records with 120 distinct zips
    "many_zips": (numbered(150, lambda n: "%05d" % ((n % 120) * 7919 % 100000)),
                  [("many_zips_summary", "MANY ZIPS INC", "summary")]),
}


# The list typed into labentry by the end-to-end test, and its report with the date and time
# masked.
E2E_RECORDS = [
    record("SMITH", "JOHN", "12 MAIN ST", "", "SPRINGFIELD IL", "217", "5551234", "62704"),
    record("BROWN", "MARY", "77 ELM ST", "APT 2", "SPRINGFIELD IL", "217", "5559876", "62701"),
    record("LOWELL", "AMY", "9 BEACON ST", "", "boston ma", "617", "5552222", "02108"),
]
E2E_COMPANY = "ACME MAILING CO"


def main():
    for name, (records, runs) in FIXTURES.items():
        (HERE / (name + ".lab")).write_bytes(b"".join(records))
        for expected, company, kind in runs:
            (HERE / (expected + ".prn")).write_bytes(expected_stream(records, company, kind))
    (HERE / "e2e_full.prn").write_bytes(
        expected_stream(E2E_RECORDS, E2E_COMPANY, "full", test_lines=2, date="MM-DD-YYYY", time="HH:MM:SS"))


if __name__ == "__main__":
    main()
