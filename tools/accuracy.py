#!/usr/bin/python3
"""Compare Tarvik's orbit model with SGP4 for the sample satellites; write docs/accuracy.md.

Usage:
    /usr/bin/python3 tools/accuracy.py [--tarvik build/tarvik] [--data data]
        [--out docs/accuracy.md]

For every satellite of the element file and the instants 0 h, 1 h, 6 h, 1 day, 3 days and
7 days after its epoch, runs `tarvik --positions --clock T` on the element and station files
(in a temporary working directory) and propagates the same two-line set with SGP4 (Debian's
python3-sgp4). Writes two tables of differences in km: the distance between the two
sub-satellite points along the ground, and the range from the station (model minus SGP4).

SGP4's position (TEME frame) is turned Earth-fixed with the IAU 1982 Greenwich mean sidereal
time, polar motion neglected; the sub-satellite point is geocentric, as the model's is. The
station is placed on the WGS 84 ellipsoid. Needs: python3-sgp4 and a built tarvik.
"""

import argparse
import csv
import datetime
import io
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from sgp4.api import Satrec, jday
from sgp4.propagation import gstime

OFFSETS_S = [
    ("0 h", 0),
    ("1 h", 3600),
    ("6 h", 6 * 3600),
    ("1 d", 86400),
    ("3 d", 3 * 86400),
    ("7 d", 7 * 86400),
]
MEAN_EARTH_RADIUS_KM = 6371.0
WGS84_A_KM = 6378.137
WGS84_F = 1.0 / 298.257223563
UNIX_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def read_element_file(path):
    """The (name, line 1, line 2) of each four-line record of an element file."""
    lines = pathlib.Path(path).read_bytes().decode("latin-1").splitlines()
    sets = []
    for i in range(0, len(lines) - 2, 4):
        sets.append((lines[i][:11], lines[i + 1], lines[i + 2]))
    return sets[:16]


def read_station(path):
    """Latitude, longitude (degrees) and elevation (m) from a station file."""
    items = pathlib.Path(path).read_bytes().decode("latin-1").splitlines()[1:]
    values = " ".join(items).split()
    return float(values[0]), float(values[1]), float(values[2])


def epoch_unix_s(line_1):
    """The set's epoch in whole seconds since 1970 (two-digit year rule 57..99 / 00..56)."""
    two_digits = int(line_1[18:20])
    year = 1900 + two_digits if two_digits >= 57 else 2000 + two_digits
    day = float(line_1[20:32])
    start = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
    return round((start - UNIX_EPOCH).total_seconds() + (day - 1.0) * 86400.0)


def iso_utc(unix_s):
    return (UNIX_EPOCH + datetime.timedelta(seconds=unix_s)).strftime("%Y-%m-%dT%H:%M:%SZ")


def model_rows(tarvik, work_dir, unix_s, model):
    """The positions table's rows at one instant, by satellite number."""
    run = subprocess.run(
        [tarvik, "--positions", "--clock", iso_utc(unix_s), "--model", model],
        cwd=work_dir, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"accuracy: tarvik --positions failed ({run.returncode}): {run.stderr}")
    return {int(row["number"]): row for row in csv.DictReader(io.StringIO(run.stdout))}


def station_ecef_km(latitude_deg, longitude_deg, elevation_m):
    phi = math.radians(latitude_deg)
    lam = math.radians(longitude_deg)
    h = elevation_m / 1000.0
    e2 = WGS84_F * (2.0 - WGS84_F)
    n = WGS84_A_KM / math.sqrt(1.0 - e2 * math.sin(phi) ** 2)
    return ((n + h) * math.cos(phi) * math.cos(lam),
            (n + h) * math.cos(phi) * math.sin(lam),
            (n * (1.0 - e2) + h) * math.sin(phi))


def sgp4_ecef_km(satellite, unix_s):
    moment = UNIX_EPOCH + datetime.timedelta(seconds=unix_s)
    jd, fraction = jday(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                        moment.second)
    error, r, _ = satellite.sgp4(jd, fraction)
    if error != 0:
        return None
    g = gstime(jd + fraction)
    return (math.cos(g) * r[0] + math.sin(g) * r[1],
            -math.sin(g) * r[0] + math.cos(g) * r[1],
            r[2])


def ground_distance_km(lat_1, lon_1, lat_2, lon_2):
    p1, p2 = math.radians(lat_1), math.radians(lat_2)
    dp, dl = p2 - p1, math.radians(lon_2 - lon_1)
    h = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2.0 * MEAN_EARTH_RADIUS_KM * math.asin(min(1.0, math.sqrt(h)))


def compare(tarvik, data_dir, model):
    """For each satellite: its name and, per offset, (ground distance, range difference)."""
    sets = read_element_file(os.path.join(data_dir, "tarv.dat"))
    station = station_ecef_km(*read_station(os.path.join(data_dir, "nest.dat")))
    results = []
    with tempfile.TemporaryDirectory() as work_dir:
        for name in ("tarv.dat", "nest.dat"):
            shutil.copy(os.path.join(data_dir, name), work_dir)
        for number, (name, line_1, line_2) in enumerate(sets, start=1):
            satellite = Satrec.twoline2rv(line_1, line_2)
            epoch = epoch_unix_s(line_1)
            cells = []
            for _, offset in OFFSETS_S:
                row = model_rows(tarvik, work_dir, epoch + offset, model)[number]
                reference = sgp4_ecef_km(satellite, epoch + offset)
                if row["status"] != "0" or reference is None:
                    cells.append(None)
                    continue
                x, y, z = reference
                lat = math.degrees(math.atan2(z, math.hypot(x, y)))
                lon = math.degrees(math.atan2(y, x))
                ground = ground_distance_km(float(row["latitude_deg"]),
                                            float(row["longitude_deg"]), lat, lon)
                sgp4_range = math.dist(reference, station)
                cells.append((ground, float(row["range_km"]) - sgp4_range))
            results.append((name, cells))
    return results


def table(results, index, title, digits=1):
    heads = " | ".join(label for label, _ in OFFSETS_S)
    lines = [f"### {title}", "", f"| Satellite | {heads} |",
             "|---|" + "---:|" * len(OFFSETS_S)]
    for name, cells in results:
        values = ["—" if c is None else f"{c[index]:.{digits}f}" for c in cells]
        lines.append(f"| {name} | " + " | ".join(values) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--tarvik", default=str(root / "build" / "tarvik"))
    parser.add_argument("--data", default=str(root / "data"))
    parser.add_argument("--out", default=str(root / "docs" / "accuracy.md"))
    args = parser.parse_args()
    results = compare(os.path.abspath(args.tarvik), args.data, "kepler")
    sgp4_results = compare(os.path.abspath(args.tarvik), args.data, "sgp4")
    text = "\n".join([
        "# How far the orbit model is from SGP4",
        "",
        "Tarvik computes positions with a Keplerian ellipse whose node and perigee drift at the",
        "secular rates of the Earth's oblateness; there is no drag and no periodic term. These",
        "tables compare it with SGP4, the model the two-line element sets are made for, for the",
        "sample satellites of `data/tarv.dat` seen from the sample station `data/nest.dat`, at",
        "the given time after each set's epoch. They tell how far to trust the model; they do",
        "not change it. Made by `tools/accuracy.py` (SGP4 from Debian's python3-sgp4, its",
        "position made Earth-fixed with the IAU 1982 sidereal time, station on WGS 84).",
        "",
        table(results, 0, "Distance between the two sub-satellite points, km"),
        "",
        table(results, 1, "Range from the station, model minus SGP4, km"),
        "",
        "## With `--model sgp4`",
        "",
        "With `--model sgp4` the program's position is SGP4's own (it reproduces the published",
        "verification vectors within 2e-7 km): that column is the reference itself. What is left",
        "below is the Earth-fixed frame the program has always used (its own sidereal time and",
        "station ellipsoid) against the IAU 1982 sidereal time and WGS 84 of this comparison.",
        "",
        table(sgp4_results, 0, "Distance between the two sub-satellite points, km", 3),
        "",
        table(sgp4_results, 1, "Range from the station, program minus SGP4, km", 3),
        "",
    ])
    pathlib.Path(args.out).parent.mkdir(parents=True, exist_ok=True)
    pathlib.Path(args.out).write_text(text, encoding="utf-8")
    print(f"accuracy: wrote {args.out}")


if __name__ == "__main__":
    main()
