#!/usr/bin/env python3
"""The job of `lablist import` done with Python's csv module, as the benchmark's baseline:
reads a CSV with lablist's header, checks and encodes every value as code page 437, stores
text fields with their end marker and blanks, and writes the records, then the counter,
each forced to the disk as lablist (and labentry) force them. Nothing is written when a
value does not fit. The postal parts after the fields are checked against what the lines
give at home (list_export_baseline.py); one that is not is a problem here.

    list_import_baseline.py IN.csv LABEL_FILE COUNTER_FILE
"""
import csv
import os
import struct
import sys

from list_export_baseline import postal_parts

# column -> (offset, width, text field)
FIELDS = {"last_name": (1, 13, True), "first_name": (14, 27, True), "address_1": (41, 41, True),
          "address_2": (82, 41, True), "city_state": (123, 31, True), "zip": (164, 5, False),
          "area_code": (154, 3, False), "phone": (157, 7, False)}
PARTS = ["street", "city", "region", "postal_code", "country"]


def main():
    source, label_file, counter_file = sys.argv[1:4]
    problems = []
    records = []
    with open(source, newline="", encoding="utf-8-sig") as f:
        reader = csv.reader(f)
        header = next(reader)
        lines = [header.index(name) for name in ("address_1", "address_2", "city_state", "zip")]
        parts = [header.index(name) for name in PARTS if name in header]
        for row in reader:
            if not any(row):
                continue
            if parts and [row[i] for i in parts] != postal_parts(*[row[i] for i in lines]):
                problems.append((reader.line_num, "postal parts"))
            record = bytearray(b" " * 169)
            for name, value in zip(header, row):
                if name in PARTS:
                    continue
                if name == "status":
                    record[0:1] = b"D" if value in ("D", "d") else b" "
                    continue
                offset, width, text = FIELDS[name]
                try:
                    encoded = value.encode("cp437")
                except UnicodeEncodeError:
                    problems.append((reader.line_num, name))
                    continue
                if len(encoded) > width or (text and b"*" in encoded):
                    problems.append((reader.line_num, name))
                    continue
                if text and len(encoded) < width:
                    encoded += b"*"
                record[offset:offset + width] = encoded.ljust(width, b" ")
            for name, (offset, width, text) in FIELDS.items():
                if text and name not in header:
                    record[offset:offset + width] = b"*".ljust(width, b" ")
            records.append(bytes(record))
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
