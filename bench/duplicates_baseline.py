#!/usr/bin/env python3
"""lablist duplicates done in Python, for the benchmark: the same job, the same output.

    duplicates_baseline.py LIST

Reads the label file (records of 169 bytes), and for the active ones builds the same key as
lablist: address 1 and address 2 as one run of folded words (accents off, lower case,
punctuation as blanks), the Publication 28 street forms (suffix, directionals, unit
designator as "#"), and the zip (the city line too when the zip is blank); records are put
in buckets by that key in one pass, and within a bucket the same person is the same last
name and the same first name or an initial of it. Prints the groups as lablist does.
"""
import sys
import unicodedata

RECORD = 169
FIELDS = {"last": (1, 13), "first": (14, 27), "a1": (41, 41), "a2": (82, 41), "city": (123, 31), "zip": (164, 5)}

SUFFIX_ROWS = """ALY ALLEY ALLEE ALLY|ANX ANEX ANNEX ANNX|ARC ARCADE|AVE AVENUE AV AVEN AVENU AVN AVNUE|BYU BAYOU BAYOO
BCH BEACH|BND BEND|BLF BLUFF BLUF|BLFS BLUFFS|BTM BOTTOM BOT BOTTM|BLVD BOULEVARD BOUL BOULV|BR BRANCH BRNCH
BRG BRIDGE BRDGE|BRK BROOK|BRKS BROOKS|BG BURG|BGS BURGS|BYP BYPASS BYPA BYPAS BYPS|CP CAMP CMP
CYN CANYON CANYN CNYN|CPE CAPE|CSWY CAUSEWAY CAUSWA CAUSWAY|CTR CENTER CEN CENT CENTR CENTRE CNTER CNTR|CTRS CENTERS
CIR CIRCLE CIRC CIRCL CRCL CRCLE|CIRS CIRCLES|CLF CLIFF|CLFS CLIFFS|CLB CLUB|CMN COMMON|CMNS COMMONS|COR CORNER
CORS CORNERS|CRSE COURSE|CT COURT CRT|CTS COURTS|CV COVE|CVS COVES|CRK CREEK|CRES CRESCENT CRSENT CRSNT CRECENT CRESENT CRSCNT
CRST CREST|XING CROSSING CRSSNG CRSSING|XRD CROSSROAD|XRDS CROSSROADS|CURV CURVE|DL DALE|DM DAM|DV DIVIDE DIV DVD
DR DRIVE DRIV DRV|DRS DRIVES|EST ESTATE|ESTS ESTATES|EXPY EXPRESSWAY EXP EXPR EXPRESS EXPW|EXT EXTENSION EXTN EXTNSN
EXTS EXTENSIONS|FALL FALL|FLS FALLS|FRY FERRY FRRY|FLD FIELD|FLDS FIELDS|FLT FLAT|FLTS FLATS|FRD FORD|FRDS FORDS
FRST FOREST FORESTS|FRG FORGE FORG|FRGS FORGES|FRK FORK|FRKS FORKS|FT FORT FRT|FWY FREEWAY FREEWY FRWAY FRWY
GDN GARDEN GARDN GRDEN GRDN|GDNS GARDENS GRDNS|GTWY GATEWAY GATEWY GATWAY GTWAY|GLN GLEN|GLNS GLENS|GRN GREEN
GRNS GREENS|GRV GROVE GROV|GRVS GROVES|HBR HARBOR HARB HARBR HRBOR|HBRS HARBORS|HVN HAVEN HAVN|HTS HEIGHTS HT HEIGHT HGTS
HWY HIGHWAY HIGHWY HIWAY HIWY HWAY|HL HILL|HLS HILLS|HOLW HOLLOW HLLW HOLLOWS HOLWS|INLT INLET|IS ISLAND ISLND
ISS ISLANDS ISLNDS|ISLE ISLE ISLES|JCT JUNCTION JCTION JCTN JUNCTN JUNCTON|JCTS JUNCTIONS JCTNS|KY KEY|KYS KEYS
KNL KNOLL KNOL|KNLS KNOLLS|LK LAKE|LKS LAKES|LAND LAND|LNDG LANDING LNDNG|LN LANE LANES|LGT LIGHT|LGTS LIGHTS|LF LOAF
LCK LOCK|LCKS LOCKS|LDG LODGE LDGE LODG|LOOP LOOP LOOPS|MALL MALL|MNR MANOR|MNRS MANORS|MDW MEADOW|MDWS MEADOWS MEDOWS
MEWS MEWS|ML MILL|MLS MILLS|MSN MISSION MISSN MSSN|MTWY MOTORWAY|MT MOUNT MNT|MTN MOUNTAIN MNTAIN MNTN MOUNTIN MTIN
MTNS MOUNTAINS MNTNS|NCK NECK|ORCH ORCHARD ORCHRD|OVAL OVAL OVL|OPAS OVERPASS|PARK PARK PRK PARKS
PKWY PARKWAY PARKWY PKWAY PKY PARKWAYS PKWYS|PASS PASS|PSGE PASSAGE|PATH PATH PATHS|PIKE PIKE PIKES|PNE PINE|PNES PINES
PL PLACE|PLN PLAIN|PLNS PLAINS PLAINES|PLZ PLAZA PLZA|PT POINT|PTS POINTS|PRT PORT|PRTS PORTS|PR PRAIRIE PRR PRARIE
RADL RADIAL RAD RADIEL|RAMP RAMP|RNCH RANCH RANCHES RNCHS|RPD RAPID|RPDS RAPIDS|RST REST|RDG RIDGE RDGE|RDGS RIDGES
RIV RIVER RVR RIVR|RD ROAD|RDS ROADS|RTE ROUTE|ROW ROW|RUE RUE|RUN RUN|SHL SHOAL|SHLS SHOALS|SHR SHORE SHOAR
SHRS SHORES SHOARS|SKWY SKYWAY|SPG SPRING SPNG SPRNG|SPGS SPRINGS SPNGS SPRNGS|SPUR SPUR SPURS|SQ SQUARE SQR SQRE SQU
SQS SQUARES SQRS|STA STATION STATN STN|STRA STRAVENUE STRAV STRAVEN STRAVN STRVN STRVNUE STRAVE|STRM STREAM STREME
ST STREET STRT STR|STS STREETS|SMT SUMMIT SUMIT SUMITT|TER TERRACE TERR|TRWY THROUGHWAY|TRCE TRACE TRACES
TRAK TRACK TRACKS TRK TRKS|TRFY TRAFFICWAY|TRL TRAIL TRAILS TRLS|TRLR TRAILER TRLRS|TUNL TUNNEL TUNEL TUNLS TUNNELS TUNNL
TPKE TURNPIKE TRNPK TURNPK TPK TRPK|UPAS UNDERPASS|UN UNION|UNS UNIONS|VLY VALLEY VALLY VLLY|VLYS VALLEYS
VIA VIADUCT VDCT VIADCT|VW VIEW|VWS VIEWS|VLG VILLAGE VILL VILLAG VILLG VILLIAGE|VLGS VILLAGES|VL VILLE
VIS VISTA VIST VST VSTA|WALK WALK WALKS|WALL WALL|WAY WAY WY|WAYS WAYS|WL WELL|WLS WELLS"""
UNIT_ROWS = ("APT APARTMENT|BSMT* BASEMENT|BLDG BUILDING|DEPT DEPARTMENT|FL FLOOR|FRNT* FRONT|HNGR HANGAR|KEY KEY|"
             "LBBY* LOBBY|LOT LOT|LOWR* LOWER|OFC* OFFICE|PH* PENTHOUSE|PIER PIER|REAR* REAR|RM ROOM|SIDE* SIDE|"
             "SLIP SLIP|SPC SPACE|STOP STOP|STE SUITE|TRLR TRAILER|UNIT UNIT|UPPR* UPPER")
DIRECTIONAL_ROWS = "N NORTH|S SOUTH|E EAST|W WEST|NE NORTHEAST|NW NORTHWEST|SE SOUTHEAST|SW SOUTHWEST"


def table(rows):
    words, alone = {}, set()
    parsed = [row.split() for row in rows.replace("\n", "|").split("|")]
    for row in parsed:
        standard = row[0].rstrip("*")
        if row[0].endswith("*"):
            alone.add(standard)
        words[standard] = standard
    for row in parsed:
        for word in row[1:]:
            words.setdefault(word, row[0].rstrip("*"))
    return words, alone


SUFFIXES, _ = table(SUFFIX_ROWS)
UNITS, ALONE = table(UNIT_ROWS)
DIRECTIONALS, _ = table(DIRECTIONAL_ROWS)
CP437 = bytes(range(256)).decode("cp437")


def folded_words(text):
    plain = unicodedata.normalize("NFKD", text.replace("ß", "ss"))
    out = "".join(c.lower() if c.isascii() and c.isalnum() else ("" if unicodedata.combining(c) else " ")
                  for c in plain)
    return out.split()


def is_range(word):
    return (len(word) == 1 and word.isalnum()) or any(c.isdigit() for c in word)


def unit_at(words):
    n = len(words)
    if n >= 2 and is_range(words[-1]):
        if words[-2] == "#" or (words[-2] in UNITS and UNITS[words[-2]] not in ALONE):
            return n - 2
    if n >= 3 and words[-1] in UNITS and UNITS[words[-1]] in ALONE and words[-2] in SUFFIXES:
        return n - 1
    return None


def standard_key(words):
    words = [w.upper() for w in words]
    n = len(words)
    if (n >= 3 and unit_at(words) is None and words[0][0].isdigit() and is_range(words[-1])
            and words[-1] not in DIRECTIONALS and (words[-2] in SUFFIXES or words[-2] in DIRECTIONALS)):
        words.insert(n - 1, "#")
    for lead, form in ((["PO", "BOX"], "PO BOX"), (["P", "O", "BOX"], "PO BOX"),
                       (["POST", "OFFICE", "BOX"], "PO BOX"), (["RURAL", "ROUTE"], "RR")):
        if words[:len(lead)] == lead:
            return " ".join([form] + words[len(lead):]).lower()
    unit = unit_at(words)
    house = bool(words) and words[0][0].isdigit()
    if house or unit == 0:
        if unit is not None:
            words[unit] = "#"
        if house:
            start, end = 1, len(words) if unit is None else unit
            if end - start >= 3 and words[end - 1] in DIRECTIONALS and words[end - 2] in SUFFIXES:
                words[end - 1] = DIRECTIONALS[words[end - 1]]
                end -= 1
            if end - start >= 2 and words[end - 1] in SUFFIXES:
                words[end - 1] = SUFFIXES[words[end - 1]]
                end -= 1
            if end - start >= 2 and words[start] in DIRECTIONALS:
                words[start] = DIRECTIONALS[words[start]]
    return " ".join(words).lower()


def text(record, field):
    offset, width = FIELDS[field]
    raw = record[offset:offset + width]
    if field != "zip":
        raw = raw.split(b"*")[0]
    return raw.decode("cp437").rstrip(" ")


def same_person(a, b):
    last = "".join(folded_words(a["last"]))
    if not last or last != "".join(folded_words(b["last"])):
        return False
    fa, fb = "".join(folded_words(a["first"])), "".join(folded_words(b["first"]))
    return fa == fb or (len(fa) == 1 and fb[:1] == fa) or (len(fb) == 1 and fa[:1] == fb)


def main():
    data = open(sys.argv[1], "rb").read()
    records = []
    for n in range(len(data) // RECORD):
        raw = data[n * RECORD:(n + 1) * RECORD]
        if raw[0:1] != b" ":
            continue
        records.append((n + 1, {field: text(raw, field) for field in FIELDS}))
    buckets = {}
    for i, (n, r) in enumerate(records):
        words = folded_words(r["a1"]) + folded_words(r["a2"])
        if not words:
            continue
        zip_words = folded_words(r["zip"])
        if not zip_words:
            words += folded_words(r["city"])
        key = standard_key(words) + " \n" + "".join(zip_words)
        buckets.setdefault(key, []).append(i)
    groups = []
    for members in buckets.values():
        if len(members) < 2:
            continue
        parent = list(range(len(members)))

        def root(i):
            while parent[i] != i:
                parent[i] = parent[parent[i]]
                i = parent[i]
            return i
        for i in range(len(members)):
            for j in range(i + 1, len(members)):
                if same_person(records[members[i]][1], records[members[j]][1]):
                    parent[root(j)] = root(i)
        people = {}
        for i, m in enumerate(members):
            people.setdefault(root(i), []).append(m)
        groups += [p for p in people.values() if len(p) >= 2]
    groups.sort(key=lambda g: g[0])
    blocks = []
    for group in groups:
        lines = []
        for i in group:
            n, r = records[i]
            name = r["last"] + (", " + r["first"] if r["first"] else "")
            address = "".join("  " + r[field] for field in ("a1", "a2", "city", "zip") if r[field])
            lines.append("%05d  %s%s\n" % (n, name, address))
        blocks.append("".join(lines))
    sys.stdout.write("\n".join(blocks))
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
