#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"

// The row of quick-setting toggles (its buttons come with the button modules).
class HTCCSettingsSectionController : public HTControlCenterSectionViewController {
public:
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.settings"; }
    // A row of setting buttons across the panel in portrait, a column at its side otherwise.
    FNSize contentSizeForOrientation(int orientation) const override;
};
