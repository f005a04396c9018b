#include "controlcenter/HTCCQuickLaunchSectionController.h"

#include "controlcenter/HTCCSettingsSectionController.h"
#include "controlcenter/HTControlCenterMetrics.h"

FNSize HTCCQuickLaunchSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 99};
    return HTCCSettingsSectionController().contentSizeForOrientation(orientation);
}
