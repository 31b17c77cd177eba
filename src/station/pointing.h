#pragma once
// Where the rotator is sent: the satellite's direction in the rotator's own travel, chosen once
// per pass so that the antenna does not turn round its stop in the middle of one, and whether
// it has moved far enough from the last position sent to be sent again.

#include "station/hamlib_protocol.h"

#include <optional>
#include <vector>

// A direction in the sky, degrees: azimuth from north through east, elevation above the horizon.
struct SkyDirection {
    double azimuth_deg = 0.0;
    double elevation_deg = 0.0;
};

// A position in the rotator's travel, degrees, as sent ("P AZ EL"): an azimuth may lie outside
// 0..360 (an overlap, or a -180..180 rotator), an elevation above 90 (flipped over).
struct RotatorPosition {
    double azimuth_deg = 0.0;
    double elevation_deg = 0.0;
};

// The choices made for a whole pass.
struct PassPlan {
    bool flip = false; // elevation 180 - el and azimuth + 180 throughout
    // Where the pass starts in the rotator's travel; later positions follow on from it.
    double start_azimuth_deg = 0.0;
};

// The plan for a pass whose directions (from now to its end, in time order) are given, from the
// rotator last sent to last_azimuth_deg: without a flip when the whole pass fits the travel
// without passing a stop, else flipped when the rotator reaches 180 degrees of elevation and the
// flipped pass fits, else without a flip (the rotator then turns back through its travel where
// the pass crosses its stop). Of the starts that fit, the one nearest last_azimuth_deg.
PassPlan plan_pass(
    const std::vector<SkyDirection>& pass, const RotatorRange& range, double last_azimuth_deg);

// The position for the direction under the plan: the azimuth within the travel nearest the
// previous position's (the plan's start for the first), the elevation clamped to the travel.
RotatorPosition rotator_position(SkyDirection direction, const RotatorRange& range,
    const PassPlan& plan, std::optional<double> previous_azimuth_deg);

// The park position in the travel: the azimuth as given when it lies in the travel, else the
// same direction nearest to it; both clamped to the travel.
RotatorPosition park_position(SkyDirection park, const RotatorRange& range);

// The direction in the sky a rotator position points to (a flipped one unflipped).
SkyDirection direction_of(RotatorPosition position);

// The angle between two directions, degrees, 0 to 180.
double angle_between_deg(SkyDirection a, SkyDirection b);
