#pragma once
// What a grid shows: its columns (header, field, number format, width) and its appearance.
#include <QString>

#include <cstdint>

namespace data {

struct GridColumn {
    QString header;
    QString field;
    QString numberFormat;  // empty, or "On/Off"
    int widthTwips = 1860;
};

struct GridSettings {
    QString caption;  // the bar above the headers; empty for none
    double headerFontSize = 8.25;
    double cellFontSize = 8.25;
    std::uint32_t cellColour = 0x80000008;  // the system's window text colour
    std::uint32_t background = 0x80000005;  // the system's window background colour
    bool allowArrows = true;
    QString accessibleName;  // what a screen reader calls a grid without a caption
};

}  // namespace data
