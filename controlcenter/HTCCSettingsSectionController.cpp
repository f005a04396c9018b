/*
 * Applies the settings row's tunable settings, size, button limits and insets, with the base class
 * doing the loading and layout. The limits and insets are set before the base method is called, so
 * they are in place when it runs.
 */
#include "controlcenter/HTCCSettingsSectionController.h"

#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTControlCenterSettingsSectionSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

HTCCSettingsSectionController::HTCCSettingsSectionController()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    if (auto settings = root ? root->controlCenterSettings() : nullptr)
        setSettings(settings->settingsSectionSettings());
}

// Uses just the orientation and device metrics, because the quick-launch section calls it on a
// temporary controller whose view was never loaded.
FNSize HTCCSettingsSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 62};
    const double height = HTControlCenterMainScreenHeight();
    if (HTControlCenterIsTablet() || height <= 568)
        return {92, HTControlCenterUnbounded};
    // In landscape a phone height of 568 gives width 92, 667 gives 124.5 and 736 gives 376/3,
    // about 125.33.
    return {height > 667 ? static_cast<float>(376.0 / 3) : 124.5, HTControlCenterUnbounded};
}

void HTCCSettingsSectionController::viewDidLoad()
{
    auto row = layoutView();
    row->setMaxButtons(6);
    row->setButtonStretchThreshold(0);
    row->setButtonShrinkThreshold(5);
    HTCCButtonSectionController::viewDidLoad();
}

void HTCCSettingsSectionController::viewWillLayoutSubviews()
{
    FNEdgeInsets insets;
    if (!HTControlCenterIsTablet()) {
        const int orientation = HTControlCenterActiveInterfaceOrientation();
        const double height = HTControlCenterMainScreenHeight();
        if (HTControlCenterIsPortrait(orientation))
            insets.bottom = 12;
        else if (height > 667)
            insets.right = 4.0 / 3;
    }
    layoutView()->setContentEdgeInsets(insets);
    HTCCButtonSectionController::viewWillLayoutSubviews();
}
