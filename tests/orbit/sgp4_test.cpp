#include "orbit/element_file.h"
#include "orbit/sgp4.h"
#include "support/csv_text.h"

#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// The verification vectors published with the revised SGP4 theory, as Debian's python3-sgp4
// ships them: SGP4-VER.TLE (element sets with start, stop and step minutes after column 69) and
// tcppver.out (the states at those minutes, and nothing past an error).

namespace {

constexpr double POSITION_TOLERANCE_KM = 2e-7;
constexpr double VELOCITY_TOLERANCE_KM_S = 2e-7;
constexpr std::size_t VECTOR_COLUMNS_END = 69;

std::string file_text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct VerificationCase {
    ElementSet elements;
    int satellite = 0;
    double start_min = 0, stop_min = 0, step_min = 0;
};

std::vector<VerificationCase> verification_cases(const std::string& text)
{
    std::vector<VerificationCase> cases;
    std::string line_1;
    for (const std::string& line : lines_of(text)) {
        if (line.starts_with("1 ")) {
            line_1 = line;
            continue;
        }
        if (!line.starts_with("2 ") || line_1.empty())
            continue;
        // Through the program's own reader, which keeps the first 79 characters of a line.
        const std::string record
            = "SET\r\n" + line_1 + "\r\n" + line.substr(0, VECTOR_COLUMNS_END) + "\r\n";
        const std::vector<ElementSet> sets = parse_element_file(record);
        EXPECT_EQ(sets.size(), 1U);
        if (sets.empty())
            continue;
        VerificationCase c;
        c.elements = sets.front();
        c.satellite = std::stoi(line.substr(2, 5));
        std::istringstream range(line.substr(VECTOR_COLUMNS_END));
        range >> c.start_min >> c.stop_min >> c.step_min;
        cases.push_back(c);
        line_1.clear();
    }
    return cases;
}

struct VectorLine {
    double minutes = 0;
    Vector3 position_km {};
    Vector3 velocity_km_s {};
};

struct SatelliteVectors {
    int satellite = 0;
    std::vector<VectorLine> lines;
};

std::vector<SatelliteVectors> expected_vectors(const std::string& text)
{
    std::vector<SatelliteVectors> all;
    for (const std::string& line : lines_of(text)) {
        if (line.find("xx") != std::string::npos) {
            all.push_back({ std::stoi(line), {} });
            continue;
        }
        std::istringstream in(line);
        VectorLine v;
        if (all.empty()
            || !(in >> v.minutes >> v.position_km[0] >> v.position_km[1] >> v.position_km[2]
                >> v.velocity_km_s[0] >> v.velocity_km_s[1] >> v.velocity_km_s[2]))
            continue;
        all.back().lines.push_back(v);
    }
    return all;
}

// The instants the vectors were made for: the epoch, then from the start by the step, the stop
// last even where the step does not reach it exactly.
std::vector<double> instants_of(const VerificationCase& c)
{
    std::vector<double> instants { 0.0 };
    double t = c.start_min;
    if (std::fabs(t) > 1e-8)
        t -= c.step_min;
    while (t < c.stop_min) {
        t += c.step_min;
        if (t > c.stop_min)
            t = c.stop_min;
        instants.push_back(t);
    }
    return instants;
}

const std::string DATA_DIR = TARVIK_SGP4_VECTORS_DIR;

TEST(Sgp4, ReproducesTheVerificationVectors)
{
    const auto cases = verification_cases(file_text(DATA_DIR + "/SGP4-VER.TLE"));
    const auto vectors = expected_vectors(file_text(DATA_DIR + "/tcppver.out"));
    ASSERT_EQ(cases.size(), 33U);
    ASSERT_EQ(vectors.size(), cases.size());

    int deep_space = 0;
    int compared = 0;
    std::vector<int> refusal_codes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const VerificationCase& c = cases[i];
        const SatelliteVectors& expected = vectors[i];
        SCOPED_TRACE("satellite " + std::to_string(c.satellite));
        ASSERT_EQ(expected.satellite, c.satellite);
        const Sgp4Terms terms = sgp4_terms(c.elements);
        deep_space += terms.deep_space ? 1 : 0;
        const std::vector<double> instants = instants_of(c);
        std::size_t line = 0;
        for (const double t : instants) {
            SCOPED_TRACE("minutes " + std::to_string(t));
            const Sgp4State state = sgp4_state(terms, t);
            if (state.refusal != Sgp4Refusal::NONE) {
                refusal_codes.push_back(static_cast<int>(state.refusal));
                // Refused at the epoch, the file repeats the line before it; that line is no
                // state of this satellite.
                if (t == 0.0 && expected.lines.size() == 1)
                    ++line;
                break;
            }
            ASSERT_LT(line, expected.lines.size()) << "a state past the end of the vectors";
            const VectorLine& v = expected.lines[line++];
            ASSERT_NEAR(v.minutes, t, 1e-7);
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(state.position_km[k], v.position_km[k], POSITION_TOLERANCE_KM);
                EXPECT_NEAR(state.velocity_km_s[k], v.velocity_km_s[k], VELOCITY_TOLERANCE_KM_S);
            }
            ++compared;
        }
        // Every line of the satellite was reached: the states stop where the file stops.
        EXPECT_EQ(line, expected.lines.size());
    }
    EXPECT_EQ(deep_space, 24);
    EXPECT_EQ(refusal_codes, (std::vector<int> { 1, 1, 6, 6, 4, 3, 6 }));
    // 700 lines less the 33 headers and the one repeated line.
    EXPECT_EQ(compared, 700 - 33 - 1);
}

TEST(Sgp4, RefusalsInWords)
{
    struct Case {
        const char* why;
        Sgp4Refusal refusal;
        const char* text;
    };
    const std::array cases {
        Case { "code 1", Sgp4Refusal::MEAN_ECCENTRICITY, "mean eccentricity out of range" },
        Case { "code 2", Sgp4Refusal::MEAN_MOTION, "mean motion not positive" },
        Case {
            "code 3", Sgp4Refusal::PERTURBED_ECCENTRICITY, "perturbed eccentricity out of range" },
        Case { "code 4", Sgp4Refusal::SEMI_LATUS_RECTUM, "semi-latus rectum below zero" },
        Case { "code 6", Sgp4Refusal::DECAYED, "orbit decayed" },
        Case { "an epoch no set has", Sgp4Refusal::EPOCH_DAY, "epoch day out of range" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_STREQ(sgp4_refusal_text(c.refusal), c.text);
    }
}

TEST(Sgp4, MeanMotionNotPositiveIsRefusedAtEveryInstant)
{
    ElementSet set;
    set.epoch_year = 24;
    set.epoch_day = 10.5;
    set.eccentricity = 0.001;
    for (const double n : { 0.0, -1.0 }) {
        set.mean_motion = n;
        const Sgp4Terms terms = sgp4_terms(set);
        for (const double t : { 0.0, 100.0 })
            EXPECT_EQ(sgp4_state(terms, t).refusal, Sgp4Refusal::MEAN_MOTION);
    }
}

TEST(Sgp4, AnEpochDayNoSetHasIsRefusedAtEveryInstant)
{
    // A resonant 12-hour orbit whose epoch field was damaged into day 200,001,350: the
    // resonance would be integrated in 720-minute steps over half a million years.
    ElementSet set;
    set.epoch_year = 18;
    set.eccentricity = 0.75;
    set.inclination = 61.99;
    set.mean_motion = 2.0067;
    for (const double day : { 200001350.0, -1.0, 367.0 }) {
        SCOPED_TRACE(day);
        set.epoch_day = day;
        const Sgp4Terms terms = sgp4_terms(set);
        for (const double t : { 0.0, 1.0e6 })
            EXPECT_EQ(sgp4_state(terms, t).refusal, Sgp4Refusal::EPOCH_DAY);
    }
    set.epoch_day = 366.9;
    EXPECT_EQ(sgp4_terms(set).refusal, Sgp4Refusal::NONE) << "a leap year's last day";
}

TEST(Sgp4, TermsFitOnlyTheirOwnElements)
{
    ElementSet set;
    set.epoch_year = 24;
    set.epoch_day = 10.5;
    set.mean_motion = 15.5;
    set.bstar = 1e-4;
    const Sgp4Terms terms = sgp4_terms(set);
    EXPECT_TRUE(terms_fit(terms, set));
    ElementSet other = set;
    other.bstar = 2e-4;
    EXPECT_FALSE(terms_fit(terms, other));
    other = set;
    other.epoch_day = 10.25;
    EXPECT_FALSE(terms_fit(terms, other));
}

} // namespace

namespace {

// The resonance integration keeps the last step it reached; a state must not depend on the
// instants asked for before it.
TEST(Sgp4, AStateDoesNotDependOnTheInstantsBefore)
{
    const auto cases = verification_cases(file_text(DATA_DIR + "/SGP4-VER.TLE"));
    int resonant = 0;
    for (const VerificationCase& c : cases) {
        const Sgp4Terms fresh = sgp4_terms(c.elements);
        if (fresh.resonance.kind == Resonance::NONE)
            continue;
        ++resonant;
        SCOPED_TRACE("satellite " + std::to_string(c.satellite));
        const Sgp4Terms used = sgp4_terms(c.elements);
        for (const double t : { 5000.0, -3000.0, 9000.0, 2000.0 })
            static_cast<void>(sgp4_state(used, t));
        for (const double t : { 3000.0, 100.0, -1500.0, 10000.0 }) {
            const Sgp4State a = sgp4_state(sgp4_terms(c.elements), t);
            const Sgp4State b = sgp4_state(used, t);
            EXPECT_EQ(a.refusal, b.refusal);
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(a.position_km[k], b.position_km[k]);
                EXPECT_EQ(a.velocity_km_s[k], b.velocity_km_s[k]);
            }
        }
    }
    EXPECT_GE(resonant, 10);
}

} // namespace
