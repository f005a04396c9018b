/*
 * Stacks a background, a light tint and the content, and keeps the background matched to the
 * contrast setting. make adds the fixed layers, picks the background once and then picks it again
 * on each contrast notification. Layout combines the stored content height with the current
 * bounds, and presentation events go straight on to the content view.
 */
#include "controlcenter/HTControlCenterContentContainerView.h"

#include "controlcenter/HTControlCenterContentView.h"
#include "core/HTCommon.h"
#include "foundation/FNNotificationCenter.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>

HTControlCenterContentContainerView::HTControlCenterContentContainerView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    contentView_ = std::make_shared<HTControlCenterContentView>(FNRect{});
    backdropView_ = std::make_shared<_PWBackdropView>(FNRect{}, _PWBackdropViewSettings::settingsForPrivateStyle(2060, HTGraphicsQuality()));
    backdropView_->setComputesColorSettings(false);
    backdropView_->setAppliesOutputSettingsAnimationDuration(1.0);
    backdropView_->setGroupName("ControlCenter");
    // A dark frost over the blur keeps the panel's white controls legible.
    backdropView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.18, 0.7));
    lighteningView_ = std::make_shared<PWView>(FNRect{});
    lighteningView_->setOpaque(false);
    lighteningView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    lighteningView_->setAlpha(0.17);
}

std::shared_ptr<HTControlCenterContentContainerView> HTControlCenterContentContainerView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTControlCenterContentContainerView>(frame);
    view->addSubview(view->lighteningView_);
    view->addSubview(view->contentView_);
    view->_updateBackground();
    // The view holds the observation, so the callback holds the view only weakly; a strong pointer
    // could keep the view alive through its own registration.
    std::weak_ptr<HTControlCenterContentContainerView> weakView = view;
    view->contrastObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weakView](const auto&) {
            if (auto self = weakView.lock())
                self->_updateBackground();
        });
    return view;
}

// Only one of the two backgrounds is in the tree at a time, and index 0 keeps it beneath the tint
// and the content. The gray view is made the first time contrast is enhanced and reused later,
// which is why it may be null elsewhere.
void HTControlCenterContentContainerView::_updateBackground()
{
    if (!PWAccessibilityIsEnhanceBackgroundContrastEnabled()) {
        if (accessibilityBackgroundView_)
            accessibilityBackgroundView_->removeFromSuperview();
        insertSubviewAtIndex(backdropView_, 0);
    } else {
        backdropView_->removeFromSuperview();
        if (!accessibilityBackgroundView_) {
            accessibilityBackgroundView_ = std::make_shared<PWView>(FNRect{});
            accessibilityBackgroundView_->setBackgroundColor(PWColor::systemGrayColor());
        }
        insertSubviewAtIndex(accessibilityBackgroundView_, 0);
    }
    // The view just inserted may have an empty or outdated frame, so a layout has to follow.
    setNeedsLayout();
}

// Only stores the height and marks the view; the frames change at the next layout pass.
void HTControlCenterContentContainerView::setContentHeight(double height)
{
    contentHeight_.store(height);
    setNeedsLayout();
}

void HTControlCenterContentContainerView::layoutSubviews()
{
    const FNRect b = bounds();
    // With a content height of 400, bounds of 200 still give a background of 400, so a half-open
    // panel shows the top of a full-size layout instead of a squeezed one. Bounds of 480 stretch
    // the background to 480 while the content stays at 400.
    const double height = std::max(contentHeight(), b.size.height);
    const FNRect background = FNRect::make(b.origin.x, b.origin.y, b.size.width, height);
    backdropView_->setFrame(background);
    lighteningView_->setFrame(background);
    if (accessibilityBackgroundView_)
        accessibilityBackgroundView_->setFrame(background);
    contentView_->setFrame(FNRect::make(b.origin.x, b.origin.y, b.size.width, contentHeight()));
}

void HTControlCenterContentContainerView::controlCenterWillPresent()
{
    contentView_->controlCenterWillPresent();
}

void HTControlCenterContentContainerView::controlCenterDidDismiss()
{
    contentView_->controlCenterDidDismiss();
}

void HTControlCenterContentContainerView::controlCenterWillBeginTransition()
{
    contentView_->controlCenterWillBeginTransition();
}

void HTControlCenterContentContainerView::controlCenterDidFinishTransition()
{
    contentView_->controlCenterDidFinishTransition();
}
