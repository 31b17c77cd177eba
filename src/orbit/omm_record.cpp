/*
 * Reads orbit records from CSV or JSON text and converts them to typed elements in a separate
 * step. element_text_format picks the format from the beginning of the text; read_omm then pulls
 * bytes through a reader in chunks and hands one record of field texts at a time to a callback.
 * omm_elements turns such a record into numbers, an epoch and names. A callback that returns false
 * ends the scan without a fault, while a fault in the text ends it after earlier records have
 * already been delivered. FIELD_NAMES gives all these steps one field order.
 */
#include "orbit/omm_record.h"

#include "platform/base/plain_text.h"
#include "platform/base/units.h"

#include <chrono>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <streambuf>
#include <vector>

namespace {

// The position of a name is the number of its OmmField: field_of_name casts an index to the enum
// and omm_field_name casts back. A name added or moved here without the same change in the enum
// would file values under the wrong field.
constexpr std::array<std::string_view, OMM_FIELD_COUNT> FIELD_NAMES {
    "OBJECT_NAME",
    "OBJECT_ID",
    "EPOCH",
    "MEAN_MOTION",
    "ECCENTRICITY",
    "INCLINATION",
    "RA_OF_ASC_NODE",
    "ARG_OF_PERICENTER",
    "MEAN_ANOMALY",
    "EPHEMERIS_TYPE",
    "CLASSIFICATION_TYPE",
    "NORAD_CAT_ID",
    "ELEMENT_SET_NO",
    "REV_AT_EPOCH",
    "BSTAR",
    "MEAN_MOTION_DOT",
    "MEAN_MOTION_DDOT",
};

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view BLANKS = " \t\r\n";

// The match is exact, case included. Both readers skip the value of a name that gives nothing
// here, so extra columns and keys do no harm.
std::optional<OmmField> field_of_name(std::string_view name)
{
    for (std::size_t i = 0; i < FIELD_NAMES.size(); ++i)
        if (FIELD_NAMES[i] == name)
            return static_cast<OmmField>(i);
    return std::nullopt;
}

using platform::without_surrounding_blanks;

std::string_view without_byte_order_mark(std::string_view text)
{
    if (text.starts_with(BYTE_ORDER_MARK))
        text.remove_prefix(BYTE_ORDER_MARK.size());
    return text;
}

// The reader keeps its place by shrinking the captured view, and returns 0 once the text is used
// up: 10 bytes read 4 at a time come as 4, 4, 2, 0. The text is not copied, so it must outlive the
// reader.
ReadBytes reader_of(std::string_view text)
{
    return [text](char* buffer, std::size_t size) mutable {
        const std::size_t given = std::min(size, text.size());
        text.copy(buffer, given);
        text.remove_prefix(given);
        return given;
    };
}

// ---- CSV ------------------------------------------------------------------------------------

// Splits the text into records of fields as the CSV of the catalogue writes them: fields
// separated by commas, a field in double quotes may hold commas, line ends and doubled quotes,
// records end in LF or CR LF. Blank lines are passed over.
class CsvRecords {
public:
    // The reader is held by reference and must outlive this object.
    explicit CsvRecords(const ReadBytes& read)
        : read_(read)
        , chunk_(OMM_READ_CHUNK_BYTES)
    {
    }

    // The next record's fields; false at the end or at a fault (then fault() says what).
    bool next(std::vector<std::string>& fields)
    {
        fields.clear();
        std::string field;
        State state = State::FIELD_START;
        std::size_t record_bytes = 0;
        // Kept apart from line_, which moves on inside quoted fields that span lines; faults name
        // the line where the record began.
        record_line_ = line_;
        while (true) {
            const int got = next_byte();
            if (got < 0) {
                if (state == State::QUOTED)
                    return fail("a quoted field is not closed by the end of the file");
                // Nothing since the last record means a plain end, and fault_ stays empty.
                // Otherwise the last record merely lacks its line end and still counts: "a," gives
                // "a" and an empty field.
                if (record_bytes == 0)
                    return false;
                fields.push_back(std::move(field));
                return true;
            }
            const char c = static_cast<char>(got);
            if (c == '\n')
                ++line_;
            // Quotes, commas and line ends count too. Without the limit, one unclosed quote would
            // draw the rest of the text into memory.
            if (++record_bytes > OMM_RECORD_LIMIT_BYTES)
                return fail(
                    "a record longer than " + std::to_string(OMM_RECORD_LIMIT_BYTES) + " bytes");
            switch (state) {
            case State::FIELD_START:
                if (c == '"') {
                    state = State::QUOTED;
                    break;
                }
                // The byte already belongs to an unquoted field, so it is handled by the next
                // case. A comma met here therefore ends an empty field: "a,,b" gives "a", "" and
                // "b".
                state = State::UNQUOTED;
                [[fallthrough]];
            case State::UNQUOTED:
                if (c == ',') {
                    fields.push_back(std::move(field));
                    // A moved-from string has unspecified contents, so it is cleared before the
                    // next field is collected.
                    field.clear();
                    state = State::FIELD_START;
                } else if (c == '\n') {
                    if (field.ends_with('\r'))
                        field.pop_back();
                    // A blank line holds no record.
                    if (fields.empty() && field.empty()) {
                        // Only an empty line or a lone CR comes here; a line of spaces counts as a
                        // record of one field. Setting the count back to 0 lets blank lines at the
                        // end of the text pass as a plain end.
                        record_bytes = 0;
                        record_line_ = line_;
                        state = State::FIELD_START;
                        break;
                    }
                    fields.push_back(std::move(field));
                    return true;
                } else {
                    // A double quote after the first byte of an unquoted field is ordinary text.
                    field += c;
                }
                break;
            case State::QUOTED:
                if (c == '"')
                    state = State::QUOTE_IN_QUOTED;
                else
                    field += c;
                break;
            // The quote just met either closed the field or was the first of a doubled pair, and
            // this byte decides: the quoted text "a""b" gives a"b. A CR is skipped here, so CR LF
            // may follow the closing quote.
            case State::QUOTE_IN_QUOTED:
                if (c == '"') {
                    field += c;
                    state = State::QUOTED;
                } else if (c == ',') {
                    fields.push_back(std::move(field));
                    field.clear();
                    state = State::FIELD_START;
                } else if (c == '\n') {
                    fields.push_back(std::move(field));
                    return true;
                } else if (c != '\r') {
                    return fail("text after the closing quote of a field");
                }
                break;
            }
        }
    }

    const std::string& fault() const { return fault_; }
    // The line the last record began on, counted from 1.
    std::size_t record_line() const { return record_line_; }

private:
    enum class State { FIELD_START, UNQUOTED, QUOTED, QUOTE_IN_QUOTED };

    // Gives the next byte as 0 to 255, or -1 when the reader has no more, refilling the chunk when
    // it is used up.
    int next_byte()
    {
        if (unread_.empty()) {
            const std::size_t got = read_(chunk_.data(), chunk_.size());
            if (got == 0)
                return -1;
            unread_ = std::string_view(chunk_.data(), got);
        }
        const char c = unread_.front();
        unread_.remove_prefix(1);
        // Going through unsigned char keeps the byte 0xFF at 255; as a signed char it would be -1
        // and look like the end.
        return static_cast<unsigned char>(c);
    }

    bool fail(std::string what)
    {
        fault_ = "line " + std::to_string(record_line_) + ": " + std::move(what);
        return false;
    }

    const ReadBytes& read_;
    std::vector<char> chunk_;
    // Points into chunk_, so chunk_ must not be resized while bytes are left here.
    std::string_view unread_;
    std::size_t line_ = 1;
    std::size_t record_line_ = 1;
    std::string fault_;
};

// The first record that is not a blank line names the columns, in any order; later records are
// sorted into fields by those names.
OmmScan read_csv(const ReadBytes& read, const OmmRecordCallback& each)
{
    OmmScan scan;
    CsvRecords records(read);
    std::vector<std::string> fields;
    if (!records.next(fields)) {
        // next returns false both at the end and at a fault. An empty fault here means the text
        // held no record at all.
        scan.fault = records.fault().empty() ? "no header line" : records.fault();
        return scan;
    }
    // Which field each column holds; nothing for a column the program does not use.
    std::vector<std::optional<OmmField>> columns;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view name = without_surrounding_blanks(fields[i]);
        // A byte order mark can stand only before the first name, and left in place it would keep
        // that name from matching.
        if (i == 0)
            name = without_byte_order_mark(name);
        columns.push_back(field_of_name(name));
    }
    while (records.next(fields)) {
        // A record with too few or too many fields would put values under the wrong names, so it
        // ends the scan instead of being skipped.
        if (fields.size() != columns.size()) {
            scan.fault = "line " + std::to_string(records.record_line()) + ": "
                + std::to_string(fields.size()) + " fields where the header names "
                + std::to_string(columns.size());
            return scan;
        }
        OmmText record;
        // A blank field stays unset, so omm_elements reports it as missing and not as a bad
        // number. Where two columns have the same name, the later one that is not blank wins.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] && !without_surrounding_blanks(fields[i]).empty())
                record[*columns[i]] = std::move(fields[i]);
        // Counted before the call, so the record at which the callback stops is included.
        ++scan.records;
        if (!each(record))
            return scan;
    }
    // Empty when the records simply ran out.
    scan.fault = records.fault();
    return scan;
}

// ---- JSON -----------------------------------------------------------------------------------

// The text for the JSON parser, cut where a token (a string, a number, a word) grows longer
// than OMM_RECORD_LIMIT_BYTES: the parser, which keeps a token whole, then meets the end.
class TokenLimitedBuffer : public std::streambuf {
public:
    explicit TokenLimitedBuffer(const ReadBytes& read)
        : read_(read)
        , chunk_(OMM_READ_CHUNK_BYTES)
    {
    }

    bool was_cut() const { return cut_; }
    std::size_t bytes_given() const { return bytes_given_; }

protected:
    // Each refill passes on only the bytes that allowed_bytes accepts. After a cut it reports the
    // end for good, even if the reader has more.
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (cut_)
            return traits_type::eof();
        const std::size_t got = read_(chunk_.data(), chunk_.size());
        const std::size_t allowed = allowed_bytes(std::string_view(chunk_.data(), got));
        bytes_given_ += allowed;
        // Either the reader is at its end or the very first byte of the chunk went over the limit;
        // was_cut tells the two apart.
        if (allowed == 0)
            return traits_type::eof();
        setg(chunk_.data(), chunk_.data(), chunk_.data() + allowed);
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    // How many of the bytes keep every token within the limit; sets cut_ where one does not.
    std::size_t allowed_bytes(std::string_view bytes)
    {
        // The string, escape and length state are members because a token may run across chunks.
        // The surrounding quotes are not counted, but backslashes are.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (in_string_) {
                // The byte after a backslash cannot close the string, so \" stays inside it, while
                // in \\" the last quote does close it.
                if (escaped_)
                    escaped_ = false;
                else if (c == '\\')
                    escaped_ = true;
                else if (c == '"') {
                    in_string_ = false;
                    token_bytes_ = 0;
                    continue;
                }
                ++token_bytes_;
            } else if (c == '"') {
                in_string_ = true;
                token_bytes_ = 0;
            } else if (std::string_view("{}[],: \t\r\n").find(c) != std::string_view::npos) {
                token_bytes_ = 0;
            } else {
                ++token_bytes_;
            }
            // A token of exactly the limit passes; the byte after it is the first one held back,
            // and i is the number of bytes before it.
            if (token_bytes_ > OMM_RECORD_LIMIT_BYTES) {
                cut_ = true;
                return i;
            }
        }
        return bytes.size();
    }

    const ReadBytes& read_;
    std::vector<char> chunk_;
    bool cut_ = false;
    bool in_string_ = false;
    bool escaped_ = false;
    std::size_t token_bytes_ = 0;
    std::size_t bytes_given_ = 0;
};

// The parser's events for an array of flat objects: each object is one record, its values the
// fields' texts. Anything deeper ends the reading at once, so no nesting costs memory.
class JsonRecords {
public:
    using json = nlohmann::json;

    explicit JsonRecords(const OmmRecordCallback& each)
        : each_(each)
    {
    }

    bool null() { return value(std::nullopt); }
    bool boolean(bool b) { return value(std::string(b ? "true" : "false")); }
    bool number_integer(json::number_integer_t n) { return value(std::to_string(n)); }
    bool number_unsigned(json::number_unsigned_t n) { return value(std::to_string(n)); }
    // The parser's own double is ignored and the number's source text kept, so real_of converts it
    // just as it converts a CSV field.
    bool number_float(json::number_float_t, const json::string_t& text) { return value(text); }
    bool string(json::string_t& text) { return value(std::move(text)); }
    bool binary(json::binary_t&) { return fail("binary data"); }

    // An object is accepted only directly inside the array, where it begins a new record.
    bool start_object(std::size_t)
    {
        if (depth_ == 0)
            return fail("an object where an array of records should begin");
        if (depth_ == RECORD_DEPTH)
            return fail(field_at_fault() + " holds an object");
        depth_ = RECORD_DEPTH;
        // Clears the previous object's values; otherwise a field absent from this object would
        // seem present.
        record_ = {};
        field_.reset();
        return true;
    }
    bool key(json::string_t& name)
    {
        // Kept even when the name is unknown, because a fault message may have to name the field.
        key_ = name;
        field_ = field_of_name(name);
        return true;
    }
    bool end_object()
    {
        depth_ = ARRAY_DEPTH;
        ++scan_.records;
        if (!each_(record_)) {
            stopped_ = true;
            return false;
        }
        return true;
    }
    bool start_array(std::size_t)
    {
        // Only the outermost array is accepted; it must come before any object.
        if (depth_ == ARRAY_DEPTH)
            return fail("an array inside the array of records");
        if (depth_ == RECORD_DEPTH)
            return fail(field_at_fault() + " holds an array");
        depth_ = ARRAY_DEPTH;
        return true;
    }
    bool end_array()
    {
        depth_ = 0;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        std::string what = e.what();
        // The library's own label of the error tells the user nothing.
        const std::size_t label_end = what.find("] ");
        if (label_end != std::string::npos)
            what.erase(0, label_end + 2);
        return fail("byte " + std::to_string(position) + ": " + what);
    }

    // The scan so far; the fault of the parser's own errors included.
    OmmScan& scan() { return scan_; }
    // Tells a stop asked for by the callback from a fault, since the parser ends on false in both
    // cases.
    bool stopped() const { return stopped_; }

private:
    static constexpr int ARRAY_DEPTH = 1;
    static constexpr int RECORD_DEPTH = 2;

    // A null arrives as nothing and leaves the field missing. If a key is repeated in one object,
    // the last value stands, even when it is null.
    bool value(std::optional<std::string> text)
    {
        if (depth_ != RECORD_DEPTH)
            return fail("a value where a record should be");
        if (field_)
            record_[*field_] = std::move(text);
        return true;
    }
    // Cut to 40 bytes, since a key may be as long as the token limit allows.
    std::string field_at_fault() const { return "the field \"" + key_.substr(0, 40) + "\""; }
    bool fail(std::string what)
    {
        // The first fault is kept. Returning false makes the parser stop.
        if (scan_.fault.empty())
            scan_.fault = std::move(what);
        return false;
    }

    const OmmRecordCallback& each_;
    OmmScan scan_;
    // 0 outside the array, 1 in the array between records, 2 inside a record.
    int depth_ = 0;
    OmmText record_;
    std::optional<OmmField> field_;
    std::string key_;
    bool stopped_ = false;
};

OmmScan read_json(const ReadBytes& read, const OmmRecordCallback& each)
{
    TokenLimitedBuffer buffer(read);
    std::istream in(&buffer);
    JsonRecords records(each);
    // The result is not needed: the records and the buffer hold how the reading ended.
    nlohmann::json::sax_parse(in, &records);
    OmmScan scan = records.scan();
    // The callback's own stop is no fault, whatever the text holds further on. After a cut the
    // parser reports an unexpected end, which would mislead the user, so the length message
    // replaces it.
    if (records.stopped())
        scan.fault.clear();
    else if (buffer.was_cut())
        scan.fault = "byte " + std::to_string(buffer.bytes_given()) + ": a token longer than "
            + std::to_string(OMM_RECORD_LIMIT_BYTES) + " bytes";
    return scan;
}

// ---- values ---------------------------------------------------------------------------------

std::optional<double> real_of(std::string_view text)
{
    text = without_surrounding_blanks(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const auto value = platform::parse_number<double>(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> integer_of(std::string_view text)
{
    text = without_surrounding_blanks(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    return platform::parse_number<std::int64_t>(text);
}

// The size test comes first because substr throws when it starts past the end. Negative results
// are refused, since a minus sign may stand where a digit belongs.
std::optional<int> digits_at(std::string_view text, std::size_t first, std::size_t count)
{
    if (text.size() < first + count)
        return std::nullopt;
    const auto value = platform::parse_number<int>(text.substr(first, count));
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// The day counts from 1, so 1 January is day 1; the microsecond is below a full day because
// epoch_of carries any excess into the date.
struct Epoch {
    std::int64_t year = 0;
    std::int64_t day_of_year = 0;
    std::int64_t microsecond_of_day = 0;
};

constexpr std::int64_t MICROSECONDS_PER_SECOND = 1'000'000;
constexpr std::int64_t MICROSECONDS_PER_DAY = platform::SECONDS_PER_DAY * MICROSECONDS_PER_SECOND;
constexpr std::size_t FRACTION_DIGITS = 6;

// "YYYY-MM-DDThh:mm:ss", an optional fraction of a second and an optional "Z".
std::optional<Epoch> epoch_of(std::string_view text)
{
    using namespace std::chrono;
    text = without_surrounding_blanks(text);
    if (text.ends_with('Z'))
        text.remove_suffix(1);
    // The length is tested first so that the separators can be indexed. 19 is the length of
    // "2024-03-01T12:00:00".
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    const auto y = digits_at(text, 0, 4);
    const auto mo = digits_at(text, 5, 2);
    const auto d = digits_at(text, 8, 2);
    const auto h = digits_at(text, 11, 2);
    const auto mi = digits_at(text, 14, 2);
    const auto s = digits_at(text, 17, 2);
    // Second 60 is let through for leap seconds, in any minute; 12:00:60 becomes 12:01:00.
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 60)
        return std::nullopt;
    const year_month_day date { year { *y }, month { static_cast<unsigned>(*mo) },
        day { static_cast<unsigned>(*d) } };
    // Refuses dates the calendar lacks, such as month 13 or 30 February.
    if (!date.ok())
        return std::nullopt;
    // 12:30:00 is 45,000 seconds or 45,000,000,000 microseconds, too large for 32 bits; the 64-bit
    // factor makes the product 64-bit.
    std::int64_t microseconds
        = (*h * platform::SECONDS_PER_HOUR + *mi * platform::SECONDS_PER_MINUTE + *s)
        * MICROSECONDS_PER_SECOND;
    std::string_view fraction = text.substr(19);
    if (!fraction.empty()) {
        if (fraction.front() != '.' || fraction.size() == 1)
            return std::nullopt;
        fraction.remove_prefix(1);
        if (fraction.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        // Padding with zeros on the right gives the digits their place value: ".5" becomes
        // "500000", half a second. Digits after the seventh are checked but do not change the
        // result.
        std::string digits(fraction.substr(0, FRACTION_DIGITS));
        digits.resize(FRACTION_DIGITS, '0');
        microseconds += *platform::parse_number<std::int64_t>(digits);
        // A seventh digit rounds the microsecond.
        if (fraction.size() > FRACTION_DIGITS && fraction[FRACTION_DIGITS] >= '5')
            ++microseconds;
    }
    // A leap second or the rounding may carry the instant into the next day.
    const sys_days midnight = sys_days(date) + days { microseconds / MICROSECONDS_PER_DAY };
    microseconds %= MICROSECONDS_PER_DAY;
    const year_month_day carried(midnight);
    const sys_days year_start = carried.year() / January / 1;
    // The year is taken after the carry, so the day number belongs to the right year. 2024-03-01
    // gives 31 + 29 + 1 = day 61.
    return Epoch { static_cast<int>(carried.year()), (midnight - year_start).count() + 1,
        microseconds };
}

} // namespace

std::string_view omm_field_name(OmmField field)
{
    return FIELD_NAMES[static_cast<std::size_t>(field)];
}

// A comma alone does not make CSV, because the name line of a two-line record may hold one; a
// column named OBJECT_NAME must be there too. The beginning passed in must therefore reach past
// that name in the header.
ElementTextFormat element_text_format(std::string_view beginning)
{
    beginning = without_byte_order_mark(beginning);
    const std::size_t first = beginning.find_first_not_of(BLANKS);
    if (first != std::string_view::npos && (beginning[first] == '[' || beginning[first] == '{'))
        return ElementTextFormat::OMM_JSON;
    const std::string_view first_line = beginning.substr(0, beginning.find('\n'));
    if (first_line.find(',') == std::string_view::npos)
        return ElementTextFormat::TWO_LINE;
    std::size_t start = 0;
    // With no further comma, comma is the line's size and start then goes one past it, which ends
    // the loop. A trailing comma still gives one empty last name.
    while (start <= first_line.size()) {
        const std::size_t comma = std::min(first_line.find(',', start), first_line.size());
        std::string_view name = without_surrounding_blanks(first_line.substr(start, comma - start));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (name == omm_field_name(OmmField::OBJECT_NAME))
            return ElementTextFormat::OMM_CSV;
        start = comma + 1;
    }
    return ElementTextFormat::TWO_LINE;
}

OmmScan read_omm(ElementTextFormat format, const ReadBytes& read, const OmmRecordCallback& each)
{
    if (format == ElementTextFormat::OMM_JSON)
        return read_json(read, each);
    return read_csv(read, each);
}

OmmScan read_omm(ElementTextFormat format, std::string_view text, const OmmRecordCallback& each)
{
    // The temporary reader lives until the call returns, which is long enough for the readers that
    // hold it by reference.
    return read_omm(format, reader_of(text), each);
}

// All fields are required. They are taken in enum order and the first problem ends the conversion,
// with its field named and elements left unset.
OmmConversion omm_elements(const OmmText& record)
{
    OmmElements e;
    OmmConversion result;
    for (std::size_t i = 0; i < OMM_FIELD_COUNT; ++i) {
        const auto field = static_cast<OmmField>(i);
        const std::optional<std::string>& text = record[field];
        if (!text) {
            result.problem = OmmProblem::MISSING_FIELD;
            result.field = field;
            return result;
        }
        bool read = true;
        // Both helpers report through read, which the test after the switch looks at. The 0 stored
        // on failure never leaves the function, because e is dropped then.
        const auto real = [&](double& into) {
            const auto value = real_of(*text);
            read = value.has_value();
            into = value.value_or(0.0);
        };
        const auto integer = [&](std::int64_t& into) {
            const auto value = integer_of(*text);
            read = value.has_value();
            into = value.value_or(0);
        };
        switch (field) {
        case OmmField::OBJECT_NAME:
            // The name is taken as written, surrounding blanks included, unlike the other texts.
            e.name = *text;
            break;
        case OmmField::OBJECT_ID:
            e.object_id = without_surrounding_blanks(*text);
            break;
        case OmmField::EPOCH:
            if (const auto epoch = epoch_of(*text)) {
                e.epoch_text = without_surrounding_blanks(*text);
                e.epoch_year = epoch->year;
                e.epoch_day_of_year = epoch->day_of_year;
                e.epoch_microsecond_of_day = epoch->microsecond_of_day;
            } else {
                // An epoch that cannot be read is reported as NOT_A_NUMBER, the same as a bad
                // number; the field tells them apart.
                read = false;
            }
            break;
        case OmmField::MEAN_MOTION:
            real(e.mean_motion);
            break;
        case OmmField::ECCENTRICITY:
            real(e.eccentricity);
            break;
        case OmmField::INCLINATION:
            real(e.inclination);
            break;
        case OmmField::RA_OF_ASC_NODE:
            real(e.raan);
            break;
        case OmmField::ARG_OF_PERICENTER:
            real(e.arg_perigee);
            break;
        case OmmField::MEAN_ANOMALY:
            real(e.mean_anomaly);
            break;
        case OmmField::EPHEMERIS_TYPE:
            integer(e.ephemeris_type);
            break;
        case OmmField::CLASSIFICATION_TYPE:
            e.classification = without_surrounding_blanks(*text);
            break;
        case OmmField::NORAD_CAT_ID:
            integer(e.catalogue_number);
            break;
        case OmmField::ELEMENT_SET_NO:
            integer(e.element_set_number);
            break;
        case OmmField::REV_AT_EPOCH:
            integer(e.revolution);
            break;
        case OmmField::BSTAR:
            real(e.bstar);
            break;
        case OmmField::MEAN_MOTION_DOT:
            real(e.mean_motion_dot);
            break;
        case OmmField::MEAN_MOTION_DDOT:
            real(e.mean_motion_ddot);
            break;
        }
        if (!read) {
            result.problem = OmmProblem::NOT_A_NUMBER;
            result.field = field;
            return result;
        }
    }
    result.elements = std::move(e);
    return result;
}
