/*
 * Turns the bytes of the station file into checked values and puts them into the shared ground
 * station. read_station_file hands the bytes to station_file_values, which splits them by lines or
 * by white space as the reader asks and passes the numbers through the range checks. load_station
 * takes the values over, lets setting_to_apply decide on the time zone and applies it last. The TZ
 * text is checked by a small parser whose methods move one cursor, so they must be called in the
 * order of the grammar.
 */
#include "state/station_loading.h"

#include "platform/base/terminal_text.h"
#include "platform/base/text_mode.h"
#include "platform/files/files.h"
#include "platform/input/clock.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

bool is_blank(char c)
{
    // isspace is undefined for negative values other than EOF, which bytes above 127 can be where
    // char is signed; hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The items of non-blank characters of a text, in order.
class Items {
public:
    explicit Items(std::string_view text)
        : text_(text)
    {
    }

    // Line breaks count as blanks, so an item may stand on any line. Once the text is used up,
    // further calls give nothing.
    std::optional<std::string> next()
    {
        while (position_ < text_.size() && is_blank(text_[position_]))
            ++position_;
        if (position_ >= text_.size())
            return std::nullopt;
        const std::size_t start = position_;
        while (position_ < text_.size() && !is_blank(text_[position_]))
            ++position_;
        return std::string(text_.substr(start, position_ - start));
    }

private:
    // A view, not a copy: the text has to outlive this object.
    std::string_view text_;
    std::size_t position_ = 0;
};

// A cursor over a POSIX TZ text.
class TzText {
public:
    explicit TzText(std::string_view text)
        : text_(text)
    {
    }

    bool at_end() const { return position_ == text_.size(); }
    // Moves on only when c is next; on a mismatch the cursor stays, so callers can try one form
    // after another.
    bool take(char c)
    {
        if (at_end() || text_[position_] != c)
            return false;
        ++position_;
        return true;
    }
    // A zone's abbreviation: three or more letters, or <...> of three or more letters, digits,
    // "+" and "-".
    bool name()
    {
        // The brackets let digits and signs into a name, as in "<+03>-3". Without them only
        // letters count, so in "CET-1" the run ends by itself before the offset.
        if (take('<')) {
            const std::size_t count = run([](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-';
            });
            return count >= MIN_NAME_CHARS && take('>');
        }
        return run([](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })
            >= MIN_NAME_CHARS;
    }
    // [+-]h[:mm[:ss]], the hours at most max_hours.
    bool offset(int max_hours)
    {
        if (!take('+'))
            take('-');
        if (!number(1, MAX_HOUR_DIGITS, max_hours))
            return false;
        // A colon, once taken, needs exactly two digits after it: "5:30" passes, "5:3" does not.
        for (int part = 0; part < 2 && take(':'); ++part)
            if (!number(2, 2, MAX_MINUTES))
                return false;
        return true;
    }
    // A day of the rules: Jn (1..365), n (0..365) or Mm.w.d, and an optional /time.
    bool rule()
    {
        // "J60" and "59" are single numbers, while "M3.5.0" is read as month 3, week 5, weekday 0.
        // A failure part way leaves the cursor where it stopped, so the caller must then refuse
        // the whole text.
        bool date = false;
        if (take('J'))
            date = number(1, 3, DAYS_IN_YEAR, 1);
        else if (take('M'))
            date = number(1, 2, MONTHS) && take('.') && number(1, 1, WEEKS, 1) && take('.')
                && number(1, 1, LAST_WEEKDAY, 0);
        else
            date = number(1, 3, DAYS_IN_YEAR);
        // The time after "/" has the form of an offset, sign included, but with the wider bound on
        // the hours: "/-1" and "/167" pass.
        return date && (!take('/') || offset(MAX_RULE_HOURS));
    }
    // Only looks, without moving the cursor: the daylight-saving offset may be left out, and then
    // the end or a comma follows.
    bool looking_at_offset() const
    {
        return !at_end()
            && (text_[position_] == '+' || text_[position_] == '-'
                || std::isdigit(static_cast<unsigned char>(text_[position_])) != 0);
    }

private:
    static constexpr std::size_t MIN_NAME_CHARS = 3;
    static constexpr std::size_t MAX_HOUR_DIGITS = 3;
    static constexpr int MAX_MINUTES = 59;
    static constexpr int DAYS_IN_YEAR = 365;
    static constexpr int MONTHS = 12;
    static constexpr int WEEKS = 5;
    static constexpr int LAST_WEEKDAY = 6;
    // Times of the rules may run from -167 to 167 hours.
    static constexpr int MAX_RULE_HOURS = 167;

    // Moves past the characters the test accepts and gives their number, 0 when the first one
    // fails or the text is at its end.
    template <typename Test> std::size_t run(Test test)
    {
        const std::size_t start = position_;
        while (!at_end() && test(text_[position_]))
            ++position_;
        return position_ - start;
    }
    // Takes the whole run of digits before judging its length, so "1234" fails where three digits
    // are allowed instead of leaving the 4 for the next step.
    bool number(std::size_t min_digits, std::size_t max_digits, int max_value, int min_value = 0)
    {
        const std::size_t start = position_;
        const std::size_t digits
            = run([](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        if (digits < min_digits || digits > max_digits)
            return false;
        // The length check above keeps this to a few digits, which atoi can hold; the copy gives
        // it the closing null a view lacks.
        const int value = std::atoi(std::string(text_.substr(start, digits)).c_str());
        return value >= min_value && value <= max_value;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

constexpr int MAX_OFFSET_HOURS = 24;

// "CET-1CEST,M3.5.0,M10.5.0/3" goes through as name, offset, name, no second offset, then the two
// rules. "EST5" ends after the first offset. Text left over after the second rule makes the whole
// value fail.
bool is_posix_tz_text(std::string_view value)
{
    TzText text(value);
    if (!text.name() || !text.offset(MAX_OFFSET_HOURS))
        return false;
    if (text.at_end())
        return true;
    if (!text.name())
        return false;
    if (text.looking_at_offset() && !text.offset(MAX_OFFSET_HOURS))
        return false;
    if (text.at_end())
        return true;
    return text.take(',') && text.rule() && text.take(',') && text.rule() && text.at_end();
}

// Judges the characters only and looks no zone up, so a name passes whether or not such a zone
// exists. The full stop is not among them, so a value with ".." is refused, as is one that begins
// with "/".
bool is_zone_name(std::string_view value)
{
    const auto zone_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '_' || c == '+'
            || c == '-';
    };
    return !value.empty() && value.front() != '/'
        && std::all_of(value.begin(), value.end(), zone_char);
}

// Lines other than the name are not limited in length.
constexpr std::size_t WHOLE_LINE = std::numeric_limits<std::size_t>::max();

// The format must hold two %s, the first for the text and the second for what is used instead.
void warn(const char* format, const std::string& text, const char* then)
{
    std::fprintf(stderr, format, platform::terminal_name(text).c_str(), then);
    std::fflush(stderr);
}

// The setting load_station applies for the file's item: the item itself when it is acceptable,
// else the default (with a warning); an item that does not assign TZ is kept and applies
// nothing.
std::string setting_to_apply(const std::string& item)
{
    const std::string fallback(DEFAULT_TZ_SETTING);
    // Kept, cut to the limit, so that load_station can name it in its own warning.
    if (!item.starts_with(platform::TZ_ASSIGNMENT_PREFIX))
        return item.substr(0, TZ_SETTING_LIMIT_CHARS);
    if (is_applicable_tz_setting(item))
        return item;
    // Length is tested before the other warning is reached, so an overlong item is reported by the
    // limit and not printed itself.
    if (item.size() > TZ_SETTING_LIMIT_CHARS) {
        std::fprintf(stderr, TZ_SETTING_TOO_LONG_WARNING, TZ_SETTING_LIMIT_CHARS, fallback.c_str());
        std::fflush(stderr);
        return fallback;
    }
    warn(NOT_A_TIME_ZONE_WARNING, item, fallback.c_str());
    return fallback;
}

} // namespace

// "UTC" has no offset and passes only as a zone name; a text with rules passes only as POSIX,
// since a comma is no zone character.
bool is_time_zone_value(std::string_view value)
{
    return is_posix_tz_text(value) || is_zone_name(value);
}

bool is_applicable_tz_setting(std::string_view item)
{
    return item.starts_with(platform::TZ_ASSIGNMENT_PREFIX) && item.size() <= TZ_SETTING_LIMIT_CHARS
        && is_time_zone_value(item.substr(platform::TZ_ASSIGNMENT_PREFIX.size()));
}

StationFileItems station_file_items(std::string_view bytes)
{
    platform::TextLines lines(bytes);
    StationFileItems file;
    // The name is taken as a line first because it may hold spaces; only what follows is split
    // into items. Those are told apart by position alone, so leaving out the latitude makes the
    // longitude take its place.
    file.name = lines.next_line(STATION_NAME_LIMIT_CHARS).value_or("");
    Items items(lines.rest());
    file.latitude = items.next();
    file.longitude = items.next();
    file.elevation = items.next();
    file.tz_setting = items.next();
    return file;
}

StationFileValues station_file_values(std::string_view bytes, StationFileReader reader)
{
    const StationFileItems items = station_file_items(bytes);
    std::optional<std::string> latitude = items.latitude;
    std::optional<std::string> longitude = items.longitude;
    std::optional<std::string> elevation = items.elevation;
    // A line "47.5 north" shows the difference: here it gives latitude 47.5 and the longitude
    // comes from the next line, whereas the start-up reader takes "north" as the longitude.
    if (reader == StationFileReader::DIALOGUE) {
        platform::TextLines lines(bytes);
        // Read only to move past the name.
        lines.next_line(STATION_NAME_LIMIT_CHARS);
        latitude = lines.next_line(WHOLE_LINE);
        longitude = lines.next_line(WHOLE_LINE);
        elevation = lines.next_line(WHOLE_LINE);
    }
    StationFileValues values;
    values.name = items.name;
    values.tz_setting = items.tz_setting;
    if (latitude)
        values.latitude = checked_station_value(*latitude, LATITUDE_RANGE);
    if (longitude)
        values.longitude = checked_station_value(*longitude, LONGITUDE_RANGE);
    if (elevation) {
        // The range is checked on the real number before the fraction is dropped: "120.7" becomes
        // 120, while "9000.5" is out of range and goes to checked_station_value for its warning
        // and default.
        const bool whole_metres = reader == StationFileReader::DIALOGUE
            && station_value_in_range(*elevation, ELEVATION_RANGE);
        values.elevation = whole_metres ? static_cast<float>(station_integer_value(*elevation))
                                        : checked_station_value(*elevation, ELEVATION_RANGE);
    }
    return values;
}

std::optional<StationFileValues> read_station_file(StationFileReader reader)
{
    const auto bytes = platform::read_whole_file(STATION_FILE_NAME);
    if (!bytes)
        return std::nullopt;
    return station_file_values(*bytes, reader);
}

void take_station_position(const StationFileValues& values, GroundStation& station)
{
    if (values.latitude)
        station.latitude = *values.latitude;
    if (values.longitude)
        station.longitude = *values.longitude;
    if (values.elevation)
        station.elevation = *values.elevation;
}

std::optional<float> station_value_in_range(const std::string& text, const StationValueRange& range)
{
    const float value = station_value(text);
    // Negated on purpose: comparisons with NaN are false, so NaN is refused here, whereas testing
    // for value < low or value > high would let it through.
    if (!(value >= range.low && value <= range.high))
        return std::nullopt;
    return value;
}

float checked_station_value(const std::string& text, const StationValueRange& range)
{
    if (const auto value = station_value_in_range(text, range))
        return *value;
    std::fprintf(stderr, STATION_VALUE_WARNING, range.item, platform::terminal_name(text).c_str(),
        static_cast<double>(range.low), static_cast<double>(range.high), range.unit,
        static_cast<double>(range.fallback));
    std::fflush(stderr);
    return range.fallback;
}

long station_integer_value(const std::string& text)
{
    // The fixed base 10 reads "010" as 10, not as octal; reading stops at the first character that
    // is no digit, so "12.9" gives 12.
    return std::strtol(text.c_str(), nullptr, 10);
}

float station_value(const std::string& text)
{
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

void use_default_position(GroundStation& station)
{
    station.latitude = DEFAULT_STATION_LATITUDE;
    station.longitude = DEFAULT_STATION_LONGITUDE;
    station.elevation = DEFAULT_STATION_ELEVATION_M;
}

void load_station()
{
    GroundStation& station = state().station;
    const auto file = read_station_file(StationFileReader::START_UP);
    if (!file) {
        write_message(STATION_MISSING_MESSAGE);
        use_default_position(station);
        station.tz_setting = DEFAULT_TZ_SETTING;
    } else {
        station.name = file->name;
        take_station_position(*file, station);
        // Without this item the station keeps the setting it had, which is still applied below.
        if (file->tz_setting)
            station.tz_setting = setting_to_apply(*file->tz_setting);
    }
    // The setting is applied first, whether or not the file was found; the test for empty only
    // holds back a warning that would have nothing to name.
    if (!platform::apply_tz_setting(station.tz_setting) && !station.tz_setting.empty()) {
        std::fprintf(
            stderr, NOT_A_TZ_SETTING_WARNING, platform::terminal_name(station.tz_setting).c_str());
        std::fflush(stderr);
    }
}
