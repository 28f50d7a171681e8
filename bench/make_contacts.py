#!/usr/bin/env python3
"""Writes N contacts as Google Contacts' CSV export, every row with something import reads
leniently and says in a note (a ZIP+4, a phone with an extension; some names with letters
code page 437 lacks), from a fixed seed. With --abroad each address is in one of 21
countries instead, by turns, its postcode one of the examples of the country's address data.

    make_contacts.py N OUT.csv [--abroad]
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
# Country, city, region, postcode.
ABROAD = [("Germany", "Berlin", "", "10115"), ("Austria", "Wien", "", "1010"), ("Switzerland", "Zürich", "", "8001"),
          ("France", "Paris", "", "75008"), ("Italy", "Roma", "RM", "00144"), ("Spain", "Madrid", "", "28039"),
          ("Netherlands", "Amsterdam", "", "1012 LG"), ("Belgium", "Liège", "", "4000"),
          ("Denmark", "København", "", "1620"), ("Sweden", "Stockholm", "", "111 51"), ("Norway", "Oslo", "", "0025"),
          ("Finland", "Helsinki", "", "00550"), ("United Kingdom", "London", "", "NW1 6XE"),
          ("Ireland", "Dublin", "Co. Dublin", "D02 X285"), ("Canada", "Montréal", "QC", "H3Z 2Y7"),
          ("Australia", "North Sydney", "NSW", "2060"), ("New Zealand", "Wellington", "", "6001"),
          ("Japan", "", "Tokyo", "154-0023"), ("Brazil", "Salvador", "BA", "40301-110"),
          ("Mexico", "Ciudad de México", "CDMX", "06082"), ("India", "New Delhi", "Delhi", "110001")]


def main():
    count, out = int(sys.argv[1]), sys.argv[2]
    abroad = "--abroad" in sys.argv[3:]
    rng = random.Random(22)
    with open(out, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(HEADER)
        for i in range(count):
            city, state, zip3 = rng.choice(CITIES)
            row = [rng.choice(FIRST), "", rng.choice(LAST), "", "* myContacts", "Mobile",
                   "(%03d) 555-%04d ext. %d" % (rng.randint(201, 989), rng.randint(0, 9999), i % 90 + 10),
                   "Home", "%d %s" % (rng.randint(1, 9999), rng.choice(STREETS)), city, "", state,
                   "%s%02d-%04d" % (zip3, rng.randint(0, 99), rng.randint(0, 9999)), "United States",
                   "Apt %d" % rng.randint(1, 40) if i % 3 == 0 else ""]
            if abroad:
                row[13], row[9], row[11], row[12] = ABROAD[i % len(ABROAD)]
            writer.writerow(row)


main()
