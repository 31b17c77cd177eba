#include "orbit/pass_search.h"

#include "orbit/sidereal_time.h"
#include "orbit/sun.h"
#include "platform/base/calendar.h"
#include "platform/base/units.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::SECONDS_PER_DAY;
// The model's full circle falls short of 2 pi by this much; the mean anomaly and the sidereal
// angle jump by it once a revolution.
constexpr double FULL_CIRCLE_SHORTFALL_RAD = platform::TWO_PI_RAD - TWO_PI;
// Rounding in the chain from position to elevation, far below anything the search resolves.
constexpr double ROUNDING_DEG = 1e-9;
// A satellite whose perigee lies below the station could come arbitrarily near; the bound then
// takes it no nearer than this.
constexpr double NEAREST_RANGE_FLOOR_KM = 1.0;
constexpr double SGP4_SPEED_MARGIN = 1.05;
constexpr double SGP4_RANGE_MARGIN_KM = 50.0;

class PassFinder {
public:
    PassFinder(const ElementSet& elements, const OrbitTerms& terms, const StationTerms& station,
        const PassSpan& span)
        : elements_(elements)
        , terms_(terms)
        , station_(station)
        , span_(span)
        , bound_(elevation_rate_bound(terms, station))
    {
    }

    PassSearch run()
    {
        PassPoint here;
        if (!read(span_.start_s, here))
            return refused();
        bool in_view = above(here);
        if (in_view)
            open_pass(here, true);
        while (here.time_s < span_.end_s) {
            PassPoint next;
            if (!read(std::min(span_.end_s, here.time_s + step_after(here)), next))
                return refused();
            const bool next_in_view = above(next);
            if (next_in_view != in_view) {
                PassPoint before = here;
                PassPoint after = next;
                if (!bisect(before, after))
                    return refused();
                if (next_in_view) {
                    open_pass(after, false);
                    if (next.time_s > after.time_s && !add_point(next))
                        return refused();
                } else if (!close_pass(before, false)) {
                    return refused();
                }
                in_view = next_in_view;
            } else if (in_view && !add_point(next)) {
                return refused();
            }
            here = next;
        }
        if (in_view && !close_pass(here, true))
            return refused();
        return std::move(result_);
    }

private:
    // False, with the refusal kept, when the model refuses the second. The search reads the
    // elevation and range alone; the points a pass keeps are read whole when it closes.
    bool read(
        std::int64_t time_s, PassPoint& point, LookDetail detail = LookDetail::ELEVATION_AND_RANGE)
    {
        const Propagation p
            = propagate(elements_, terms_, platform::gmtime(time_s), &station_, detail);
        if (p.status != PROPAGATION_DONE || !p.seen_from_station) {
            result_.status = PROPAGATION_REFUSED;
            result_.refused_at_s = time_s;
            result_.refusal = p.refusal;
            result_.sgp4_refusal = p.sgp4_refusal;
            return false;
        }
        point.time_s = time_s;
        point.angles = p.angles;
        return true;
    }

    PassSearch refused()
    {
        result_.passes.clear();
        return std::move(result_);
    }

    bool above(const PassPoint& point) const
    {
        return point.angles.elevation > span_.min_elevation_deg;
    }

    std::int64_t step_after(const PassPoint& point) const
    {
        const double clear_s
            = seconds_clear_of_threshold(bound_, point.angles, span_.min_elevation_deg);
        if (!(clear_s < static_cast<double>(MAX_PASS_STEP_S)))
            return MAX_PASS_STEP_S;
        return std::max(MIN_PASS_STEP_S, static_cast<std::int64_t>(clear_s));
    }

    // Narrows two readings on either side of the threshold to adjacent seconds.
    bool bisect(PassPoint& before, PassPoint& after)
    {
        const bool before_above = above(before);
        while (after.time_s - before.time_s > 1) {
            PassPoint middle;
            if (!read(before.time_s + (after.time_s - before.time_s) / 2, middle))
                return false;
            (above(middle) == before_above ? before : after) = middle;
        }
        return true;
    }

    void open_pass(const PassPoint& aos, bool from_start)
    {
        open_ = Pass { aos, aos, aos, from_start, false };
        last_ = aos;
        has_previous_ = false;
        read_through_s_ = aos.time_s;
    }

    // The readings of a pass come in time order. A reading at least as high as both its
    // neighbours (the first has no earlier one) stands near a peak: every second between its
    // neighbours is read for the maximum.
    bool add_point(const PassPoint& point)
    {
        const double e = last_.angles.elevation;
        if ((!has_previous_ || e >= previous_.angles.elevation) && e >= point.angles.elevation
            && !read_every_second(has_previous_ ? previous_.time_s : last_.time_s, point.time_s))
            return false;
        previous_ = last_;
        has_previous_ = true;
        last_ = point;
        return true;
    }

    bool close_pass(const PassPoint& los, bool to_end)
    {
        if (los.time_s > last_.time_s && !add_point(los))
            return false;
        if (has_previous_ && last_.angles.elevation >= previous_.angles.elevation
            && !read_every_second(previous_.time_s, last_.time_s))
            return false;
        open_.los = los;
        open_.to_end = to_end;
        for (PassPoint* point : { &open_.aos, &open_.max, &open_.los })
            if (!read(point->time_s, *point, LookDetail::ALL))
                return false;
        result_.passes.push_back(open_);
        return true;
    }

    // Reads the seconds from first_s to last_s not read for this pass before (they come in time
    // order), keeping the first highest.
    bool read_every_second(std::int64_t first_s, std::int64_t last_s)
    {
        for (std::int64_t t = std::max(first_s, read_through_s_ + 1); t <= last_s; ++t) {
            PassPoint point;
            if (!read(t, point))
                return false;
            if (point.angles.elevation > open_.max.angles.elevation)
                open_.max = point;
        }
        read_through_s_ = std::max(read_through_s_, last_s);
        return true;
    }

    const ElementSet& elements_;
    const OrbitTerms& terms_;
    const StationTerms& station_;
    const PassSpan span_;
    const ElevationRateBound bound_;
    PassSearch result_;
    Pass open_;
    PassPoint previous_;
    PassPoint last_;
    bool has_previous_ = false;
    std::int64_t read_through_s_ = 0;
};

} // namespace

Propagation propagate_at(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, std::int64_t time_s)
{
    return propagate(elements, terms, platform::gmtime(time_s), &station);
}

ElevationRateBound elevation_rate_bound(const OrbitTerms& terms, const StationTerms& station)
{
    const double a = terms.semi_major_axis;
    const double e = terms.eccentricity;
    const double mean_motion_rad_s = terms.mean_motion * TWO_PI / SECONDS_PER_DAY;
    const double farthest_km = a * (1.0 + e);
    // The ellipse's speed is at most a n / (1 - e); the orbit's frame turns with the node and
    // the perigee, and the Earth turns under both.
    const double frame_rad_s
        = (std::fabs(terms.k * terms.cos_i) + std::fabs(terms.k * terms.perigee_factor)) * DEG
            / SECONDS_PER_DAY
        + SIDEREAL_RATE * TWO_PI / SECONDS_PER_DAY;
    ElevationRateBound bound;
    bound.speed_km_s = a * mean_motion_rad_s / (1.0 - e) + farthest_km * frame_rad_s;
    const double station_radius_km
        = std::sqrt(station.x * station.x + station.y * station.y + station.z * station.z);
    bound.nearest_range_km = std::max(a * (1.0 - e) - station_radius_km, NEAREST_RANGE_FLOOR_KM);
    // Newton's method stops within KEPLER_TOLERANCE of Kepler's equation, so within
    // KEPLER_TOLERANCE / (1 - e) of the eccentric anomaly; the position moves at most a per
    // radian of it.
    const double stray_km = a * (KEPLER_TOLERANCE + FULL_CIRCLE_SHORTFALL_RAD) / (1.0 - e)
        + farthest_km * FULL_CIRCLE_SHORTFALL_RAD;
    bound.scatter_deg = 2.0 * (stray_km / bound.nearest_range_km) / DEG + ROUNDING_DEG;
    // SGP4's orbit stands within tens of km of the ellipse and moves at nearly its speed; the
    // bound is widened to hold for it too.
    if (terms.model == OrbitModel::SGP4) {
        bound.speed_km_s *= SGP4_SPEED_MARGIN;
        bound.nearest_range_km
            = std::max(bound.nearest_range_km - SGP4_RANGE_MARGIN_KM, NEAREST_RANGE_FLOOR_KM);
    }
    return bound;
}

double seconds_clear_of_threshold(
    const ElevationRateBound& bound, const LookAngles& now, double threshold_deg)
{
    const double margin_deg = std::fabs(now.elevation - threshold_deg) - bound.scatter_deg;
    if (!(margin_deg > 0.0))
        return 0.0;
    // The line of sight turns at most speed / range radians a second, and the range shrinks at
    // most by speed a second: in u seconds with speed u <= range m / (1 + m) the range stays
    // above range / (1 + m) and the turn below m.
    const double margin_rad = margin_deg * DEG;
    const double range_km = std::max(now.range / (1.0 + margin_rad), bound.nearest_range_km);
    return margin_rad * range_km / bound.speed_km_s;
}

PassSearch find_passes(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, const PassSpan& span)
{
    return PassFinder(elements, terms, station, span).run();
}

namespace {

struct SecondLight {
    bool sunlit = false;
    bool dark = false; // the Sun at or below the twilight elevation at the station
    bool operator==(const SecondLight&) const = default;
};

SecondLight light_at(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, std::int64_t time_s, double twilight_deg)
{
    const SunDirection sun = sun_direction_earth_fixed(static_cast<double>(time_s));
    const Propagation p
        = propagate(elements, terms, platform::gmtime(time_s), &station, LookDetail::POSITION);
    SecondLight light;
    light.sunlit
        = p.status == PROPAGATION_DONE && is_sunlit(earth_fixed_position_km(p.angles), sun);
    light.dark = sun_elevation_deg(station, sun) <= twilight_deg;
    return light;
}

} // namespace

PassLight pass_light(const ElementSet& elements, const OrbitTerms& terms,
    const StationTerms& station, const Pass& pass, double twilight_deg)
{
    const auto at = [&](std::int64_t time_s) {
        return light_at(elements, terms, station, time_s, twilight_deg);
    };
    PassLight result;
    bool visible = false;
    bool always_day = true;
    // The seconds [from, from + seconds) all in this light.
    const auto credit = [&](const SecondLight& light, std::int64_t seconds) {
        if (light.sunlit)
            result.sunlit_s += seconds;
        visible = visible || (light.sunlit && light.dark);
        always_day = always_day && !light.dark;
    };
    std::int64_t t = pass.aos.time_s;
    SecondLight light = at(t);
    while (t < pass.los.time_s) {
        const std::int64_t next = std::min(t + PASS_LIGHT_STEP_S, pass.los.time_s);
        if (at(next) == light) {
            credit(light, next - t);
            t = next;
            continue;
        }
        // The first second after t in another light.
        std::int64_t same = t;
        std::int64_t other = next;
        while (other - same > 1) {
            const std::int64_t middle = same + (other - same) / 2;
            (at(middle) == light ? same : other) = middle;
        }
        credit(light, other - t);
        t = other;
        light = at(t);
    }
    // LOS counts for the visibility; the sunlit seconds, like the duration, end there.
    credit(light, 0);
    result.visibility = visible ? Visibility::VISIBLE
        : always_day            ? Visibility::DAYLIGHT
                                : Visibility::ECLIPSED;
    return result;
}

const char* visibility_text(Visibility visibility)
{
    switch (visibility) {
    case Visibility::VISIBLE:
        return "visible";
    case Visibility::DAYLIGHT:
        return "daylight";
    case Visibility::ECLIPSED:
        break;
    }
    return "eclipsed";
}
