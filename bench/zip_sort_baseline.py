#!/usr/bin/env python3
"""The zip sort done plainly, as the baseline for labsort:
   zip_sort_baseline.py LABEL_FILE COUNTER_FILE KEY_FILE
reads the counter and every record's zip, sorts the record numbers stably by zip (bytes
compared unsigned) and writes one key line per record: blank, number, blank, CR LF."""
import sys

RECORD_LENGTH = 169
ZIP_OFFSET = 164

label_path, counter_path, key_path = sys.argv[1:4]
with open(counter_path, "rb") as counter:
    head = counter.read(2)
highest = (int.from_bytes(head, "little", signed=True) if len(head) == 2 else 0) - 1
with open(label_path, "rb") as label_file:
    data = label_file.read()
zips = [data[i * RECORD_LENGTH + ZIP_OFFSET:i * RECORD_LENGTH + ZIP_OFFSET + 5] for i in range(max(highest, 0))]
order = sorted(range(1, len(zips) + 1), key=lambda n: zips[n - 1])
with open(key_path, "wb") as key_file:
    key_file.write(b"".join(b" %d \r\n" % n for n in order))
