#pragma once
// Element files and station files written by hand for the tests: a record's two
// element lines laid out column by column from the values, and a station file's five lines;
// and what the program reads back from them.

#include "orbit/element_file.h"
#include "orbit/propagation.h"
#include "platform/input/clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct HandMadeSet {
    std::string name;
    int epoch_year = 23; // two digits
    double epoch_day = 318.5;
    double inclination = 51.6; // degrees
    double raan = 100.0;
    double eccentricity = 0.001;
    double arg_perigee = 90.0;
    double mean_anomaly = 0.0;
    double mean_motion = 14.4; // revolutions per day
    int revolution = 1000;
    const char* frequency = "145.80";
};

// The set's four lines as the element file holds them, CR LF after each.
inline std::string element_record(const HandMadeSet& s)
{
    char line_1[80];
    char line_2[80];
    // Epoch year in columns 19-20, epoch day in 21-32.
    std::snprintf(line_1, sizeof line_1,
        "1 99001U 23001A   %02d%012.8f  .00000000  00000-0  00000-0 0  9990", s.epoch_year,
        s.epoch_day);
    // Inclination 9-16, node 18-25, eccentricity 27-33 (no decimal point), perigee 35-42,
    // mean anomaly 44-51, mean motion 53-63, revolution 64-68.
    std::snprintf(line_2, sizeof line_2, "2 99001 %8.4f %8.4f %07ld %8.4f %8.4f %11.8f%5d0",
        s.inclination, s.raan, static_cast<long>(s.eccentricity * 1e7 + 0.5), s.arg_perigee,
        s.mean_anomaly, s.mean_motion, s.revolution);
    return s.name + "\r\n" + line_1 + "\r\n" + line_2 + "\r\n" + s.frequency + "\r\n";
}

struct HandMadeStation {
    std::string name = "Test Station";
    std::string latitude = "37.9462"; // as written in the file
    std::string longitude = "-75.4614";
    std::string elevation = "12";
    std::string tz_setting = "TZ=EST5EDT";
};

inline std::string station_file(const HandMadeStation& s)
{
    return s.name + "\r\n" + s.latitude + "\r\n" + s.longitude + "\r\n" + s.elevation + "\r\n"
        + s.tz_setting + "\r\n";
}

// The element set exactly as the program reads it from the file.
inline ElementSet loaded_set(const HandMadeSet& set)
{
    const std::vector<ElementSet> sets = parse_element_file(element_record(set));
    return sets.empty() ? ElementSet {} : sets.front();
}

// The station's position as the program reads it (strtod, kept in single precision).
inline GroundStation loaded_station(const HandMadeStation& s)
{
    GroundStation station;
    station.latitude = static_cast<float>(std::strtod(s.latitude.c_str(), nullptr));
    station.longitude = static_cast<float>(std::strtod(s.longitude.c_str(), nullptr));
    station.elevation = static_cast<float>(std::strtod(s.elevation.c_str(), nullptr));
    return station;
}

// A near-circular low orbit of 100 minutes, inclined 51.6 degrees, with its epoch at noon GMT
// on 14 November 2023.
inline HandMadeSet low_orbit_set()
{
    HandMadeSet set;
    set.name = "LOW";
    return set;
}

// A Molniya orbit of the same epoch: twelve hours, eccentricity 0.74, apogee in the north.
inline HandMadeSet molniya_set()
{
    HandMadeSet set;
    set.name = "MOLNIYA";
    set.inclination = 63.4;
    set.eccentricity = 0.74;
    set.arg_perigee = 270.0;
    set.mean_motion = 2.00563;
    return set;
}

inline HandMadeSet geostationary_set()
{
    HandMadeSet set;
    set.name = "GEO";
    set.inclination = 0.02;
    set.eccentricity = 0.0001;
    set.mean_motion = 1.00273791;
    return set;
}

enum class Sky { IN_VIEW, FAR_SIDE };

// A station on GMT 30 degrees north of a satellite's sub-satellite point at the instant, so
// that a geostationary one stands high in its sky, or on the other side of the Earth.
inline HandMadeStation station_for(const HandMadeSet& set, std::int64_t at_s, Sky sky)
{
    const Propagation at = propagate(loaded_set(set), platform::gmtime(at_s), nullptr);
    double lon = at.angles.longitude;
    if (sky == Sky::FAR_SIDE)
        lon += lon > 0.0 ? -180.0 : 180.0;
    char longitude[32];
    std::snprintf(longitude, sizeof longitude, "%.4f", lon);
    HandMadeStation station;
    station.latitude = "30.0";
    station.longitude = longitude;
    station.tz_setting = "TZ=UTC0";
    return station;
}
