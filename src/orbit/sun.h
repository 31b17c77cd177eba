#pragma once
// The Sun as the station and the satellites see it: its direction from the Astronomical
// Almanac's low-precision solar theory (about 0.01 degrees from 1950 to 2050), whether a
// satellite is sunlit or in the Earth's cylindrical shadow, and the Sun's elevation at the
// station. Pure functions of the instant and the positions.

#include "orbit/propagation.h"
#include "orbit/sgp4.h"

#include <cstdint>

inline constexpr double ASTRONOMICAL_UNIT_KM = 149597870.7;
// The radius of the Earth's shadow cylinder, km: the equatorial radius.
inline constexpr double SHADOW_RADIUS_KM = EARTH_RADIUS_KM;

// The Sun at an instant, geocentric, in the true equator and equinox of date.
struct SunPosition {
    double ecliptic_longitude_deg = 0.0; // [0, 360)
    double obliquity_deg = 0.0;
    double right_ascension_deg = 0.0; // [0, 360)
    double declination_deg = 0.0;
    double distance_km = 0.0;
    Vector3 unit {}; // towards the Sun, equatorial of date
};

// The Sun at time_s (seconds since 1970-01-01 00:00:00 GMT, fractions allowed).
SunPosition sun_position(double time_s);

// Greenwich mean sidereal angle in radians, [0, 2 pi), at time_s.
double greenwich_sidereal_rad(double time_s);

// The unit vector towards the Sun in the Earth-fixed frame (x to longitude 0, z to the north
// pole) at time_s, and the Sun's distance, km.
struct SunDirection {
    Vector3 unit {};
    double distance_km = 0.0;
};
SunDirection sun_direction_earth_fixed(double time_s);

// The satellite's Earth-fixed position (km) from the look angles of a propagation seen from a
// station: geocentric latitude, longitude, and altitude above the equatorial radius.
Vector3 earth_fixed_position_km(const LookAngles& angles);

// True when a point (Earth-fixed, km) lies outside the Earth's shadow: on the Sun's side of the
// plane through the Earth's centre square to the Sun, or farther than SHADOW_RADIUS_KM from the
// line through the Earth's centre towards the Sun. The shadow is a cylinder: no penumbra.
bool is_sunlit(const Vector3& position_km, const SunDirection& sun);

// The Sun's elevation above the station's horizon in degrees, [-90, 90], from the station's
// position and geodetic vertical, without refraction.
double sun_elevation_deg(const StationTerms& station, const SunDirection& sun);
