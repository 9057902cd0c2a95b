#pragma once
// Values of the kinds newer versions of Access store, turned into the text the engine keeps.
//  - A replication ID (GUID): 16 bytes, the first three groups little-endian, written in Access's
//    own form "{8E39276A-BCA8-4AC4-891E-49911D8438DD}".
//  - A "Date/Time Extended" (Access 2019): the ASCII text "DDDDDDDDDDDDDDDDDDD:TTTTTTTTTTTTTTTTTTT:7",
//    days since 0001-01-01 and 100-nanosecond ticks since midnight, written as the engine's dates
//    ("yyyy-mm-dd hh:mm:ss"), with the seven digits of the fraction of a second when there is one.
//  - A calculated value (Access 2010): the value of the column's result type behind a header of
//    16 bytes and its length; a length of 0 means Access stored none.
//  - A decimal as calculated columns store it: its length, scale and sign, then up to 16 bytes of
//    its digits in an order of their own.
#include <cstddef>
#include <string>
#include <string_view>

namespace jet {

inline constexpr std::size_t kGuidBytes = 16;
inline constexpr std::size_t kExtendedDateBytes = 42;

void appendGuid(const unsigned char* bytes, std::string& out);

// False when the text is not such a date (a damaged value).
bool appendExtendedDate(std::string_view stored, std::string& out);

// The stored value of a calculated column: false when the header does not hold together; an
// empty value when Access stored none.
bool unwrapCalculated(std::string_view stored, std::string_view& value);

// False when the bytes are not such a decimal.
bool appendCalculatedDecimal(std::string_view stored, std::string& out);

}  // namespace jet
