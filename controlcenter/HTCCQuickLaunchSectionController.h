#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"

// The row of quick-launch shortcuts (its buttons come with the shortcut modules).
class HTCCQuickLaunchSectionController : public HTControlCenterSectionViewController {
public:
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.quick-launch"; }
    // Sized as the settings row, taller in portrait.
    FNSize contentSizeForOrientation(int orientation) const override;
};
