#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"

// Wireless media streaming and file sharing.
class HTCCCastshareSectionController : public HTControlCenterSectionViewController {
public:
    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.castshare"; }
    // Shown once streaming or sharing has somewhere to go; nothing offers either yet.
    bool enabledForOrientation(int) const override { return false; }
    FNSize contentSizeForOrientation(int orientation) const override;
};
