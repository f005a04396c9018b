#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"

// The media controls' section (its controls come with the media sections).
class HTCCMediaControlsSectionController : public HTControlCenterSectionViewController {
public:
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.media-controls"; }
    FNSize contentSizeForOrientation(int orientation) const override;
};
