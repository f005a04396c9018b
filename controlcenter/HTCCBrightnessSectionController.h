#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"

// The brightness slider's section (its slider comes with the brightness controls).
class HTCCBrightnessSectionController : public HTControlCenterSectionViewController {
public:
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.brightness"; }
    FNSize contentSizeForOrientation(int orientation) const override;
};
