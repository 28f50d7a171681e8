#!/usr/bin/env python3
"""Expected files of the life of LAB.003 (tests/e2e/life_e2e_test.cc).

Reads what the operator types in labentry (long.actions, short.actions) and works out, from
the suite's file formats and printing rules alone, what the programs must leave behind:

  LAB.003            the label file after labentry
  003                its record counter file
  SRTLAB.KEY         the key file labsort writes for it
  zip_order.prn      labprint, zip order, labels 1 to the end
  record_order.prn   labprint again, record order after an alignment test
  report_full.prn    labreport, full report
  report_summary.prn labreport, summary

The date and time on the report's prepared-by line are written as MM-DD-YYYY and HH:MM:SS;
the test puts the same texts in their places before it compares.

Rerun after changing an .actions file or a rule below:

  python3 tests/e2e/testdata/life/generate.py

It writes the folders long/ and short/ beside itself. Nothing here uses the suite's code.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The dialogue answers the test gives; keep them in step with life_e2e_test.cc.
ZIP_DEFINITION = "ZIP"
RECORD_DEFINITION = "REC"
ALIGNMENT_ANSWERS = ["N", "Y"]  # "ARE THE LABELS ALIGNED Y OR N " in the record order run
FULL_COMPANY = "ZELTRAMONIX LABEL CLUB"
FULL_FIRST_LINE_ANSWERS = ["N", "Y"]
SUMMARY_COMPANY = ""
SUMMARY_FIRST_LINE_ANSWERS = ["y"]
DATE_MASK = b"MM-DD-YYYY"
TIME_MASK = b"HH:MM:SS"

CRLF = b"\r\n"

# The record: field name, offset, width.
FIELDS = [
    ("status", 0, 1),
    ("last", 1, 13),
    ("first", 14, 27),
    ("address1", 41, 41),
    ("address2", 82, 41),
    ("city", 123, 31),
    ("area", 154, 3),
    ("phone", 157, 7),
    ("zip", 164, 5),
]
RECORD_LENGTH = 169
OFFSET = {name: offset for name, offset, _ in FIELDS}
WIDTH = {name: width for name, _, width in FIELDS}

# The entry steps in their order; the first five are text fields (Enter writes "*").
STEPS = ["last", "first", "address1", "address2", "city", "zip", "area", "phone"]
TEXT_STEPS = STEPS[:5]


def field(record, name):
    return record[OFFSET[name]:OFFSET[name] + WIDTH[name]]


def keys_of(typed):
    """The keys of one field: characters, "CR" and "TAB"."""
    keys = []
    i = 0
    while i < len(typed):
        if typed.startswith("<CR>", i):
            keys.append("CR")
            i += 4
        elif typed.startswith("<TAB>", i):
            keys.append("TAB")
            i += 5
        else:
            keys.append(typed[i])
            i += 1
    return keys


class Entry:
    """labentry's state: field cells (None = unset), toggles, the record buffer, the files."""

    def __init__(self):
        self.cells = {name: [None] * WIDTH[name] for name in STEPS}
        self.toggles = {"F1": False, "F2": False, "F3": False, "F4": False}
        self.buffer = None  # no record read or written yet
        self.records = {}  # record number -> 169 bytes
        self.next_record = 1
        self.fetched = False
        self.current = 0

    def visited_steps(self):
        """The steps the field entry edits with the toggles as they stand."""
        t = self.toggles
        steps = ["last", "first"]
        if not t["F1"]:
            steps.append("address1")
        if not t["F2"]:
            steps.append("address2")
        if not t["F3"]:
            steps += ["city", "zip"]
        if t["F4"]:
            if not t["F3"]:
                steps.append("area")
            steps.append("phone")
        return steps

    def edit(self, name, typed):
        cells = self.cells[name]
        width = len(cells)
        keys = keys_of(typed)
        p = 0  # 0-based cell
        for n, key in enumerate(keys):
            ended = False
            if key == "CR":
                if name not in TEXT_STEPS:
                    raise ValueError(f"Enter does nothing in {name}: {typed!r}")
                cells[p] = "*"
                ended = True
            elif key == "TAB":
                ended = True
            else:
                cells[p] = key
                p += 1
                ended = p == width
            if ended:
                if n != len(keys) - 1:
                    raise ValueError(f"keys left over after the end of {name}: {typed!r}")
                return
        raise ValueError(f"{name} does not end: {typed!r}")

    def closing_redisplay(self, name):
        if name in TEXT_STEPS:
            cells = self.cells[name]
            met = False
            for p in range(len(cells)):
                if met:
                    cells[p] = " "
                if cells[p] == "*":
                    met = True

    def field_entry(self, specs):
        if len(specs) != 8:
            raise ValueError(f"eight fields wanted: {specs!r}")
        visited = self.visited_steps()
        phone_left_out = not self.toggles["F4"]
        for name, typed in zip(STEPS, specs):
            if name in ("area", "phone") and phone_left_out:
                if typed != "~":
                    raise ValueError(f"{name} is left out while F4 is off: {typed!r}")
                continue
            if (typed == "~") != (name not in visited):
                raise ValueError(f"{name}: typed {typed!r} but visited is {name in visited}")
            if typed != "~":
                self.edit(name, typed)
            self.closing_redisplay(name)

    def store(self):
        # An unset cell would leave a byte of the buffer as it was, which before the first
        # read or write is the program's own choice: the actions set every cell at once.
        if self.buffer is None:
            self.buffer = bytearray(RECORD_LENGTH)
        for name in STEPS:
            for p, cell in enumerate(self.cells[name]):
                if cell is None:
                    raise ValueError(f"cell {p + 1} of {name} is still unset")
                self.buffer[OFFSET[name] + p] = cell.encode("latin-1")[0]
        self.buffer[0:1] = b" "

    def add(self, specs):
        self.fetched = False
        if not self.toggles["F4"]:
            self.cells["area"] = [" "] * 3
            self.cells["phone"] = [" "] * 7
        self.field_entry(specs)
        self.store()
        self.records[self.next_record] = bytes(self.buffer)
        self.next_record += 1

    def change(self, specs):
        if not self.fetched:
            raise ValueError("Change without a Fetch")
        self.field_entry(specs)
        self.store()
        self.records[self.current] = bytes(self.buffer)
        self.fetched = False

    def fetch(self, number, word):
        highest = self.next_record - 1
        if number > highest or number < 1:
            shown = "INVALID"
            self.fetched = False
        else:
            self.current = number
            self.buffer = bytearray(self.records[number])
            for name in STEPS:
                self.cells[name] = [chr(b) for b in field(self.buffer, name)]
            self.fetched = True
            shown = "ACTIVE " if self.buffer[0:1] == b" " else "DELETED"
        if shown.strip() != word:
            raise ValueError(f"Fetch {number} shows {shown!r}, the actions say {word}")

    def delete(self):
        if not self.fetched:
            raise ValueError("Delete without a Fetch")
        self.buffer[0:1] = b"D"
        self.records[self.current] = bytes(self.buffer)


def run_actions(path):
    entry = Entry()
    with open(path, encoding="latin-1") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            kind, _, rest = line.partition(" ")
            if kind == "A":
                entry.add(rest.split("|"))
            elif kind == "C":
                entry.change(rest.split("|"))
            elif kind == "F":
                number, word = rest.split()
                entry.fetch(int(number), word)
            elif kind == "D":
                entry.delete()
            elif kind == "KEY":
                entry.toggles[rest] = not entry.toggles[rest]
            else:
                raise ValueError(f"unknown action {line!r}")
    return entry


# Files on the diskette.

def label_file(entry):
    return b"".join(entry.records[n] for n in range(1, entry.next_record))


def counter_file(entry):
    return struct.pack("<h", entry.next_record) + bytes(126)


def zip_order(records):
    """Record numbers by ascending zip (unsigned bytes); equal zips keep record order."""
    return sorted(range(1, len(records) + 1), key=lambda n: (field(records[n - 1], "zip"), n))


def key_file(records):
    return b"".join(b" %d \r\n" % n for n in zip_order(records))


# labprint.

SETUP = bytes.fromhex("1B210F 1B7330 1B443700 1B51A3 0D0A")


def hashes(n):
    return b"%4d" % n


def cut(text):
    """A text field for a label: up to its first "*", which becomes a blank; the cut position."""
    star = text.find(b"*")
    if star < 0:
        return text, len(text)
    return text[:star] + b" ", star + 1


def label_lines(record):
    first, first_cut = cut(field(record, "first"))
    last, _ = cut(field(record, "last"))
    name = first + (b" " if first_cut == 27 else b"") + last
    address1, _ = cut(field(record, "address1"))
    address2, _ = cut(field(record, "address2"))
    city, _ = cut(field(record, "city"))
    city_line = city + b"  " + field(record, "zip")
    empty1 = field(record, "address1")[:1] == b"*"
    empty2 = field(record, "address2")[:1] == b"*"
    if not empty1:
        lines = [address1, address2, city_line]
    elif not empty2:
        lines = [address2, city_line, address1]
    else:
        lines = [city_line, address2, address1]
    return [name] + lines


def tag_line(definition, left, right):
    return b" " * 41 + definition + hashes(left) + b"\t" + b" " * 34 + definition + hashes(right) + CRLF


def label_row(definition, left, right):
    """left and right: (record number, four lines); an empty side is (0, four empty lines)."""
    row = SETUP + tag_line(definition, left[0], right[0])
    for l, r in zip(left[1], right[1]):
        row += b"     " + l + b"\t" + r + CRLF
    return row


def alignment_row(definition):
    marks = b"x" * 41
    return label_row(definition, (1234, [marks] * 4), (5678, [marks] * 4))


def print_run(records, definition, order):
    """Labels 1 to the end: the print loop over positions 1 to H, deleted records skipped."""
    labels = [n for n in order if records[n - 1][0:1] not in (b"D", b"d")]
    empty = (0, [b""] * 4)
    out = b""
    for i in range(0, len(labels), 2):
        left = (labels[i], label_lines(records[labels[i] - 1]))
        right = (labels[i + 1], label_lines(records[labels[i + 1] - 1])) if i + 1 < len(labels) else empty
        out += label_row(definition, left, right)
    return out


# labreport.

def mode(n):
    return b"\x1b!" + bytes([n])


class Report:
    def __init__(self, company):
        self.company = company.encode("latin-1")
        self.out = b""
        self.page = 0
        self.lines = 67

    def heading(self, kind):
        self.page += 1
        blanks = 34 - (len(self.company) + 14) // 2
        self.out += b"\x0c" + mode(56) + b" " * blanks + self.company + b" MAILING LIST " + CRLF
        self.out += (mode(20) + b" " * 88 + b"PREPARED BY ZELTRAMONIX COMPUTER SERVICES (555) 010-3344" + b" " * 50 +
                     DATE_MASK + b" / " + TIME_MASK + b"   PAGE " + b" %d " % self.page + CRLF)
        if kind == 0:
            self.out += b" " + CRLF
        else:
            self.out += mode(53) + (b"CITY SUMMARY" if kind == 1 else b"ZIP CODE SUMMARY") + CRLF
        self.out += b" " + CRLF + mode(6)
        self.lines = 0


def listing_line(n, record):
    phone = field(record, "phone")
    return (hashes(n) + b"  " + field(record, "last") + field(record, "first") + field(record, "address1") +
            field(record, "address2") + field(record, "city") + field(record, "zip") + b"  " +
            field(record, "area") + b" " + phone[:3] + b"-" + phone[3:] + CRLF)


def report(records, company, first_line_answers, full):
    report = Report(company)
    report.out = (b"THIS IS THE FIRST LINE" + CRLF) * len(first_line_answers)
    if not full:
        report.lines = 0
    table = {}  # zip -> [city state of the first record with it, count]; dicts keep order
    for n, record in enumerate(records, start=1):
        if report.lines > 56:
            report.heading(0)
        zip_code = field(record, "zip")
        if zip_code in table:
            table[zip_code][1] += 1
        else:
            table[zip_code] = [field(record, "city"), 1]
        if full:
            report.out += listing_line(n, record)
            report.lines += 1
    report.out += b" " + CRLF + b"END OF FILE" + CRLF
    entries = [(zip_code, city, count) for zip_code, (city, count) in table.items()]
    for kind, key in ((1, lambda e: (e[1], e[0])), (2, lambda e: e[0])):
        report.heading(kind)
        entries.sort(key=key)
        report.out += mode(24)
        for zip_code, city, count in entries:
            report.out += zip_code + b"   " + city + b"   " + hashes(count) + CRLF
            report.lines += 1
            if report.lines > 56:
                report.heading(kind)
                report.out += mode(24)
    return report.out


def generate(name):
    entry = run_actions(os.path.join(HERE, name + ".actions"))
    records = [entry.records[n] for n in range(1, entry.next_record)]
    zip_run = print_run(records, ZIP_DEFINITION.encode(), zip_order(records))
    alignment = b"".join(alignment_row(RECORD_DEFINITION.encode()) for _ in range(2 * len(ALIGNMENT_ANSWERS)))
    record_run = alignment + print_run(records, RECORD_DEFINITION.encode(), range(1, len(records) + 1))
    files = {
        "LAB.003": label_file(entry),
        "003": counter_file(entry),
        "SRTLAB.KEY": key_file(records),
        "zip_order.prn": zip_run,
        "record_order.prn": record_run,
        "report_full.prn": report(records, FULL_COMPANY, FULL_FIRST_LINE_ANSWERS, True),
        "report_summary.prn": report(records, SUMMARY_COMPANY, SUMMARY_FIRST_LINE_ANSWERS, False),
    }
    folder = os.path.join(HERE, name)
    os.makedirs(folder, exist_ok=True)
    for file_name, data in files.items():
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)
    deleted = sum(1 for r in records if r[0:1] == b"D")
    print(f"{name}: {len(records)} records, {deleted} deleted, {len(set(field(r, 'zip') for r in records))} zips")


if __name__ == "__main__":
    for name in sys.argv[1:] or ["long", "short"]:
        generate(name)
