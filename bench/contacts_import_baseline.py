#!/usr/bin/env python3
"""The job of `lablist import` on a Google Contacts CSV done with Python's csv module, as the
benchmark's baseline: maps the columns, stores a ZIP+4 as its five digits and splits a phone
with an extension, each with a note on standard error, transliterates letters code page 437
lacks (NFKD, the marks taken off), stores text fields with their end marker and blanks, and
writes the records, then the counter, each forced to the disk. Nothing is written when a
value does not fit.

    contacts_import_baseline.py IN.csv LABEL_FILE COUNTER_FILE
"""
import csv
import os
import re
import struct
import sys
import unicodedata

# field -> (offset, width, text field)
FIELDS = {"last": (1, 13, True), "first": (14, 27, True), "address_1": (41, 41, True), "address_2": (82, 41, True),
          "city_state": (123, 31, True), "area_code": (154, 3, False), "phone": (157, 7, False), "zip": (164, 5, False)}
ZIP_PLUS_4 = re.compile(r"^(\d{5})[- ]?\d{4}$")


def encoded(value, notes, where):
    try:
        return value.encode("cp437")
    except UnicodeEncodeError:
        plain = "".join(c for c in unicodedata.normalize("NFKD", value) if not unicodedata.combining(c))
        plain = plain.replace("ø", "o").replace("ł", "l").replace("Ø", "O").replace("Ł", "L")
        notes.append("%s: note: \"%s\" stored as \"%s\"" % (where, value, plain))
        return plain.encode("cp437", errors="strict")


def main():
    source, label_file, counter_file = sys.argv[1:4]
    problems, notes, records = [], [], []
    with open(source, newline="", encoding="utf-8-sig") as f:
        reader = csv.reader(f)
        header = {name: i for i, name in enumerate(next(reader))}
        for row in reader:
            if not any(row):
                continue
            where = "%s:%d" % (source, reader.line_num)
            value = lambda name: row[header[name]] if name in header and header[name] < len(row) else ""
            fields = {"last": value("Last Name"), "first": " ".join(filter(None, [value("First Name"),
                                                                                 value("Middle Name")])),
                      "address_1": value("Address 1 - Street"), "address_2": value("Address 1 - Extended Address"),
                      "city_state": ", ".join(filter(None, [value("Address 1 - City"), value("Address 1 - Region")]))}
            postal = value("Address 1 - Postal Code")
            match = ZIP_PLUS_4.match(postal)
            if match:
                notes.append("%s: note: zip: ZIP+4 \"%s\" stored as %s" % (where, postal, match.group(1)))
                postal = match.group(1)
            fields["zip"] = postal
            phone = value("Phone 1 - Value")
            main_part, _, extension = phone.partition("ext")
            digits = re.sub(r"\D", "", main_part)
            if len(digits) == 11 and digits[0] == "1":
                digits = digits[1:]
            if extension:
                notes.append("%s: note: phone number: \"%s\" left out \"ext%s\"" % (where, phone, extension))
            fields["area_code"], fields["phone"] = (digits[:3], digits[3:10]) if len(digits) >= 10 else ("", digits)
            record = bytearray(b" " * 169)
            for name, (offset, width, text) in FIELDS.items():
                data = encoded(fields[name], notes, where)
                if len(data) > width or (text and b"*" in data):
                    problems.append((where, name))
                    continue
                if text and len(data) < width:
                    data += b"*"
                record[offset:offset + width] = data.ljust(width, b" ")
            records.append(bytes(record))
    sys.stderr.write("".join(note + "\n" for note in notes))
    if problems:
        sys.exit("%d problems" % len(problems))
    with open(label_file, "ab") as f:
        f.write(b"".join(records))
        f.flush()
        os.fsync(f.fileno())
    with open(counter_file, "wb") as f:
        f.write(struct.pack("<h", len(records) + 1) + b"\0" * 126)
        f.flush()
        os.fsync(f.fileno())


main()
