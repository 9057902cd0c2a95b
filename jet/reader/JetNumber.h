#pragma once
// Numbers and dates as an Access file stores them, written as the text the engine keeps
// (decimal digits with a '.' point, whatever the locale; dates as "yyyy-mm-dd hh:mm:ss").
#include <cstdint>
#include <string>

namespace jet {

void appendInteger(std::int64_t value, std::string& out);
// Shortest text that reads back to the same value ("0.1", "1e+300"; "inf"/"nan" as such).
void appendReal(double value, std::string& out);
void appendReal(float value, std::string& out);
// Currency: a count of ten-thousandths, written without trailing zeros ("12.5", "3").
void appendCurrency(std::int64_t tenThousandths, std::string& out);
// An Access date: days since 1899-12-30, the fraction being the time of day (for days before
// that date too: -1.25 is 1899-12-29 06:00). Out of the years 1–9999 it is written as a number.
void appendDateTime(double days, std::string& out);

}  // namespace jet
