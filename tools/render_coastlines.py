#!/usr/bin/python3
"""Render a coastline data file (MWDB3.ALL, MWDB5.CCI) into a PNG.

Usage:
    /usr/bin/python3 tools/render_coastlines.py FILE OUT.png
        [--bounds SOUTH NORTH WEST EAST] [--size WIDTH HEIGHT] [--zoom N]

Defaults: the world (-90 90 -180 180) at 464 x 329 pixels, plate carree,
north up. Each polyline is drawn as it is stored, in its category's colour
(0 black, 1 white, 2 green, 3 yellow, 4 red, 5 white, 6 blue, 7 light blue)
on black, clipped per pixel at the picture's edges, so a step that wraps
round the date line shows as a line across the picture. --zoom N scales the
finished picture up N times for viewing.

Also prints what it found: records, polylines per category, the longest
step, steps wider than 180 deg of longitude and values out of range.
Standard library only.
"""

import argparse
import struct
import sys
import zlib

RECORD = struct.Struct("<hhh")
MAX_CONTINUE_CODE = 7

# EGA colours of the categories' palette indices 0, 15, 2, 14, 4, 15, 1, 9.
CATEGORY_RGB = [
    (0, 0, 0),
    (255, 255, 255),
    (0, 170, 0),
    (255, 255, 85),
    (170, 0, 0),
    (255, 255, 255),
    (0, 0, 170),
    (85, 85, 255),
]
UNKNOWN_CATEGORY_RGB = (255, 0, 255)


def read_polylines(path):
    """Returns [(category, [(lat_min, lon_min), ...])] and a list of problems."""
    data = open(path, "rb").read()
    polylines = []
    problems = []
    usable = len(data) - len(data) % RECORD.size
    if usable != len(data):
        problems.append("%d trailing bytes" % (len(data) - usable))
    for index, (code, lat, lon) in enumerate(RECORD.iter_unpack(data[:usable])):
        if not (-5400 <= lat <= 5400 and -10800 <= lon <= 10800):
            problems.append("record %d out of range: %d %d" % (index, lat, lon))
        if code > MAX_CONTINUE_CODE or not polylines:
            polylines.append((code // 1000, [(lat, lon)]))
        else:
            polylines[-1][1].append((lat, lon))
    return polylines, problems


def report(polylines, problems):
    counts = {}
    longest = 0
    wraps = 0
    singles = 0
    for category, pts in polylines:
        n, r = counts.get(category, (0, 0))
        counts[category] = (n + 1, r + len(pts))
        if len(pts) < 2:
            singles += 1
        for (lat1, lon1), (lat2, lon2) in zip(pts, pts[1:]):
            if abs(lon2 - lon1) > 180 * 60:
                wraps += 1
            else:
                longest = max(longest, abs(lat2 - lat1), abs(lon2 - lon1))
    total = sum(r for _, r in counts.values())
    print("records: %d, polylines: %d" % (total, len(polylines)))
    for category in sorted(counts):
        print("  category %d: %d polylines, %d records" % (category, *counts[category]))
    print("longest step: %d minutes; steps wrapping round the date line: %d; "
          "one-point polylines: %d" % (longest, wraps, singles))
    for p in problems[:20]:
        print("problem:", p)


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rows = [bytearray(3 * width) for _ in range(height)]

    def put(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][3 * x:3 * x + 3] = bytes(rgb)

    def line(self, x0, y0, x1, y1, rgb):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, rgb)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def scaled(self, factor):
        big = Picture(self.width * factor, self.height * factor)
        for y, row in enumerate(self.rows):
            wide = bytearray()
            for x in range(self.width):
                wide += row[3 * x:3 * x + 3] * factor
            for k in range(factor):
                big.rows[y * factor + k] = bytearray(wide)
        return big

    def write_png(self, path):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        raw = b"".join(b"\x00" + bytes(row) for row in self.rows)
        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9))
               + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


def render(polylines, bounds, width, height):
    south, north, west, east = bounds
    px_per_min_lon = width / ((east - west) * 60)
    px_per_min_lat = height / ((north - south) * 60)
    picture = Picture(width, height)

    def project(lat, lon):
        return (int((lon - west * 60) * px_per_min_lon),
                int(height - (lat - south * 60) * px_per_min_lat))

    for category, pts in polylines:
        rgb = CATEGORY_RGB[category] if 0 <= category < len(CATEGORY_RGB) else UNKNOWN_CATEGORY_RGB
        prev = project(*pts[0])
        picture.put(*prev, rgb)
        for lat, lon in pts[1:]:
            cur = project(lat, lon)
            # Skip segments far outside so huge off-picture lines cost nothing.
            if (max(prev[0], cur[0]) >= 0 and min(prev[0], cur[0]) < width
                    and max(prev[1], cur[1]) >= 0 and min(prev[1], cur[1]) < height):
                picture.line(*prev, *cur, rgb)
            prev = cur
    return picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("out")
    parser.add_argument("--bounds", nargs=4, type=float, default=[-90, 90, -180, 180],
                        metavar=("SOUTH", "NORTH", "WEST", "EAST"))
    parser.add_argument("--size", nargs=2, type=int, default=[464, 329],
                        metavar=("WIDTH", "HEIGHT"))
    parser.add_argument("--zoom", type=int, default=1)
    args = parser.parse_args()
    south, north, west, east = args.bounds
    if not (south < north and west < east):
        sys.exit("bounds must have SOUTH < NORTH and WEST < EAST, got %s" % args.bounds)
    polylines, problems = read_polylines(args.file)
    report(polylines, problems)
    picture = render(polylines, args.bounds, *args.size)
    if args.zoom > 1:
        picture = picture.scaled(args.zoom)
    picture.write_png(args.out)


if __name__ == "__main__":
    main()
