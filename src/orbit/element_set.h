#pragma once
// One satellite's elements exactly as converted from the element file.

#include <cstdint>
#include <string>

struct ElementSet {
    std::string name; // at most 11 characters
    std::int16_t epoch_year = 0; // last two digits of the epoch year, as written
    double epoch_day = 0.0; // day of the year with fraction; 1.0 is 0h UT on 1 January
    double inclination = 0.0; // degrees
    double raan = 0.0; // right ascension of the ascending node at epoch, degrees
    double eccentricity = 0.0; // dimensionless
    double arg_perigee = 0.0; // degrees
    double mean_anomaly = 0.0; // degrees
    double mean_motion = 0.0; // revolutions per day
    std::int32_t revolution = 0; // revolution number at epoch
    double frequency = 0.0; // as written; shown with two decimals
    double bstar = 0.0; // SGP4's drag term, per Earth radius; read only by SGP4
    // The catalogue number as line 1 writes it (digits, or the Alpha-5 form), without blanks;
    // shown only.
    std::string catalogue;
};
