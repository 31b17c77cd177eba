/*
 * Maps sky directions into a rotator's limited travel, where one direction may have several
 * azimuths a full turn apart, or none. plan_pass unwraps the whole pass into continuous azimuths
 * and looks for a shift of whole turns that fits, plain or flipped. rotator_position then places
 * single directions under that plan, staying near the previous azimuth it is given. Nothing is
 * kept between calls, so the caller must carry the plan and the last position.
 */
#include "station/pointing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FULL_TURN_DEG = 360.0;
constexpr double HALF_TURN_DEG = 180.0;
constexpr double RIGHT_ANGLE_DEG = 90.0;
constexpr double RAD_PER_DEG = 3.14159265358979323846 / 180.0;
// A rotator counts as one that flips over when its elevation reaches the opposite horizon.
constexpr double FLIP_ELEVATION_DEG = 179.99;

// The azimuth turned into [0, 360).
double normal_azimuth(double azimuth_deg)
{
    const double turned = std::fmod(azimuth_deg, FULL_TURN_DEG);
    return turned < 0.0 ? turned + FULL_TURN_DEG : turned;
}

// The same direction as azimuth_deg (a whole number of turns away) within [low, high] nearest
// to near_deg; nothing when no turn of it lies there.
std::optional<double> turn_within(double azimuth_deg, double low, double high, double near_deg)
{
    // The lowest turn not below low. Azimuth 350 in -180..180 gives ceil(-530 / 360) = -1 turn, so
    // -10.
    const double first = normal_azimuth(azimuth_deg)
        + FULL_TURN_DEG * std::ceil((low - normal_azimuth(azimuth_deg)) / FULL_TURN_DEG);
    std::optional<double> best;
    // In 0..450, azimuth 20 has the candidates 20 and 380, and near 400 the second wins. A tie
    // keeps the lower one. In a travel of 0..180, azimuth 200 has no candidate.
    for (double candidate = first; candidate <= high; candidate += FULL_TURN_DEG)
        if (!best || std::fabs(candidate - near_deg) < std::fabs(*best - near_deg))
            best = candidate;
    return best;
}

// Azimuth 30, elevation 20 becomes 210, 160: the same point, reached over the zenith. The azimuth
// may exceed 360; unwrapped_azimuths and turn_within normalise it.
SkyDirection flipped(SkyDirection direction)
{
    return { direction.azimuth_deg + HALF_TURN_DEG, HALF_TURN_DEG - direction.elevation_deg };
}

// The pass's azimuths made continuous (no jump of a turn between neighbours), starting in [0, 360).
std::vector<double> unwrapped_azimuths(const std::vector<SkyDirection>& pass, bool flip)
{
    std::vector<double> azimuths;
    for (const SkyDirection& direction : pass) {
        const double azimuth = normal_azimuth((flip ? flipped(direction) : direction).azimuth_deg);
        if (azimuths.empty()) {
            azimuths.push_back(azimuth);
            continue;
        }
        // The shorter way round is taken as the real movement. From 350 to 10 the raw step is
        // -340, corrected to 20, so the list continues with 370.
        double step = azimuth - normal_azimuth(azimuths.back());
        if (step > HALF_TURN_DEG)
            step -= FULL_TURN_DEG;
        else if (step < -HALF_TURN_DEG)
            step += FULL_TURN_DEG;
        azimuths.push_back(azimuths.back() + step);
    }
    return azimuths;
}

// The start of the pass shifted by whole turns so that all of it lies in the travel, the one
// nearest last_azimuth_deg; nothing when no shift fits.
std::optional<double> fitting_start(
    const std::vector<double>& azimuths, const RotatorRange& range, double last_azimuth_deg)
{
    if (azimuths.empty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(azimuths.begin(), azimuths.end());
    std::optional<double> best;
    // The fewest turns that lift the lowest azimuth to the lower limit; the loop then adds turns
    // until the highest passes the upper one. A pass running 350..390 does not fit 0..360, but
    // fits -180..180 one turn down, starting at -10.
    const double first_turns = std::ceil((range.min_azimuth_deg - *low) / FULL_TURN_DEG);
    for (double turns = first_turns; *high + turns * FULL_TURN_DEG <= range.max_azimuth_deg;
         turns += 1.0) {
        const double start = azimuths.front() + turns * FULL_TURN_DEG;
        if (!best || std::fabs(start - last_azimuth_deg) < std::fabs(*best - last_azimuth_deg))
            best = start;
    }
    return best;
}

} // namespace

PassPlan plan_pass(
    const std::vector<SkyDirection>& pass, const RotatorRange& range, double last_azimuth_deg)
{
    // With no directions to plan for, the start stays where the rotator was last sent.
    if (pass.empty())
        return { false, last_azimuth_deg };
    if (const auto start = fitting_start(unwrapped_azimuths(pass, false), range, last_azimuth_deg))
        return { false, *start };
    // A pass from 350 through north to 10 does not fit 0..360 unflipped. Flipped it runs from 170
    // to 190, which fits.
    if (range.max_elevation_deg >= FLIP_ELEVATION_DEG) {
        if (const auto start
            = fitting_start(unwrapped_azimuths(pass, true), range, last_azimuth_deg))
            return { true, *start };
    }
    // No shift fits the whole pass, so just its first direction is placed: at its nearest turn, or
    // at a travel limit if no turn of it is reachable.
    const double first = pass.front().azimuth_deg;
    return { false,
        turn_within(first, range.min_azimuth_deg, range.max_azimuth_deg, last_azimuth_deg)
            .value_or(std::clamp(first, range.min_azimuth_deg, range.max_azimuth_deg)) };
}

RotatorPosition rotator_position(SkyDirection direction, const RotatorRange& range,
    const PassPlan& plan, std::optional<double> previous_azimuth_deg)
{
    const SkyDirection aimed = plan.flip ? flipped(direction) : direction;
    // Following the previous azimuth keeps the motion continuous in an overlap: in 0..450, after
    // 359 a direction of 1 is sent as 361, not back to 1.
    const double near = previous_azimuth_deg.value_or(plan.start_azimuth_deg);
    const double azimuth
        = turn_within(aimed.azimuth_deg, range.min_azimuth_deg, range.max_azimuth_deg, near)
              .value_or(
                  std::clamp(aimed.azimuth_deg, range.min_azimuth_deg, range.max_azimuth_deg));
    return { azimuth,
        std::clamp(aimed.elevation_deg, range.min_elevation_deg, range.max_elevation_deg) };
}

RotatorPosition park_position(SkyDirection park, const RotatorRange& range)
{
    // Passing the park azimuth as its own target keeps 400 at 400 in 0..450 instead of 40. In
    // -180..180, 270 becomes -90.
    const double azimuth
        = turn_within(
            park.azimuth_deg, range.min_azimuth_deg, range.max_azimuth_deg, park.azimuth_deg)
              .value_or(std::clamp(park.azimuth_deg, range.min_azimuth_deg, range.max_azimuth_deg));
    return { azimuth,
        std::clamp(park.elevation_deg, range.min_elevation_deg, range.max_elevation_deg) };
}

SkyDirection direction_of(RotatorPosition position)
{
    // Undoes flipped: position 210, 160 gives 30, 20. Exactly 90 is left alone.
    if (position.elevation_deg > RIGHT_ANGLE_DEG)
        return { normal_azimuth(position.azimuth_deg + HALF_TURN_DEG),
            HALF_TURN_DEG - position.elevation_deg };
    return { normal_azimuth(position.azimuth_deg), position.elevation_deg };
}

double angle_between_deg(SkyDirection a, SkyDirection b)
{
    const double el_a = a.elevation_deg * RAD_PER_DEG;
    const double el_b = b.elevation_deg * RAD_PER_DEG;
    // The difference needs no wrapping because the cosine repeats each turn: 359 and 1 on the
    // horizon come out 2 degrees apart.
    const double d_az = (a.azimuth_deg - b.azimuth_deg) * RAD_PER_DEG;
    const double cosine
        = std::sin(el_a) * std::sin(el_b) + std::cos(el_a) * std::cos(el_b) * std::cos(d_az);
    // Rounding can push the cosine of equal directions just past 1, where acos would return NaN.
    return std::acos(std::clamp(cosine, -1.0, 1.0)) / RAD_PER_DEG;
}
