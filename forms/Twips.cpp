#include "Twips.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

namespace forms {

int pixels(int twips)
{
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

QRect pixelRect(int left, int top, int width, int height)
{
    // Edges are rounded, not sizes, so that controls that meet in twips meet in pixels.
    const int x = pixels(left), y = pixels(top);
    return QRect(x, y, pixels(left + width) - x, pixels(top + height) - y);
}

bool isSystemColour(std::uint32_t vb)
{
    return (vb & 0xFF000000u) == 0x80000000u;
}

namespace {
QColor systemColour(unsigned index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0x05: return p.color(QPalette::Base);             // window background
    case 0x08: return p.color(QPalette::Text);             // window text
    case 0x0D: return p.color(QPalette::Highlight);        // highlight
    case 0x0E: return p.color(QPalette::HighlightedText);  // highlighted text
    case 0x0F: return p.color(QPalette::Button);           // button face
    case 0x12: return p.color(QPalette::ButtonText);       // button text
    case 0x10: return p.color(QPalette::Dark);             // button shadow
    case 0x11: return p.color(QPalette::PlaceholderText);  // grey text
    case 0x18: return p.color(QPalette::ToolTipBase);      // tool tip background
    case 0x17: return p.color(QPalette::ToolTipText);
    default: return p.color(QPalette::Window);             // 3D face and the rest
    }
}
}  // namespace

QColor colour(std::uint32_t vb)
{
    if (isSystemColour(vb))
        return systemColour(vb & 0xFFu);
    return QColor(int(vb & 0xFF), int((vb >> 8) & 0xFF), int((vb >> 16) & 0xFF));
}

QFont msSansSerif(double points, bool bold, bool underline)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

}  // namespace forms
