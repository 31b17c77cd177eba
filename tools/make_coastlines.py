#!/usr/bin/python3
"""Make the coastline data sets MWDB3.ALL (detailed) and MWDB5.CCI (coarse).

Usage:
    /usr/bin/python3 tools/make_coastlines.py [--out-dir data] [--only detailed|coarse]

Needs the `gmt` command with the GSHHG 2.3.7 data (Debian:
`apt-get install gmt gmt-dcw gmt-gshhg gmt-gshhg-high gmt-gshhg-low`).
Standard library only otherwise.

Output format: 6-byte records, no header. Each record is three int16
little-endian values: code, latitude and longitude in minutes of arc
(-5400..5400, -10800..10800). A code greater than 7 starts a polyline of
category code // 1000; a code of 7 or less continues it. Start codes are
category * 1000 + the source level; continuations use CONTINUE_CODE.

Steps, per data set:
  1. dump shorelines, borders and rivers with `gmt coast -Rd -M`;
  2. join the bin fragments GMT cuts features into, where end points meet;
  3. put each polyline in its category (small closed islands apart);
  4. simplify (Douglas-Peucker, tolerance in degrees of lat/lon);
  5. split at +-180 deg, round to whole minutes, densify long steps;
  6. cut long polylines into pieces, each starting with its own start code,
     so that a view entering a polyline midway soon meets a colour change;
  7. write categories in drawing order (later ones draw over earlier ones).
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

CONTINUE_CODE = 0
MINUTES_PER_DEGREE = 60
MAX_LAT_MIN = 90 * MINUTES_PER_DEGREE
MAX_LON_MIN = 180 * MINUTES_PER_DEGREE
EARTH_RADIUS_KM = 6371.0

# Categories of the file format.
CAT_COAST = 1
CAT_NATIONAL = 2
CAT_STATE = 3
CAT_SMALL_ISLAND = 4
CAT_LAKE = 5
CAT_RIVER = 6
CAT_CANAL = 7

# File order: borders over rivers and lakes, coastlines over everything.
DRAW_ORDER = [CAT_RIVER, CAT_CANAL, CAT_LAKE, CAT_STATE, CAT_NATIONAL,
              CAT_SMALL_ISLAND, CAT_COAST]

# GSHHG shoreline levels: 1 land/ocean, 2 lake, 3 island in lake, 4 pond.
LAND_LEVELS = (1, 3)
WATER_LEVELS = (2, 4)

# GMT river classes that are canals (8 major, 9 minor, 10 irrigation).
CANAL_CLASSES = (8, 9, 10)

# End points of bin fragments closer than this (degrees) are one point; GMT
# stores each bin on its own 16-bit grid, so a shared edge point may differ
# in the last digits between the two bins.
JOIN_TOLERANCE_DEG = 2e-3

# Per data set: GSHHG resolution (-D), smallest shoreline polygon kept (-A,
# km2), closed land rings below small_island_km2 become small islands, lakes
# below min_lake_km2 are dropped, GMT river classes (-I) and border kinds (-N)
# taken, Douglas-Peucker tolerance, longest step in minutes after
# densifying (119 + rounding keeps every step within 2 deg), and the most
# records in one polyline piece.
DATASETS = {
    "detailed": {
        "file": "MWDB3.ALL",
        "resolution": "h",
        "min_area_km2": 20,
        "small_island_km2": 500,
        "min_lake_km2": 100,
        "rivers": [1, 2, 8],
        "borders": [1, 2],
        "tolerance_deg": 1.0 / 60,
        "max_step_min": 119,
        "max_points": 200,
    },
    "coarse": {
        "file": "MWDB5.CCI",
        "resolution": "l",
        "min_area_km2": 1500,
        "small_island_km2": 8000,
        "min_lake_km2": 0,
        "rivers": [1, 8],
        "borders": [1, 2],
        "tolerance_deg": 3.0 / 60,
        "max_step_min": 119,
        "max_points": 200,
    },
}


def run_gmt(args):
    cmd = ["gmt", "coast", "-Rd", "-M"] + args
    print("running:", " ".join(cmd), file=sys.stderr)
    # In a scratch directory: gmt leaves a gmt.history file where it runs.
    with tempfile.TemporaryDirectory() as scratch:
        out = subprocess.run(cmd, check=True, capture_output=True, text=True, cwd=scratch)
    return out.stdout


def parse_segments(text):
    """GMT multi-segment text -> list of (kind, level, [(lon, lat), ...])."""
    segments = []
    current = None
    for line in text.splitlines():
        if line.startswith(">"):
            # "> Shore Bin # 1, Level 1"
            words = line[1:].split()
            kind = words[0]
            level = int(line.rsplit("Level", 1)[1].split()[0])
            current = (kind, level, [])
            segments.append(current)
        elif line.strip():
            lon_text, lat_text = line.split()[:2]
            current[2].append((float(lon_text), float(lat_text)))
    return [s for s in segments if len(s[2]) >= 2]


def point_key(p):
    return (round(p[0] / JOIN_TOLERANCE_DEG), round(p[1] / JOIN_TOLERANCE_DEG))


def near(p, q):
    return (abs(p[0] - q[0]) <= JOIN_TOLERANCE_DEG
            and abs(p[1] - q[1]) <= JOIN_TOLERANCE_DEG)


def join_fragments(lines):
    """Joins polylines whose end and start points coincide.

    Returns a list of (points, closed). Points at +180 and -180 never match,
    so nothing is joined across the date line.
    """
    starts = {}
    for i, pts in enumerate(lines):
        starts.setdefault(point_key(pts[0]), []).append(i)
    ends = {}
    for i, pts in enumerate(lines):
        ends.setdefault(point_key(pts[-1]), []).append(i)
    used = [False] * len(lines)

    def find(index, point, exclude):
        kx, ky = point_key(point)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for j in index.get((kx + dx, ky + dy), ()):
                    if not used[j] and j != exclude:
                        pts = lines[j]
                        candidate = pts[0] if index is starts else pts[-1]
                        if near(candidate, point):
                            return j
        return None

    result = []
    for i, first in enumerate(lines):
        if used[i]:
            continue
        used[i] = True
        chain = list(first)
        closed = near(chain[0], chain[-1])
        while not closed:
            j = find(starts, chain[-1], i)
            if j is None:
                break
            used[j] = True
            chain.extend(lines[j][1:])
            closed = near(chain[0], chain[-1])
        while not closed:
            j = find(ends, chain[0], i)
            if j is None:
                break
            used[j] = True
            chain[0:1] = lines[j]
            closed = near(chain[0], chain[-1])
        if closed:
            chain[-1] = chain[0]
        result.append((chain, closed))
    return result


def ring_area_km2(pts):
    """Area of a closed ring on the sphere (ring must not enclose a pole)."""
    total = 0.0
    n = len(pts) - 1
    for i in range(n):
        lon1, lat1 = pts[i]
        lon2, lat2 = pts[i + 1]
        total += math.radians(lon2 - lon1) * (
            2 + math.sin(math.radians(lat1)) + math.sin(math.radians(lat2)))
    return abs(total) * EARTH_RADIUS_KM ** 2 / 2


def date_line_halves_key(pts):
    """Key pairing the two halves of an island cut at the date line, or None."""
    if abs(pts[0][0]) != 180 or pts[-1][0] != pts[0][0]:
        return None
    lats = sorted((round(pts[0][1], 3), round(pts[-1][1], 3)))
    return tuple(lats)


def island_areas_km2(joined):
    """Area of each joined ring (km2); open lines count as infinitely large.

    An island cut at the date line comes as two open halves, each ending on
    the same meridian; each half closed along that meridian gives its part of
    the area, and both halves get the sum.
    """
    areas = []
    halves = {}
    for i, (pts, closed) in enumerate(joined):
        key = None if closed else date_line_halves_key(pts)
        if closed:
            areas.append(ring_area_km2(pts))
        elif key is not None:
            areas.append(ring_area_km2(pts + [pts[0]]))
            halves.setdefault(key, []).append(i)
        else:
            areas.append(math.inf)
    for members in halves.values():
        total = sum(areas[i] for i in members) if len(members) == 2 else math.inf
        for i in members:
            areas[i] = total
    return areas


def douglas_peucker(pts, tolerance):
    """Planar Douglas-Peucker in lat/lon degrees (the map is plate carree)."""
    if len(pts) <= 2:
        return list(pts)
    if pts[0] == pts[-1]:
        # A closed ring: split at the point farthest from the start.
        far = max(range(len(pts)),
                  key=lambda k: (pts[k][0] - pts[0][0]) ** 2
                  + (pts[k][1] - pts[0][1]) ** 2)
        if far == 0:
            return [pts[0]]
        a = douglas_peucker(pts[:far + 1], tolerance)
        b = douglas_peucker(pts[far:], tolerance)
        return a + b[1:]
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    tol2 = tolerance * tolerance
    while stack:
        lo, hi = stack.pop()
        ax, ay = pts[lo]
        bx, by = pts[hi]
        dx, dy = bx - ax, by - ay
        seg2 = dx * dx + dy * dy
        best, best_d2 = -1, tol2
        for k in range(lo + 1, hi):
            px, py = pts[k]
            if seg2 == 0:
                d2 = (px - ax) ** 2 + (py - ay) ** 2
            else:
                t = ((px - ax) * dx + (py - ay) * dy) / seg2
                t = min(1.0, max(0.0, t))
                d2 = (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2
            if d2 > best_d2:
                best, best_d2 = k, d2
        if best >= 0:
            keep[best] = True
            stack.append((lo, best))
            stack.append((best, hi))
    return [p for p, k in zip(pts, keep) if k]


def split_at_date_line(pts):
    """Cuts a polyline wherever a step crosses +-180 deg longitude."""
    pieces = [[pts[0]]]
    for prev, cur in zip(pts, pts[1:]):
        if abs(cur[0] - prev[0]) > 180:
            # Goes the short way round: east edge on the side of the sign.
            edge = 180.0 if prev[0] > 0 else -180.0
            unwrapped = cur[0] + (360.0 if prev[0] > 0 else -360.0)
            t = (edge - prev[0]) / (unwrapped - prev[0])
            lat = prev[1] + t * (cur[1] - prev[1])
            pieces[-1].append((edge, lat))
            pieces.append([(-edge, lat), cur])
        else:
            pieces[-1].append(cur)
    return pieces


def to_minutes(pts):
    out = []
    for lon, lat in pts:
        lat_min = max(-MAX_LAT_MIN, min(MAX_LAT_MIN, round(lat * MINUTES_PER_DEGREE)))
        lon_min = max(-MAX_LON_MIN, min(MAX_LON_MIN, round(lon * MINUTES_PER_DEGREE)))
        p = (lat_min, lon_min)
        if not out or out[-1] != p:
            out.append(p)
    return out


def densify(pts, max_step_min):
    """Inserts points so no step exceeds max_step_min + 1 minutes in lat or lon."""
    out = [pts[0]]
    for (lat1, lon1), (lat2, lon2) in zip(pts, pts[1:]):
        span = max(abs(lat2 - lat1), abs(lon2 - lon1))
        parts = max(1, math.ceil(span / max_step_min))
        for k in range(1, parts):
            out.append((round(lat1 + (lat2 - lat1) * k / parts),
                        round(lon1 + (lon2 - lon1) * k / parts)))
        out.append((lat2, lon2))
    return out


def pieces_of(pts, max_points):
    """Cuts a polyline into pieces of at most max_points sharing end points."""
    if len(pts) <= max_points:
        return [pts]
    pieces = []
    start = 0
    while start < len(pts) - 1:
        end = min(len(pts), start + max_points)
        pieces.append(pts[start:end])
        start = end - 1
    return pieces


def collect_features(cfg):
    """Returns a list of (category, level, points[(lon, lat)]) before simplifying."""
    res = "-D" + cfg["resolution"]
    features = []

    shore = parse_segments(run_gmt([res, "-A%d" % cfg["min_area_km2"], "-W"]))
    for level in sorted({s[1] for s in shore}):
        joined = join_fragments([s[2] for s in shore if s[1] == level])
        areas = island_areas_km2(joined)
        for (pts, _), area in zip(joined, areas):
            if level in WATER_LEVELS:
                if area < cfg["min_lake_km2"]:
                    continue
                category = CAT_LAKE
            elif area < cfg["small_island_km2"]:
                category = CAT_SMALL_ISLAND
            else:
                category = CAT_COAST
            features.append((category, level, pts))

    border_args = ["-N%d" % b for b in cfg["borders"]]
    borders = parse_segments(run_gmt([res] + border_args))
    for level in sorted({s[1] for s in borders}):
        category = CAT_NATIONAL if level == 1 else CAT_STATE
        for pts, _ in join_fragments([s[2] for s in borders if s[1] == level]):
            features.append((category, level, pts))

    river_args = ["-I%d" % r for r in cfg["rivers"]]
    rivers = parse_segments(run_gmt([res] + river_args))
    for level in sorted({s[1] for s in rivers}):
        category = CAT_CANAL if level in CANAL_CLASSES else CAT_RIVER
        for pts, _ in join_fragments([s[2] for s in rivers if s[1] == level]):
            features.append((category, level, pts))
    return features


def make_records(cfg):
    by_category = {c: [] for c in DRAW_ORDER}
    for category, level, pts in collect_features(cfg):
        simple = douglas_peucker(pts, cfg["tolerance_deg"])
        for part in split_at_date_line(simple):
            minutes = to_minutes(part)
            if len(minutes) < 2:
                continue
            dense = densify(minutes, cfg["max_step_min"])
            for piece in pieces_of(dense, cfg["max_points"]):
                by_category[category].append((category * 1000 + level, piece))
    records = []
    counts = {}
    for category in DRAW_ORDER:
        for code, piece in by_category[category]:
            records.append((code, piece[0][0], piece[0][1]))
            records.extend((CONTINUE_CODE, lat, lon) for lat, lon in piece[1:])
        counts[category] = (len(by_category[category]),
                            sum(len(p) for _, p in by_category[category]))
    return records, counts


def write_records(path, records):
    with open(path, "wb") as f:
        f.write(b"".join(struct.pack("<hhh", *r) for r in records))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default="data")
    parser.add_argument("--only", choices=sorted(DATASETS))
    args = parser.parse_args()
    names = [args.only] if args.only else sorted(DATASETS)
    for name in names:
        cfg = DATASETS[name]
        records, counts = make_records(cfg)
        path = os.path.join(args.out_dir, cfg["file"])
        write_records(path, records)
        print("%s: %d records, %d bytes" % (path, len(records), 6 * len(records)))
        for category in sorted(counts):
            print("  category %d: %d polylines, %d records" % (category, *counts[category]))


if __name__ == "__main__":
    main()
