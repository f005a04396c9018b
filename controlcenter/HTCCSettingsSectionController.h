#pragma once

#include "controlcenter/HTCCButtonSectionController.h"

// The row of quick-setting toggles: circular buttons from the settings row's tunable settings.
class HTCCSettingsSectionController : public HTCCButtonSectionController {
public:
    HTCCSettingsSectionController();
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.settings"; }
    // A row of setting buttons across the panel in portrait, a column at its side otherwise.
    FNSize contentSizeForOrientation(int orientation) const override;

    // PWViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

protected:
    std::shared_ptr<HTCCButtonController> makeButtonController(const std::shared_ptr<HTCCButtonModule>& module) const override
    {
        return HTCCButtonController::withModule<HTCCSettingButtonController>(module);
    }
};
