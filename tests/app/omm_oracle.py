#!/usr/bin/python3
"""Compares the program's element lines with python-sgp4's own reading of the same messages.

Usage: omm_oracle.py OMM_CSV ELEMENT_FILE. For every record of the element file (four lines:
name, two element lines, frequency) it finds the CSV record of the same catalogue number, sets
up one satellite from the message (sgp4.omm) and one from the two lines, and prints one line:
    NAME NUMBER METHOD KM_AT_EPOCH KM_A_WEEK_LATER
the distances between the two satellites' positions; METHOD is "n" near earth, "d" deep space.
"""
import sys

from sgp4 import omm
from sgp4.api import WGS72, Satrec

WEEK_DAYS = 7.0

with open(sys.argv[1], newline="") as f:
    messages = {int(fields["NORAD_CAT_ID"]): fields for fields in omm.parse_csv(f)}
with open(sys.argv[2], "rb") as f:
    lines = f.read().decode("ascii").split("\r\n")

for i in range(0, len(lines) - 3, 4):
    name, line_1, line_2 = lines[i], lines[i + 1], lines[i + 2]
    from_lines = Satrec.twoline2rv(line_1, line_2, WGS72)
    from_message = Satrec()
    omm.initialize(from_message, messages[from_lines.satnum])
    distances = []
    for days in (0.0, WEEK_DAYS):
        jd, fr = from_message.jdsatepoch, from_message.jdsatepochF + days
        e1, r1, _ = from_message.sgp4(jd, fr)
        e2, r2, _ = from_lines.sgp4(jd, fr)
        if e1 or e2:
            sys.exit(f"{name}: propagation error {e1} {e2}")
        distances.append(sum((a - b) ** 2 for a, b in zip(r1, r2)) ** 0.5)
    print(name, from_lines.satnum, from_lines.method, f"{distances[0]:.6f}", f"{distances[1]:.6f}")
