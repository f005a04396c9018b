#pragma once

#include "controlcenter/HTControlCenterSectionViewController.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"

#include <memory>

// The media controls' section: it hosts the system's media controls and counts a tap on one of
// its transport controls as a usage event under the control's name.
class HTCCMediaControlsSectionController : public HTControlCenterSectionViewController, public MYUSystemMediaControlsDelegate {
public:
    ~HTCCMediaControlsSectionController() override;

    std::string sectionIdentifier() const override { return "com.varnel.controlcenter.media-controls"; }
    FNSize contentSizeForOrientation(int orientation) const override;
    const std::shared_ptr<MYUSystemMediaControlsViewController>& systemMediaViewController() const { return systemMediaViewController_; }

    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // MYUSystemMediaControlsDelegate
    void systemMediaControlsViewControllerDidReceiveTapOnControlType(MYUSystemMediaControlsViewController& controller,
                                                                     long controlType) override;

private:
    std::shared_ptr<MYUSystemMediaControlsViewController> systemMediaViewController_;
};
