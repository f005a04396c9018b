#include "controlcenter/HTCCBrightnessSectionController.h"

#include "controlcenter/HTControlCenterMetrics.h"

FNSize HTCCBrightnessSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 47};
    const bool tallPhone = !HTControlCenterIsTablet() && HTControlCenterMainScreenHeight() > 667;
    return {HTControlCenterUnbounded, tallPhone ? 76.0 : 61.0};
}
