/*
 * Formats integers, reals, currency and Access dates as locale-free text appended to a string.
 * Reals go through shortest round-trip to_chars, currency is split into whole and ten-thousandths
 * parts, and dates are turned into a proleptic Gregorian year, month and day plus a time of day.
 */
#include "JetNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace jet {

namespace {

template <class T>
void appendChars(T value, std::string& out)
{
    // The shortest form of a double or of an int64 needs far fewer than 64 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    // Shifts day 0 to 0000-03-01 so that each year starts in March and the leap day comes last; a
    // 400-year era is 146097 days. For example, z=0 gives era 4, doe 135080, yoe 369, doy 306, mp
    // 10, and so 1970-01-01.
    z += 719468;
    // Rounds down rather than toward zero, so negative day numbers fall into the earlier era.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February of the following year,
    // which is why the year is raised on the next line.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += (m <= 2);
}

// Access day 0, 1899-12-30, is 25569 days before 1970-01-01.
constexpr std::int64_t kDaysFrom1970To1899_12_30 = -25569;

}  // namespace

void appendInteger(std::int64_t value, std::string& out)
{
    appendChars(value, out);
}

void appendReal(double value, std::string& out)
{
    if (std::isnan(value))
        out += "nan";
    else if (std::isinf(value))
        out += value < 0 ? "-inf" : "inf";
    else
        appendChars(value, out);
}

void appendReal(float value, std::string& out)
{
    if (std::isnan(value) || std::isinf(value))
        appendReal(double(value), out);
    else
        appendChars(value, out);
}

void appendCurrency(std::int64_t tenThousandths, std::string& out)
{
    const bool negative = tenThousandths < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN from overflowing.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(tenThousandths) : std::uint64_t(tenThousandths);
    if (negative)
        out.push_back('-');
    appendChars(magnitude / 10000, out);
    unsigned fraction = unsigned(magnitude % 10000);
    if (fraction == 0)
        return;
    // Four digits keep their leading zeros and then lose trailing ones; for example, 125000 gives
    // 12, then "5000", then "12.5". The fraction is nonzero, so the loop below stops before length
    // reaches zero.
    char digits[5] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10),
                      char('0' + fraction / 10 % 10), char('0' + fraction % 10), 0};
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out.push_back('.');
    out.append(digits, std::size_t(length));
}

void appendDateTime(double days, std::string& out)
{
    // Years 1 to 9999 lie between these day numbers.
    if (!(days > -657435.0 && days < 2958466.0)) {
        // NaN fails both comparisons above, so it lands here too and is written as "nan".
        appendReal(days, out);
        return;
    }
    const double whole = std::trunc(days);
    // The time is the absolute fraction rounded to the second, so -1.25 gives day -1 and 21600
    // seconds, which is 1899-12-29 06:00:00.
    std::int64_t seconds = std::llround(std::fabs(days - whole) * 86400.0);
    std::int64_t day = std::int64_t(whole);
    if (seconds >= 86400) {  // rounding reached midnight
        seconds -= 86400;
        day += 1;  // the time of day always counts forward, before 1899-12-30 too
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(day + kDaysFrom1970To1899_12_30, y, m, d);
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                                static_cast<long long>(y), m, d, static_cast<long long>(seconds / 3600),
                                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    out.append(buffer, std::size_t(n));
}

}  // namespace jet
