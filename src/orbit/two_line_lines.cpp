/*
 * Writes a set of orbital elements as the two fixed-column lines of the two-line format, and
 * converts catalogue numbers to and from their five-column form. two_line_lines takes the fields
 * roughly in column order and returns at the first one that does not fit, naming it; the column
 * helpers signal a misfit with an empty optional, which it turns into that refusal. Each line gets
 * its checksum last, since the sum runs over the columns before it. No state is kept between
 * calls.
 */
#include "orbit/two_line_lines.h"

#include "platform/base/formatted_text.h"
#include "platform/base/plain_text.h"
#include "platform/base/units.h"

#include <cmath>
#include <cstdlib>

namespace {

//                                           A   B   C   D   E   F   G   H   J   K   L   M
constexpr std::string_view ALPHA5_LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ";
//                                           N   P   Q   R   S   T   U   V   W   X   Y   Z
constexpr std::int64_t FIRST_ALPHA5_NUMBER = 100'000;
constexpr std::int64_t ALPHA5_FIRST_LETTER_VALUE = 10;
constexpr std::int64_t ALPHA5_STEP = 10'000;

// The last column holds the checksum itself and is not summed.
constexpr std::size_t CHECKSUM_SPAN_CHARS = TWO_LINE_CHARS - 1;
using platform::DEGREES_PER_REVOLUTION;
constexpr double LARGEST_INCLINATION_DEGREES = 180.0;
// Revolution and element set numbers too long for their columns are not refused: they keep their
// last digits, so revolution 100001 is written as 1.
constexpr std::int64_t REVOLUTION_MODULUS = 100'000; // five columns
constexpr std::int64_t ELEMENT_SET_MODULUS = 10'000; // four columns
constexpr std::int64_t LARGEST_EPHEMERIS_TYPE = 9; // one column
constexpr std::int64_t FIRST_EPOCH_YEAR = 1957;
// The range spans exactly one hundred years, so the two-digit year stays unambiguous: 57 is 1957
// and 56 is 2056.
constexpr std::int64_t LAST_EPOCH_YEAR = 2056;
constexpr std::int64_t YEARS_PER_CENTURY = 100;
// The epoch day has eight decimals: a unit of 1e-8 day is 864 microseconds.
constexpr std::int64_t MICROSECONDS_PER_EPOCH_UNIT = 864;
constexpr std::int64_t EPOCH_UNITS_PER_DAY = 100'000'000;
constexpr int EXPONENT_DIGITS_LIMIT = 9; // one exponent column

std::string field_text(const char* format, double value)
{
    return platform::formatted_text(format, value);
}

// An angle in 0..360 degrees.
double circle_degrees(double angle)
{
    const double reduced = std::fmod(angle, DEGREES_PER_REVOLUTION);
    return reduced < 0.0 ? reduced + DEGREES_PER_REVOLUTION : reduced;
}

// "1998-067A" as the eight columns of the international designator, "98067A  "; blanks when
// the text is not of that form.
std::string designator_columns(std::string_view object_id)
{
    const std::string blank(8, ' ');
    // The length is tested first, which keeps the index and the substr calls below within the text
    // and leaves one to three characters for the piece.
    if (object_id.size() < 9 || object_id.size() > 11 || object_id[4] != '-')
        return blank;
    const std::string_view digits_year = object_id.substr(0, 4);
    const std::string_view launch = object_id.substr(5, 3);
    const std::string_view piece = object_id.substr(8);
    const auto all_digits = [](std::string_view t) {
        return t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const auto all_letters = [](std::string_view t) {
        return t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
    };
    if (!all_digits(digits_year) || !all_digits(launch) || !all_letters(piece))
        return blank;
    std::string columns
        = std::string(digits_year.substr(2)) + std::string(launch) + std::string(piece);
    columns.resize(8, ' ');
    return columns;
}

// The first derivative's ten columns: a sign (blank for plus), then a decimal point and eight
// decimals, " .00002078". Nothing when the value is 1 or more.
std::optional<std::string> derivative_columns(double value)
{
    // The test is made on the rounded text, so 0.999999999, which prints as 1.00000000, is refused
    // as well.
    const std::string digits = field_text("%.8f", std::fabs(value));
    if (!digits.starts_with("0."))
        return std::nullopt;
    // A tiny negative value that rounds to zero takes the blank sign, not a minus.
    const bool negative = value < 0.0 && digits != "0.00000000";
    return std::string(negative ? "-" : " ") + digits.substr(1);
}

// The eight columns of a value in the format's exponent form: a sign, five digits with a decimal
// point before them and the power of ten, " 38550-4" for 0.38550e-4. Nothing when the power is
// above 9; a value whose power is below -9 is written as zero.
std::optional<std::string> exponent_columns(double value)
{
    const std::string zero = " 00000-0";
    if (value == 0.0)
        return zero;
    // "%.4e" rounds to five digits: "3.8550e-05" is 0.38550e-4.
    const std::string e = field_text("%.4e", std::fabs(value));
    const std::size_t mark = e.find('e');
    // The point moves from behind the first digit to in front of it, which raises the power by
    // one: e-05 becomes -4.
    const int power = std::atoi(e.c_str() + mark + 1) + 1;
    if (power > EXPONENT_DIGITS_LIMIT)
        return std::nullopt;
    if (power < -EXPONENT_DIGITS_LIMIT)
        return zero;
    std::string columns(value < 0.0 ? "-" : " ");
    columns += e.substr(0, 1);
    // Skips the point at index 1, so "3.8550" yields the digits 38550. A power of zero takes a
    // plus: 0.5 is written " 50000+0".
    columns += e.substr(2, 4);
    columns += power < 0 ? '-' : '+';
    columns += static_cast<char>('0' + std::abs(power));
    return columns;
}

TwoLineBuild out_of_range(OmmField field)
{
    return TwoLineBuild { std::nullopt, TwoLineProblem::OUT_OF_RANGE, field };
}

void append_checksum(std::string& line)
{
    // The sum is taken while the line still lacks its last column, and is a single digit from 0 to
    // 9.
    line += static_cast<char>('0' + two_line_checksum(line));
}

} // namespace

std::optional<std::string> catalogue_number_text(std::int64_t number)
{
    if (number < 0 || number > LARGEST_ALPHA5_NUMBER)
        return std::nullopt;
    if (number < FIRST_ALPHA5_NUMBER)
        return platform::formatted_text("%05lld", static_cast<long long>(number));
    // 270544 gives 27 - 10 = 17, the letter T, and the remainder 0544: "T0544". The range check
    // above keeps the index inside the letters.
    const auto letter = static_cast<std::size_t>(number / ALPHA5_STEP - ALPHA5_FIRST_LETTER_VALUE);
    return std::string(1, ALPHA5_LETTERS[letter])
        + platform::formatted_text("%04lld", static_cast<long long>(number % ALPHA5_STEP));
}

std::optional<std::int64_t> catalogue_number_of_text(std::string_view text)
{
    if (text.size() != CATALOGUE_NUMBER_CHARS)
        return std::nullopt;
    const std::string_view rest = text.substr(1);
    if (rest.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // The digit check just above is what allows the parsed value to be used without a test.
    const std::int64_t last_four = *platform::parse_number<std::int64_t>(rest);
    const std::size_t letter = ALPHA5_LETTERS.find(text.front());
    if (letter != std::string_view::npos)
        return (static_cast<std::int64_t>(letter) + ALPHA5_FIRST_LETTER_VALUE) * ALPHA5_STEP
            + last_four;
    // Without a letter the whole text is the number, and a blank in the first column is skipped: "
    // 5544" gives 5544. Blanks further on have already been refused.
    const std::size_t first_digit = text.find_first_not_of(' ');
    if (first_digit == std::string_view::npos)
        return std::nullopt;
    return platform::parse_number<std::int64_t>(text.substr(first_digit));
}

int two_line_checksum(std::string_view line)
{
    int sum = 0;
    // A minus counts as 1; letters, blanks, points and plus signs count as nothing. Cutting the
    // span here lets a complete line, checksum included, give the same sum as one still without
    // it.
    for (const char c : line.substr(0, CHECKSUM_SPAN_CHARS)) {
        if (c >= '0' && c <= '9')
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    return sum % 10;
}

TwoLineBuild two_line_lines(const OmmElements& e)
{
    // Refused here so that an empty result from catalogue_number_text can only mean a number too
    // large.
    if (e.catalogue_number < 0)
        return out_of_range(OmmField::NORAD_CAT_ID);
    const auto number = catalogue_number_text(e.catalogue_number);
    if (!number)
        return TwoLineBuild { std::nullopt, TwoLineProblem::CATALOGUE_NUMBER_TOO_LARGE,
            OmmField::NORAD_CAT_ID };

    // The epoch rounded to 1e-8 day; the rounding may carry into the next day, even the next
    // year.
    std::int64_t year = e.epoch_year;
    std::int64_t day = e.epoch_day_of_year;
    // Rounds half up in whole numbers, free of floating-point error: 431 microseconds give 1726 /
    // 1728 = 0 units, and 432 give 1728 / 1728 = 1.
    std::int64_t units = (e.epoch_microsecond_of_day * 2 + MICROSECONDS_PER_EPOCH_UNIT)
        / (2 * MICROSECONDS_PER_EPOCH_UNIT);
    // Reached from 432 microseconds before midnight on. Without the carry the fraction would need
    // nine digits and push the later columns along.
    if (units == EPOCH_UNITS_PER_DAY) {
        units = 0;
        ++day;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (day > (leap ? 366 : 365)) {
            day = 1;
            ++year;
        }
    }
    // Tested after the carry, because rounding can take the last instant of 2056 into 2057.
    if (year < FIRST_EPOCH_YEAR || year > LAST_EPOCH_YEAR)
        return out_of_range(OmmField::EPOCH);
    const std::string epoch = platform::formatted_text("%02lld%03lld.%08lld",
        static_cast<long long>(year % YEARS_PER_CENTURY), static_cast<long long>(day),
        static_cast<long long>(units));

    if (e.classification.size() != 1
        || std::string_view("UCS").find(e.classification.front()) == std::string_view::npos)
        return out_of_range(OmmField::CLASSIFICATION_TYPE);
    const auto first_derivative = derivative_columns(e.mean_motion_dot);
    if (!first_derivative)
        return out_of_range(OmmField::MEAN_MOTION_DOT);
    const auto second_derivative = exponent_columns(e.mean_motion_ddot);
    if (!second_derivative)
        return out_of_range(OmmField::MEAN_MOTION_DDOT);
    const auto drag = exponent_columns(e.bstar);
    if (!drag)
        return out_of_range(OmmField::BSTAR);
    if (e.ephemeris_type < 0 || e.ephemeris_type > LARGEST_EPHEMERIS_TYPE)
        return out_of_range(OmmField::EPHEMERIS_TYPE);
    // The remainder taken below would keep a minus sign, so negative numbers are refused first.
    if (e.element_set_number < 0)
        return out_of_range(OmmField::ELEMENT_SET_NO);

    // With a day of at most three digits, the pieces and separators fill 68 columns, leaving the
    // 69th to the checksum. The left operand is a std::string throughout, so single characters are
    // appended, not added as numbers.
    std::string line_1 = "1 " + *number + e.classification + ' ' + designator_columns(e.object_id)
        + ' ' + epoch + ' ' + *first_derivative + ' ' + *second_derivative + ' ' + *drag + ' '
        + static_cast<char>('0' + e.ephemeris_type) + ' '
        + platform::formatted_text(
            "%4lld", static_cast<long long>(e.element_set_number % ELEMENT_SET_MODULUS));
    append_checksum(line_1);

    // Stated as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(e.inclination >= 0.0 && e.inclination <= LARGEST_INCLINATION_DEGREES))
        return out_of_range(OmmField::INCLINATION);
    const std::string eccentricity = platform::formatted_text(
        "%07lld", static_cast<long long>(std::llround(e.eccentricity * 1e7)));
    // The decimal point is implied: 0.0006703 becomes "0006703". A value such as 0.99999996 rounds
    // to 10000000, eight digits, and is caught by the length.
    if (e.eccentricity < 0.0 || eccentricity.size() != 7)
        return out_of_range(OmmField::ECCENTRICITY);
    const std::string mean_motion = field_text("%11.8f", e.mean_motion);
    // A mean motion that prints as 100 or more takes twelve characters and is refused; smaller
    // ones are padded to eleven.
    if (!(e.mean_motion > 0.0) || mean_motion.size() != 11)
        return out_of_range(OmmField::MEAN_MOTION);
    if (e.revolution < 0)
        return out_of_range(OmmField::REV_AT_EPOCH);

    // The mean motion and the revolution number stand side by side with no blank, so both depend
    // on their exact widths.
    std::string line_2 = "2 " + *number + ' ' + field_text("%8.4f", e.inclination) + ' '
        + field_text("%8.4f", circle_degrees(e.raan)) + ' ' + eccentricity + ' '
        + field_text("%8.4f", circle_degrees(e.arg_perigee)) + ' '
        + field_text("%8.4f", circle_degrees(e.mean_anomaly)) + ' ' + mean_motion
        + platform::formatted_text(
            "%5lld", static_cast<long long>(e.revolution % REVOLUTION_MODULUS));
    append_checksum(line_2);
    return TwoLineBuild { TwoLineLines { std::move(line_1), std::move(line_2) },
        TwoLineProblem::NONE, OmmField::NORAD_CAT_ID };
}
