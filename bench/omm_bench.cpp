// Reading orbit mean-element messages: a catalogue-sized CSV and JSON (10000 records, about the
// whole public catalogue's active objects) read as a stream, and each record made into two
// element lines.

#include "orbit/omm_record.h"
#include "orbit/two_line_lines.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds the same orbit 10,000 times over as one CSV and one JSON text in memory, then times
// reading each text record by record. In the loop read_omm hands each record to a callback, which
// turns it into elements and those into two lines straight away, so no list of records is kept.
// The two texts carry equal orbit values in different notation, such as .0000834771 and
// 8.34771e-05.
constexpr int RECORDS = 10'000;

const std::string& catalogue_csv()
{
    // Built on the first call and kept for later runs. The benchmark passes it as an argument, so
    // it is complete before timing begins.
    static const std::string text = [] {
        std::string t = "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,"
                        "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,"
                        "CLASSIFICATION_TYPE,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,"
                        "MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n";
        // The name contains a comma, as in OBJECT 0, DEB, and needs its quotes to stay one field.
        // Catalogue numbers run from 100000 to 109999, so no two records share one.
        for (int i = 0; i < RECORDS; ++i)
            t += "\"OBJECT " + std::to_string(i)
                + ", DEB\",2026-150A,2026-12-20T06:00:00.123456,"
                  "14.122475341234,.00144512,99.123812,356.169349,24.061549,336.122851,0,U,"
                + std::to_string(100000 + i) + ",999,46112,.0000834771,.00000107,0\r\n";
        return t;
    }();
    return text;
}

const std::string& catalogue_json()
{
    static const std::string text = [] {
        std::string t = "[";
        // The comma goes before each record except the first, since JSON allows none after the
        // last.
        for (int i = 0; i < RECORDS; ++i)
            t += std::string(i == 0 ? "" : ",") + "{\"OBJECT_NAME\":\"OBJECT " + std::to_string(i)
                + "\",\"OBJECT_ID\":\"2026-150A\",\"EPOCH\":\"2026-12-20T06:00:00.123456\","
                  "\"MEAN_MOTION\":14.122475341234,\"ECCENTRICITY\":0.00144512,"
                  "\"INCLINATION\":99.123812,\"RA_OF_ASC_NODE\":356.169349,"
                  "\"ARG_OF_PERICENTER\":24.061549,\"MEAN_ANOMALY\":336.122851,"
                  "\"EPHEMERIS_TYPE\":0,\"CLASSIFICATION_TYPE\":\"U\",\"NORAD_CAT_ID\":"
                + std::to_string(100000 + i)
                + ",\"ELEMENT_SET_NO\":999,\"REV_AT_EPOCH\":46112,\"BSTAR\":8.34771e-05,"
                  "\"MEAN_MOTION_DOT\":1.07e-06,\"MEAN_MOTION_DDOT\":0}";
        return t + "]";
    }();
    return text;
}

void read_catalogue(benchmark::State& bench, ElementTextFormat format, const std::string& text)
{
    for (auto _ : bench) {
        std::size_t lines = 0;
        const OmmScan scan = read_omm(format, text, [&](const OmmText& record) {
            const OmmConversion c = omm_elements(record);
            // A record that yields no elements or no lines adds nothing, and the callback still
            // returns true. If all of them convert, the count ends at 20,000.
            if (c.elements)
                lines += two_line_lines(*c.elements).lines ? 2U : 0U;
            return true;
        });
        // Using both results keeps the compiler from dropping the work that produced them.
        benchmark::DoNotOptimize(scan.records);
        benchmark::DoNotOptimize(lines);
    }
    bench.SetBytesProcessed(
        static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(text.size()));
    bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * RECORDS);
}

void BM_OmmCsvCatalogueToTwoLines(benchmark::State& bench)
{
    read_catalogue(bench, ElementTextFormat::OMM_CSV, catalogue_csv());
}
BENCHMARK(BM_OmmCsvCatalogueToTwoLines)->Unit(benchmark::kMillisecond);

void BM_OmmJsonCatalogueToTwoLines(benchmark::State& bench)
{
    read_catalogue(bench, ElementTextFormat::OMM_JSON, catalogue_json());
}
BENCHMARK(BM_OmmJsonCatalogueToTwoLines)->Unit(benchmark::kMillisecond);

} // namespace
