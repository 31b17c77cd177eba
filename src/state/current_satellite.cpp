/*
 * Propagates the satellite that the table's current number names and spreads the result over the
 * shared look angles and that satellite's fix. A caller first loads the working copy of the
 * elements and sets current to match, then calls propagate_current. The orbit and station terms
 * come from caches that are compared with their inputs at each use, so a changed station, element
 * set or model needs no separate reset. A refused propagation leaves the last position in place.
 */
#include "state/current_satellite.h"

#include "orbit/propagation.h"
#include "platform/base/terminal_text.h"
#include "state/shared_state.h"

#include <array>
#include <cassert>
#include <cstdio>

// The terms of each satellite's element set and of the station are kept between calls, and
// computed again when the values they came from change.

namespace {

struct KeptTerms {
    bool valid = false;
    OrbitTerms terms;
};

std::array<KeptTerms, MAX_SATELLITES + 1> orbit_terms_kept {};
bool station_terms_valid = false;
StationTerms station_terms_kept {};
std::array<bool, MAX_SATELLITES + 1> reported {};

std::size_t slot_of(int satellite)
{
    assert(satellite >= 0 && satellite <= MAX_SATELLITES);
    // With assertions compiled out, a number outside the range, such as -1, falls back to slot 0,
    // which holds no satellite, instead of indexing outside the arrays.
    return satellite >= 0 && satellite <= MAX_SATELLITES ? static_cast<std::size_t>(satellite) : 0;
}

// The reference points into the cache, so a later call for the same slot with other elements or
// another model changes what it shows. propagate_current passes the working copy and
// satellite_orbit_terms the table's set; both use the same slot.
const OrbitTerms& orbit_terms_of(std::size_t slot, const ElementSet& elements)
{
    KeptTerms& kept = orbit_terms_kept[slot];
    const OrbitModel model = state().orbit_model;
    if (!kept.valid || kept.terms.model != model || !terms_fit(kept.terms, elements)) {
        kept.terms = orbit_terms(elements, model);
        kept.valid = true;
    }
    return kept.terms;
}

const StationTerms& station_terms_of(const GroundStation& station)
{
    if (!station_terms_valid || !terms_fit(station_terms_kept, station)) {
        station_terms_kept = station_terms(station);
        station_terms_valid = true;
    }
    return station_terms_kept;
}

// Each satellite's damaged element set is reported once until the file is loaded again; an
// instant before the epoch's year is no damage.
void report_once(std::size_t slot, const ElementSet& elements, const Propagation& result)
{
    // An instant before the epoch's year returns without setting the flag, so damage found later
    // in the same set is still reported.
    if (result.refusal == Refusal::BEFORE_EPOCH_YEAR || reported[slot])
        return;
    reported[slot] = true;
    const std::string name = platform::terminal_name(state().satellites.elements[slot].name);
    if (result.refusal == Refusal::MEAN_MOTION) {
        std::fprintf(stderr, MEAN_MOTION_MESSAGE, static_cast<int>(slot), name.c_str(),
            elements.mean_motion);
        return;
    }
    if (result.refusal == Refusal::SGP4) {
        std::fprintf(stderr, SGP4_REFUSED_MESSAGE, static_cast<int>(slot), name.c_str(),
            sgp4_refusal_text(result.sgp4_refusal));
        return;
    }
    std::fprintf(stderr, DAMAGED_SET_MESSAGE, static_cast<int>(slot), name.c_str());
    std::fputs(result.diagnostic.c_str(), stderr);
}

} // namespace

ElementSet& current_elements()
{
    static ElementSet elements;
    return elements;
}

void load_current_elements(int satellite)
{
    assert(satellite >= 1 && satellite <= MAX_SATELLITES);
    current_elements() = state().satellites.elements[static_cast<std::size_t>(satellite)];
}

std::int16_t propagate_current()
{
    SharedState& s = state();
    SatelliteTable& table = s.satellites;
    const std::size_t slot = slot_of(table.current);
    const ElementSet& elements = current_elements();
    const bool selected = table.current == table.selected;
    const Propagation result = propagate(elements, orbit_terms_of(slot, elements),
        s.time_base.now_utc, selected ? &station_terms_of(s.station) : nullptr);
    SatelliteFix& fix = table.fix[slot];
    // Updated on success as well, so one accepted propagation clears an earlier refusal; look and
    // has_look survive a refusal.
    fix.refused = result.status != PROPAGATION_DONE;
    if (fix.refused) {
        report_once(slot, elements, result);
        return result.status;
    }
    LookAngles& look = s.look_angles;
    // For a satellite that is not selected only these two fields change; the rest of the shared
    // look angles stays as it was.
    look.latitude = result.angles.latitude;
    look.longitude = result.angles.longitude;
    if (result.seen_from_station) {
        look = result.angles;
        table.last_elevation[slot] = result.angles.elevation;
        fix.look = result.angles;
        fix.has_look = true;
    }
    return result.status;
}

const OrbitTerms& satellite_orbit_terms(int satellite)
{
    const std::size_t slot = slot_of(satellite);
    return orbit_terms_of(slot, state().satellites.elements[slot]);
}

const StationTerms& kept_station_terms()
{
    return station_terms_of(state().station);
}

void forget_propagation_reports()
{
    reported.fill(false);
}

bool is_in_range(int satellite)
{
    const auto i = static_cast<std::size_t>(satellite);
    const SatelliteTable& satellites = state().satellites;
    // Unlike slot_of, at() throws std::out_of_range for a bad number.
    return satellites.last_elevation.at(i) > IN_RANGE_MIN_ELEVATION
        && satellites.elements.at(i).inclination > IN_RANGE_MIN_INCLINATION;
}
