#pragma once

#include "controlcenter/HTCCButtonSectionController.h"

// The row of quick-launch shortcuts: rounded buttons from the shortcut row's tunable settings,
// one more (and smaller) where night colour has its button there.
class HTCCQuickLaunchSectionController : public HTCCButtonSectionController {
public:
    HTCCQuickLaunchSectionController();
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.quick-launch"; }
    // Sized as the settings row, taller in portrait.
    FNSize contentSizeForOrientation(int orientation) const override;

    // PWViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

protected:
    std::shared_ptr<HTCCButtonController> makeButtonController(const std::shared_ptr<HTCCButtonModule>& module) const override
    {
        return HTCCButtonController::withModule<HTCCShortcutButtonController>(module);
    }
};
