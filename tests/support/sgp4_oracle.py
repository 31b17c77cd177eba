# Test oracle: Debian's python3-sgp4 run on element sets. Each line of standard input holds
# "LINE1|LINE2|MINUTES"; each line of standard output the error code and the TEME position (km)
# and velocity (km/s) at those minutes after the set's epoch, WGS-72, improved mode.
import sys

from sgp4.api import WGS72, Satrec

for request in sys.stdin:
    line_1, line_2, minutes = request.rstrip("\n").split("|")
    satellite = Satrec.twoline2rv(line_1, line_2, WGS72)
    error, position, velocity = satellite.sgp4_tsince(float(minutes))
    print(error, *("%.17g" % v for v in (*position, *velocity)))
