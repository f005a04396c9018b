#include "controlcenter/HTCCMediaControlsSectionController.h"

#include "controlcenter/HTControlCenterMetrics.h"
#include "hearthuiservices/HTUIGeometry.h"

FNSize HTCCMediaControlsSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, HTFloatFloorForScale(147.5, HTControlCenterMainScreenScale())};
    const double height = HTControlCenterMainScreenHeight();
    if (HTControlCenterIsTablet() || height <= 568)
        return {HTControlCenterUnbounded, 146.5};
    return {HTControlCenterUnbounded, height > 667 ? static_cast<float>(625.0 / 3) : 201.5};
}
