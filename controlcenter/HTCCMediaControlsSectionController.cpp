/*
 * Hosts the system media controls as a child view controller that fills a section of the panel.
 * viewDidLoad creates the child and makes this object its delegate, each layout pass resizes it,
 * and taps come back through the delegate call to be passed on to the control center as named
 * activations.
 */
#include "controlcenter/HTCCMediaControlsSectionController.h"

#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "hearthuiservices/HTUIGeometry.h"

#include <optional>
#include <string>

HTCCMediaControlsSectionController::~HTCCMediaControlsSectionController()
{
    // The child may be held elsewhere and outlive this object, so it is told to stop reporting
    // here.
    if (systemMediaViewController_)
        systemMediaViewController_->setDelegate(nullptr);
}

// The width is left unbounded and only the height is chosen. In landscape, tablets and screens up
// to 568 high get 146.5, heights above 568 up to 667 get 201.5, and taller ones get 625 / 3, about
// 208.33.
FNSize HTCCMediaControlsSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, HTFloatFloorForScale(147.5, HTControlCenterMainScreenScale())};
    const double height = HTControlCenterMainScreenHeight();
    if (HTControlCenterIsTablet() || height <= 568)
        return {HTControlCenterUnbounded, 146.5};
    return {HTControlCenterUnbounded, height > 667 ? static_cast<float>(625.0 / 3) : 201.5};
}

void HTCCMediaControlsSectionController::viewDidLoad()
{
    HTControlCenterSectionViewController::viewDidLoad();
    systemMediaViewController_ = std::make_shared<MYUSystemMediaControlsViewController>(1);
    systemMediaViewController_->setDelegate(std::static_pointer_cast<HTCCMediaControlsSectionController>(shared_from_this()));
    auto controls = systemMediaViewController_->view();
    controls->setFrame(view()->bounds());
    view()->addSubview(controls);
    view()->setClipsToBounds(true);
    // The view is already in place when the child is added, and didMoveToParentViewController
    // comes last to complete the containment.
    addChildViewController(systemMediaViewController_);
    systemMediaViewController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

void HTCCMediaControlsSectionController::viewDidLayoutSubviews()
{
    // The controls fill the section as it resizes.
    if (systemMediaViewController_)
        systemMediaViewController_->view()->setFrame(view()->bounds());
    HTControlCenterSectionViewController::viewDidLayoutSubviews();
}

// Translates the tapped control's number into a name, so type 3 is reported as "play".
void HTCCMediaControlsSectionController::systemMediaControlsViewControllerDidReceiveTapOnControlType(MYUSystemMediaControlsViewController&,
                                                                                                   long controlType)
{
    std::optional<std::string> name;
    switch (controlType) {
    case 1:
        name = "prev";
        break;
    case 2:
        name = "intervalRewind";
        break;
    case 3:
        name = "play";
        break;
    case 4:
        name = "next";
        break;
    case 5:
        name = "intervalForward";
        break;
    case 6:
        name = "likeban";
        break;
    default:
        // An unlisted control type leaves before the notification, so no activation without a name
        // is sent.
        return;
    }
    HTControlCenterController::notifyControlCenterControlDidActivate(name, true);
}
