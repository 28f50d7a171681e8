#!/usr/bin/env python3
"""Writes N contacts as Google Contacts' CSV export, every row with something import reads
leniently and says in a note (a ZIP+4, a phone with an extension; some names with letters
code page 437 lacks), from a fixed seed.

    make_contacts.py N OUT.csv
"""
import csv
import random
import sys

HEADER = ["First Name", "Middle Name", "Last Name", "Organization Name", "Labels", "Phone 1 - Label",
          "Phone 1 - Value", "Address 1 - Label", "Address 1 - Street", "Address 1 - City", "Address 1 - PO Box",
          "Address 1 - Region", "Address 1 - Postal Code", "Address 1 - Country", "Address 1 - Extended Address"]
FIRST = ["Ana", "Bo", "Cy", "Søren", "José", "Mary", "Luis", "Zoë", "Lech", "Ann", "Paul", "Dana"]
LAST = ["García", "Lee", "Ng", "Wałęsa", "Smith", "O'Neil", "Müller", "Jones", "Brown", "Nguyen", "Kowalski"]
STREETS = ["Elm St", "Oak Ave", "Main St", "Pier Rd", "Mesa Dr", "Broadway", "1st Ave"]
CITIES = [("Springfield", "IL", "627"), ("Boston", "MA", "021"), ("Austin", "TX", "787"), ("Denver", "CO", "802")]


def main():
    count, out = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(22)
    with open(out, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(HEADER)
        for i in range(count):
            city, state, zip3 = rng.choice(CITIES)
            writer.writerow([rng.choice(FIRST), "", rng.choice(LAST), "", "* myContacts", "Mobile",
                             "(%03d) 555-%04d ext. %d" % (rng.randint(201, 989), rng.randint(0, 9999), i % 90 + 10),
                             "Home", "%d %s" % (rng.randint(1, 9999), rng.choice(STREETS)), city, "", state,
                             "%s%02d-%04d" % (zip3, rng.randint(0, 99), rng.randint(0, 9999)), "United States",
                             "Apt %d" % rng.randint(1, 40) if i % 3 == 0 else ""])


main()
