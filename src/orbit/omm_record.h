#pragma once
// Orbit mean-element messages (OMM) as the public catalogue serves them: CSV (a header line
// naming the fields, in any order, then one record a row) or JSON (an array of objects keyed by
// the same names). The reader is a pure function of the text, which it reads as a stream
// through a callback: memory stays small whatever the size or shape of the text. Each record
// comes out as the texts of its fields; omm_elements turns them into numbers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The fields the program uses, by their OMM names.
enum class OmmField {
    OBJECT_NAME,
    OBJECT_ID,
    EPOCH,
    MEAN_MOTION,
    ECCENTRICITY,
    INCLINATION,
    RA_OF_ASC_NODE,
    ARG_OF_PERICENTER,
    MEAN_ANOMALY,
    EPHEMERIS_TYPE,
    CLASSIFICATION_TYPE,
    NORAD_CAT_ID,
    ELEMENT_SET_NO,
    REV_AT_EPOCH,
    BSTAR,
    MEAN_MOTION_DOT,
    MEAN_MOTION_DDOT,
};
inline constexpr std::size_t OMM_FIELD_COUNT = 17;

// The field's name as the header or the keys spell it.
std::string_view omm_field_name(OmmField field);

// What a file of elements holds, told apart by its beginning.
enum class ElementTextFormat {
    TWO_LINE, // name lines and two-line element lines
    OMM_CSV, // a first line of comma-separated field names, OBJECT_NAME among them
    OMM_JSON, // "[" or "{" before anything but blanks
};

// How many bytes of a file's beginning element_text_format needs at most.
inline constexpr std::size_t ELEMENT_TEXT_FORMAT_PEEK_BYTES = 4096;

// The format of a text from its first bytes (a UTF-8 byte order mark is skipped).
ElementTextFormat element_text_format(std::string_view beginning);

// One record as the text has it: each field's text, or nothing where the record lacks it (a
// JSON key absent or null, a CSV column the header does not name or a field left empty).
// Numbers of a JSON record are given as the JSON text writes them.
struct OmmText {
    std::array<std::optional<std::string>, OMM_FIELD_COUNT> fields {};

    const std::optional<std::string>& operator[](OmmField field) const
    {
        return fields[static_cast<std::size_t>(field)];
    }
    std::optional<std::string>& operator[](OmmField field)
    {
        return fields[static_cast<std::size_t>(field)];
    }
};

// Bounds on what one record may hold, so that no input makes the reader keep much.
inline constexpr std::size_t OMM_RECORD_LIMIT_BYTES = 4096; // a CSV record, a JSON token
inline constexpr std::size_t OMM_READ_CHUNK_BYTES = 64 * 1024;

// Gives up to size bytes of the text into buffer and returns how many; 0 at its end.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// Called for each record in the text's order; returns false to stop reading there.
using OmmRecordCallback = std::function<bool(const OmmText& record)>;

struct OmmScan {
    std::size_t records = 0; // records given to the callback
    // Empty when the text was read to its end (or the callback stopped it) and was whole;
    // otherwise what is wrong and where, in words, and the reading stopped there.
    std::string fault;
};

// Reads the records of an OMM text in the format given (OMM_CSV or OMM_JSON). A CSV row with
// more or fewer fields than the header, a quote left open, a record or token longer than
// OMM_RECORD_LIMIT_BYTES, JSON that is not an array of flat objects, or bad JSON is a fault.
OmmScan read_omm(ElementTextFormat format, const ReadBytes& read, const OmmRecordCallback& each);
OmmScan read_omm(ElementTextFormat format, std::string_view text, const OmmRecordCallback& each);

// The epoch as the two-line format holds it.
struct TwoLineEpoch {
    int year = 0; // four digits
    double day = 0.0; // day of the year with fraction; 1.0 is 0h UT on 1 January
};

// A record's values as numbers.
struct OmmElements {
    std::string name; // OBJECT_NAME
    std::string object_id; // international designator, as "1998-067A"
    std::string epoch_text; // EPOCH, as "2018-01-20T21:33:14.841216"
    std::int64_t epoch_year = 0;
    std::int64_t epoch_day_of_year = 0; // 1 for 1 January
    std::int64_t epoch_microsecond_of_day = 0;
    double mean_motion = 0.0; // revolutions per day
    double eccentricity = 0.0;
    double inclination = 0.0; // degrees
    double raan = 0.0; // degrees
    double arg_perigee = 0.0; // degrees
    double mean_anomaly = 0.0; // degrees
    std::int64_t ephemeris_type = 0;
    std::string classification; // one letter: U, C or S
    std::int64_t catalogue_number = 0;
    std::int64_t element_set_number = 0;
    std::int64_t revolution = 0; // at epoch
    double bstar = 0.0; // per earth radius
    double mean_motion_dot
        = 0.0; // as the two-line field holds it: revolutions per day squared, halved
    double mean_motion_ddot = 0.0; // as the two-line field holds it: per day cubed, over six
};

enum class OmmProblem {
    NONE,
    MISSING_FIELD,
    NOT_A_NUMBER, // or, for EPOCH, not a date and time
};

struct OmmConversion {
    std::optional<OmmElements> elements; // with NONE
    OmmProblem problem = OmmProblem::NONE;
    OmmField field = OmmField::OBJECT_NAME; // the first field at fault
};

// The record's values. A number must be the whole of its field (blanks around it allowed) and
// finite; the epoch is "YYYY-MM-DDThh:mm:ss" with an optional fraction of a second (to the
// microsecond) and an optional "Z".
OmmConversion omm_elements(const OmmText& record);
