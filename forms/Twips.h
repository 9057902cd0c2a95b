#pragma once
// Units of the layout tables: places and sizes in twips (1/1440 inch), colours as 0x00BBGGRR or
// 0x800000NN for the window system's colour number NN, fonts as "MS Sans Serif" in points.
#include <QColor>
#include <QFont>
#include <QRect>

#include <cstdint>

namespace forms {

// 15 twips per device-independent pixel (1440 twips per inch at 96 dpi).
constexpr int kTwipsPerPixel = 15;
int pixels(int twips);
QRect pixelRect(int left, int top, int width, int height);

// Stands for the control's own default colour (no colour given in the table).
constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu;
// The navy of the screens' titles, captions and coloured squares (0x00BBGGRR).
constexpr std::uint32_t kNavy = 0x00800000;
bool isSystemColour(std::uint32_t vb);
QColor colour(std::uint32_t vb);

// "MS Sans Serif" at a point size, mapped to the nearest sans-serif face of the display.
QFont msSansSerif(double points, bool bold = false, bool underline = false);

}  // namespace forms
