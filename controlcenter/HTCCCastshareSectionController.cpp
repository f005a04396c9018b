#include "controlcenter/HTCCCastshareSectionController.h"

#include "controlcenter/HTControlCenterMetrics.h"

FNSize HTCCCastshareSectionController::contentSizeForOrientation(int orientation) const
{
    return {HTControlCenterUnbounded, HTControlCenterIsPortrait(orientation) ? 47.0 : 86.0};
}
