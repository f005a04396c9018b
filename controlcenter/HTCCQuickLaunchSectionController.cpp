/*
 * Sets up the shortcut row's tunable settings, size, button limits and insets, then leaves loading
 * and layout to the button section base class. Outside portrait its size comes from the settings
 * section, so a change to that section's width changes this one too.
 */
#include "controlcenter/HTCCQuickLaunchSectionController.h"

#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTCCDuskmodeSetting.h"
#include "controlcenter/HTCCSettingsSectionController.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTControlCenterShortcutSectionSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

HTCCQuickLaunchSectionController::HTCCQuickLaunchSectionController()
{
    // A missing root or missing control-centre settings skips setSettings and leaves what the base
    // class set up.
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    if (auto settings = root ? root->controlCenterSettings() : nullptr)
        setSettings(settings->shortcutSectionSettings());
}

FNSize HTCCQuickLaunchSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 99};
    return HTCCSettingsSectionController().contentSizeForOrientation(orientation);
}

void HTCCQuickLaunchSectionController::viewDidLoad()
{
    auto row = layoutView();
    const bool tablet = HTControlCenterIsTablet();
    // The night-colour button takes one more place: 5 instead of 4 on a phone, 3 instead of 2 on a
    // tablet.
    if (HTCCDuskmodeSetting::isSupported(kHTCCButtonSectionShortcuts)) {
        row->setMaxButtons(tablet ? 3 : 5);
        row->setButtonStretchThreshold(3);
        row->setButtonShrinkThreshold(4);
    } else {
        row->setMaxButtons(tablet ? 2 : 4);
        row->setButtonStretchThreshold(2);
        row->setButtonShrinkThreshold(0);
    }
    HTCCButtonSectionController::viewDidLoad();
}

void HTCCQuickLaunchSectionController::viewWillLayoutSubviews()
{
    FNEdgeInsets insets;
    if (!HTControlCenterIsTablet()) {
        const int orientation = HTControlCenterActiveInterfaceOrientation();
        const double height = HTControlCenterMainScreenHeight();
        // Larger heights are tested first: in landscape 736 gives 2/3, 667 fails the first test
        // and gives 1, and 568 fails both and gets no right inset.
        if (HTControlCenterIsPortrait(orientation))
            insets.bottom = 5;
        else if (height > 667)
            insets.right = 2.0 / 3;
        else if (height > 568)
            insets.right = 1;
    }
    layoutView()->setContentEdgeInsets(insets);
    HTCCButtonSectionController::viewWillLayoutSubviews();
}
