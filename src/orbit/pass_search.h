#pragma once
// The passes of a satellite over the ground station: the runs of whole seconds in which the
// model's elevation lies above a threshold, found to the second.
//
// The model's clock counts whole seconds, so a pass is a run of consecutive seconds: its AOS is
// the first second with the elevation above the threshold, its LOS the last, its maximum the
// second of highest elevation (the first of equals). The search steps the model at most
// MAX_PASS_STEP_S apart, closer where the elevation could reach the threshold sooner (a bound
// on how fast the line of sight can turn, from the range and the fastest the satellite moves),
// never closer than MIN_PASS_STEP_S; a change of side between two samples is bisected to the
// second, and the maximum is found by reading every second around each highest sample. The
// results equal those of reading every second of the span as long as passes, and the gaps
// between them, last at least MIN_PASS_STEP_S, and the elevation has no two peaks within a
// minute.

#include "orbit/element_set.h"
#include "orbit/propagation.h"

#include <cstdint>
#include <vector>

inline constexpr std::int64_t MAX_PASS_STEP_S = 30;
inline constexpr std::int64_t MIN_PASS_STEP_S = 5;

// One second of a pass and the model's look angles from the station at it.
struct PassPoint {
    std::int64_t time_s = 0; // seconds since 1970-01-01 00:00:00 GMT
    LookAngles angles;
};

struct Pass {
    PassPoint aos; // the first second above the threshold, or the span's start
    PassPoint max; // the second of highest elevation, the first of equals
    PassPoint los; // the last second above the threshold, or the span's end
    bool from_start = false; // already above the threshold at the span's start
    bool to_end = false; // still above the threshold at the span's end
};

// The seconds start_s to end_s, both included, and the elevation a pass lies above.
struct PassSpan {
    std::int64_t start_s = 0;
    std::int64_t end_s = 0;
    double min_elevation_deg = 0.0;
};

struct PassSearch {
    std::int16_t status = PROPAGATION_DONE; // PROPAGATION_REFUSED: no passes are given
    std::vector<Pass> passes; // in time order
    // A refusal: the first second the model refused, and why.
    std::int64_t refused_at_s = 0;
    Refusal refusal = Refusal::NONE;
    Sgp4Refusal sgp4_refusal = Sgp4Refusal::NONE;
};

// Every pass of the elements (whose terms are given) over the station within the span, in time
// order. Refused as a whole, with no passes, when the model refuses any second it reads.
PassSearch find_passes(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, const PassSpan& span);

// The propagation with look angles from the station at a whole second, as the tracking screen
// computes it for the selected satellite at that instant.
Propagation propagate_at(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, std::int64_t time_s);

// What bounds how fast the elevation can change: the fastest the satellite can move against
// the station, the nearest it can come, and how far two readings of the model may stray from a
// smooth curve.
struct ElevationRateBound {
    double speed_km_s = 0.0; // Earth-fixed, including the drift of node and perigee
    double nearest_range_km = 0.0; // perigee radius less the station's, at least 1 km
    double scatter_deg = 0.0; // Kepler's tolerance and the rounded full circle, both ways
};
ElevationRateBound elevation_rate_bound(const OrbitTerms& terms, const StationTerms& station);

// Seconds after a reading with these look angles during which the elevation cannot reach the
// threshold, from either side (0 when it might at once).
double seconds_clear_of_threshold(
    const ElevationRateBound& bound, const LookAngles& now, double threshold_deg);

// Whether a pass can be seen. VISIBLE: some second of it has the satellite sunlit while the Sun
// stands at or below the twilight elevation at the station. DAYLIGHT: otherwise, when the Sun
// stands above the twilight elevation at every second of it. ECLIPSED: the rest.
enum class Visibility : std::int8_t { VISIBLE, DAYLIGHT, ECLIPSED };
inline constexpr double DEFAULT_TWILIGHT_DEG = -6.0; // civil twilight's end
// The satellite's light and the station's sky are read this far apart through a pass and every
// change between two readings is bisected to the second; a sunlit or dark stretch shorter than
// this between two readings of the other state could go unseen.
inline constexpr std::int64_t PASS_LIGHT_STEP_S = 10;

struct PassLight {
    // The seconds from AOS to LOS in sunlight, each second from its start to the next: all of
    // the pass's duration when it is sunlit throughout.
    std::int64_t sunlit_s = 0;
    Visibility visibility = Visibility::ECLIPSED;
};

// The light of every second of the pass, AOS and LOS included, by the cylindrical shadow and the Sun's elevation at
// the station. A second the model refuses counts as in shadow.
PassLight pass_light(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, const Pass& pass, double twilight_deg);

// "visible", "daylight" or "eclipsed".
const char* visibility_text(Visibility visibility);
