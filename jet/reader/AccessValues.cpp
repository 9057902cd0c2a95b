/*
 * Turns the raw bytes of GUIDs, extended dates, calculated-column wrappers and calculated decimals
 * into the engine's text. Each public function appends to the caller's string and returns false on
 * input it cannot parse. The helpers in the anonymous namespace read little-endian numbers, write
 * hex digits in either byte order, parse ASCII digit runs and map a day count to a calendar date.
 * unwrapCalculated only locates the stored value inside its header; the caller then converts that
 * value by its result type, for instance with appendCalculatedDecimal.
 */
#include "AccessValues.h"

#include <cstdint>
#include <cstdio>

namespace jet {

namespace {

constexpr std::size_t kCalculatedHeader = 16;
constexpr std::size_t kDigitsInExtendedDate = 19;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kDaysFromYear1To1970 = 719'162;  // 0001-01-01 to 1970-01-01, proleptic Gregorian

std::uint32_t load32(const unsigned char* p)
{
    // Little-endian: the bytes 01 00 00 00 give 1.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void appendHexDigits(const unsigned char* bytes, std::size_t count, bool reversed, std::string& out)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < count; ++i) {
        // With reversed set, the last byte is written first, so the bytes 6A 27 39 8E give
        // "8E39276A".
        const unsigned char byte = bytes[reversed ? count - 1 - i : i];
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 15]);
    }
}

bool digitsValue(std::string_view digits, std::int64_t& value)
{
    // An empty run yields true and 0; any non-digit yields false.
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    // Shifts the epoch to a year that begins in March, so a leap day falls at the end of a year.
    // Eras are 400-year cycles of 146097 days, and the adjusted division on the next line keeps
    // negative day counts in the right era.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Months are counted from March here, so January and February (mp 10 and 11) belong to the
    // next civil year, hence the increment below.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += (m <= 2);
}

}  // namespace

void appendGuid(const unsigned char* bytes, std::string& out)
{
    out.push_back('{');
    // The first three groups are stored little-endian and come out reversed; the last two groups
    // print in stored order.
    appendHexDigits(bytes, 4, true, out);
    out.push_back('-');
    appendHexDigits(bytes + 4, 2, true, out);
    out.push_back('-');
    appendHexDigits(bytes + 6, 2, true, out);
    out.push_back('-');
    appendHexDigits(bytes + 8, 2, false, out);
    out.push_back('-');
    appendHexDigits(bytes + 10, 6, false, out);
    out.push_back('}');
}

bool appendExtendedDate(std::string_view stored, std::string& out)
{
    // The text, then a NUL to the column's size.
    constexpr std::size_t textBytes = 2 * kDigitsInExtendedDate + 4;
    // 19 digits, ':', 19 digits and ":7" make 41 characters, so the trailing NUL may be absent;
    // nothing past the 41st character is inspected.
    if (stored.size() < textBytes - 1 || stored[kDigitsInExtendedDate] != ':'
        || stored.substr(2 * kDigitsInExtendedDate + 1, 2) != ":7")
        return false;
    std::int64_t days = 0, ticks = 0;
    if (!digitsValue(stored.substr(0, kDigitsInExtendedDate), days)
        || !digitsValue(stored.substr(kDigitsInExtendedDate + 1, kDigitsInExtendedDate), ticks))
        return false;
    constexpr std::int64_t daysInYears1To9999 = 3'652'059;
    // Rejects days past the end of year 9999 and tick counts of a whole day or more.
    if (days >= daysInYears1To9999 || ticks >= kSecondsPerDay * kTicksPerSecond)
        return false;
    std::int64_t year;
    unsigned month, day;
    // Example: a day count of 719162 becomes day 0 after the subtraction, which is 1970-01-01.
    civilFromDays(days - kDaysFromYear1To1970, year, month, day);
    const std::int64_t seconds = ticks / kTicksPerSecond;
    // Example: 12345678 ticks give 1 second and a fraction of 2345678, printed as
    // "00:00:01.2345678"; a fraction of 0 prints no dot.
    const std::int64_t fraction = ticks % kTicksPerSecond;
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(year),
                          month, day, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                          static_cast<long long>(seconds % 60));
    if (fraction != 0)
        n += std::snprintf(buffer + n, sizeof buffer - std::size_t(n), ".%07lld", static_cast<long long>(fraction));
    out.append(buffer, std::size_t(n));
    return true;
}

bool unwrapCalculated(std::string_view stored, std::string_view& value)
{
    // Needs at least the 16-byte header and the 4-byte length.
    if (stored.size() < kCalculatedHeader + 4)
        return false;
    const std::uint32_t length = load32(reinterpret_cast<const unsigned char*>(stored.data()) + kCalculatedHeader);
    // Example: a 30-byte value leaves 10 bytes after the header and length, so any length above 10
    // is refused; a length of 0 yields an empty value.
    if (length > stored.size() - kCalculatedHeader - 4)
        return false;
    value = stored.substr(kCalculatedHeader + 4, length);
    return true;
}

bool appendCalculatedDecimal(std::string_view stored, std::string& out)
{
    if (stored.size() < 4)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(stored.data());
    const std::size_t declared = std::size_t(bytes[0] | bytes[1] << 8);
    // A declared length of 0 falls back to the bytes present after the two-byte length.
    const std::size_t total = declared > 0 ? declared : stored.size() - 2;
    // The digits follow four bytes of length, scale and sign, and are taken in whole groups of
    // four, at most 16. For example, a total of 14 gives 12 digit bytes.
    std::size_t digitBytes = total < 2 ? 0 : (total - 2) / 4 * 4;
    if (digitBytes > 16)
        digitBytes = 16;
    const unsigned scale = bytes[2];
    const bool negative = bytes[3] != 0;
    if (digitBytes == 0 || 4 + digitBytes > stored.size() || scale > 38)
        return false;
    // Little-endian on disk as a leading group of four bytes, when the length is not a multiple
    // of eight, then groups of eight, each group swapped whole.
    unsigned char bigEndian[16];
    std::size_t at = 0;
    const unsigned char* digits = bytes + 4;
    // Example: 12 digit bytes become one reversed group of four followed by one reversed group of
    // eight.
    if (digitBytes % 8 != 0) {
        for (std::size_t i = 0; i < 4; ++i)
            bigEndian[i] = digits[3 - i];
        at = 4;
    }
    for (; at < digitBytes; at += 8)
        for (std::size_t i = 0; i < 8; ++i)
            bigEndian[at + i] = digits[at + 7 - i];
    unsigned __int128 value = 0;
    for (std::size_t i = 0; i < digitBytes; ++i)
        value = value << 8 | bigEndian[i];
    char text[48];
    std::size_t length = 0;
    // Digits come out least significant first; the loop runs at least once, so zero prints "0".
    do {
        text[length++] = char('0' + unsigned(value % 10));
        value /= 10;
    } while (value != 0);
    // Pads with zeros until there is a digit before the point: 5 with scale 2 becomes "0.05", and
    // 12345 with scale 2 becomes "123.45".
    while (length <= scale)
        text[length++] = '0';
    if (negative)
        out.push_back('-');
    for (std::size_t i = length; i-- > 0;) {
        out.push_back(text[i]);
        if (i == scale && scale > 0)
            out.push_back('.');
    }
    return true;
}

}  // namespace jet
