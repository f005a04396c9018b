#include "controlcenter/HTCCSettingsSectionController.h"

#include "controlcenter/HTControlCenterMetrics.h"

FNSize HTCCSettingsSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 62};
    const double height = HTControlCenterMainScreenHeight();
    if (HTControlCenterIsTablet() || height <= 568)
        return {92, HTControlCenterUnbounded};
    return {height > 667 ? static_cast<float>(376.0 / 3) : 124.5, HTControlCenterUnbounded};
}
