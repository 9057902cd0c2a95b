/*
 * Answers paint-device metrics for size_ in layout units at kDpi; millimetres divide by units per
 * millimetre, so 1200 units make 1200 / (1200 / 25.4) ≈ 25 mm.
 */
#include "LayoutDevice.h"

namespace reports {

int LayoutDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        return qRound(size_.width() / unitsPerMm());
    case PdmHeightMM:
        return qRound(size_.height() / unitsPerMm());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDpi;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    // Reached only for a metric the switch does not name.
    return 0;
}

}  // namespace reports
