#!/usr/bin/env python3
"""The job of `lablist export` done with Python's csv module, as the benchmark's baseline:
reads a label file and its counter, takes the end markers and trailing blanks off, decodes
code page 437 and writes the CSV (deleted records only with --all, then with a status),
each address again as postal parts as lablist writes one at home. It knows no address
abroad, which has no zip: the benchmark's list has none, and it refuses a record without one.

    list_export_baseline.py LABEL_FILE COUNTER_FILE OUT.csv [--all]
"""
import csv
import struct
import sys

# (offset, width, text field) in CSV column order.
FIELDS = [(1, 13, True), (14, 27, True), (41, 41, True), (82, 41, True), (123, 31, True),
          (164, 5, False), (154, 3, False), (157, 7, False)]
HEADER = ["last_name", "first_name", "address_1", "address_2", "city_state", "zip", "area_code", "phone",
          "street", "city", "region", "postal_code", "country"]


def postal_parts(address_1, address_2, city_state, zip_code):
    """street (the lines, a line feed between), city and region (cut at the last ", "),
    postal code, country."""
    street = "\n".join(line for line in (address_1, address_2) if line)
    comma = city_state.rfind(", ")
    if comma > 0 and comma + 2 < len(city_state):
        city, region = city_state[:comma], city_state[comma + 2:]
    else:
        city, region = city_state, ""
    return [street, city, region, zip_code, ""]


def main():
    label_file, counter_file, out = sys.argv[1:4]
    with_status = "--all" in sys.argv[4:]
    data = open(label_file, "rb").read()
    counter_bytes = open(counter_file, "rb").read(2)
    highest = (struct.unpack("<h", counter_bytes)[0] if len(counter_bytes) == 2 else 0) - 1
    if len(data) < highest * 169:
        sys.exit("the list lacks a counted record")
    with open(out, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(HEADER + (["status"] if with_status else []))
        for n in range(highest):
            record = data[n * 169:(n + 1) * 169]
            status = record[0:1]
            if status != b" " and not with_status:
                continue
            row = []
            for offset, width, text in FIELDS:
                field = record[offset:offset + width]
                if text:
                    marker = field.find(b"*")
                    if marker >= 0:
                        field = field[:marker]
                row.append(field.decode("cp437").rstrip(" "))
            if not row[5]:
                sys.exit("record %d has no zip: the script writes addresses at home only" % (n + 1))
            row += postal_parts(row[2], row[3], row[4], row[5])
            if with_status:
                row.append("" if status == b" " else status.decode("cp437"))
            writer.writerow(row)


if __name__ == "__main__":
    main()
