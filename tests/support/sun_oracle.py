# Test oracle: Debian's python3-ephem run on instants and positions. Each line of standard input
# is one request, fields separated by "|", the instant first in seconds since 1970 (UTC):
#   sun|T                      -> the apparent geocentric right ascension and declination, degrees
#   shadow|T|X|Y|Z             -> 1 when the Earth-fixed point (km) is sunlit, else 0, by the
#                                 cylindrical shadow of radius 6378.16 km along ephem's Sun, turned
#                                 to the Earth-fixed frame with ephem's sidereal time
#   sunalt|T|LAT|LON|HEIGHT_M  -> the Sun's elevation at the place without refraction, degrees
# Each line of standard output answers one request, in order.
import math
import sys

import ephem

DUBLIN_JD = 2415020.0
UNIX_JD = 2440587.5
SHADOW_RADIUS_KM = 6378.16


def date_of(time_s):
    return ephem.Date(float(time_s) / 86400.0 + UNIX_JD - DUBLIN_JD)


def sun_earth_fixed(date):
    sun = ephem.Sun()
    sun.compute(date)
    greenwich = ephem.Observer()
    greenwich.lat, greenwich.lon, greenwich.date = "0", "0", date
    hour_angle = float(greenwich.sidereal_time()) - float(sun.g_ra)
    dec = float(sun.g_dec)
    # The Sun's direction with x towards Greenwich and z to the pole: longitude = -hour angle.
    return (math.cos(dec) * math.cos(hour_angle), -math.cos(dec) * math.sin(hour_angle),
            math.sin(dec))


answers = []
for request in sys.stdin.read().splitlines():
    fields = request.split("|")
    kind, date = fields[0], date_of(fields[1])
    if kind == "sun":
        sun = ephem.Sun()
        sun.compute(date)
        answers.append("%.12f %.12f" % (math.degrees(sun.g_ra), math.degrees(sun.g_dec)))
    elif kind == "shadow":
        p = [float(v) for v in fields[2:5]]
        u = sun_earth_fixed(date)
        along = sum(a * b for a, b in zip(p, u))
        across = math.sqrt(sum((a - along * b) ** 2 for a, b in zip(p, u)))
        answers.append("1" if along >= 0.0 or across > SHADOW_RADIUS_KM else "0")
    elif kind == "sunalt":
        place = ephem.Observer()
        place.lat, place.lon = str(fields[2]), str(fields[3])
        place.elevation = float(fields[4])
        place.pressure = 0.0
        place.date = date
        sun = ephem.Sun()
        sun.compute(place)
        answers.append("%.12f" % math.degrees(sun.alt))
    else:
        answers.append("unknown request " + kind)
# All of standard input is read before anything is written, so that neither side of the pipes
# waits on the other.
sys.stdout.write("".join(a + "\n" for a in answers))
