#!/usr/bin/env python3
"""The jobs of `lablist export LIST FILE.xlsx` and `lablist import FILE.xlsx LIST` done with
openpyxl (Debian's python3-openpyxl), as the benchmark's baseline:

    sheet_baseline.py export LABEL_FILE COUNTER_FILE OUT.xlsx   the active records, lablist's
                                                                header row, every value text,
                                                                the postal parts as the CSV
                                                                baseline writes them
    sheet_baseline.py import IN.xlsx LABEL_FILE COUNTER_FILE    the first worksheet's rows in
                                                                lablist's columns, encoded and
                                                                stored as lablist stores them
"""
import os
import struct
import sys

import openpyxl

from list_export_baseline import HEADER, postal_parts

COLUMNS = [("last_name", 1, 13, True), ("first_name", 14, 27, True), ("address_1", 41, 41, True),
           ("address_2", 82, 41, True), ("city_state", 123, 31, True), ("zip", 164, 5, False),
           ("area_code", 154, 3, False), ("phone", 157, 7, False)]


def export(label_file, counter_file, out):
    with open(counter_file, "rb") as f:
        highest = struct.unpack("<h", f.read(2))[0] - 1
    with open(label_file, "rb") as f:
        data = f.read(highest * 169)
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("Labels")
    sheet.append(HEADER)
    for n in range(highest):
        record = data[n * 169:(n + 1) * 169]
        if record[0:1] != b" ":
            continue
        row = []
        for _, offset, width, text in COLUMNS:
            field = record[offset:offset + width]
            if text and b"*" in field:
                field = field[:field.index(b"*")]
            row.append(field.rstrip(b" ").decode("cp437"))
        if not row[5]:
            sys.exit("record %d has no zip: the script writes addresses at home only" % (n + 1))
        row += postal_parts(row[2], row[3], row[4], row[5])
        sheet.append([value if value else None for value in row])
    book.save(out)


def import_(source, label_file, counter_file):
    sheet = openpyxl.load_workbook(source, read_only=True).worksheets[0]
    rows = sheet.iter_rows(values_only=True)
    header = [str(v) for v in next(rows)]
    records = []
    for row in rows:
        if not any(v not in (None, "") for v in row):
            continue
        values = dict(zip(header, row))
        record = bytearray(b" " * 169)
        for name, offset, width, text in COLUMNS:
            value = values.get(name)
            value = "" if value is None else str(value)
            encoded = value.encode("cp437")
            if len(encoded) > width or (text and b"*" in encoded):
                sys.exit("%s: too long" % name)
            if text and len(encoded) < width:
                encoded += b"*"
            record[offset:offset + width] = encoded.ljust(width, b" ")
        records.append(bytes(record))
    with open(label_file, "ab") as f:
        f.write(b"".join(records))
        f.flush()
        os.fsync(f.fileno())
    with open(counter_file, "wb") as f:
        f.write(struct.pack("<h", len(records) + 1) + b"\0" * 126)
        f.flush()
        os.fsync(f.fileno())


if sys.argv[1] == "export":
    export(*sys.argv[2:5])
else:
    import_(*sys.argv[2:5])
