#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "toolkit/PWView.h"

#include <atomic>
#include <memory>

class FNNotificationObservation;
class HTControlCenterContentView;
class _PWBackdropView;

// Inside the panel's sliding container: the blurred backdrop (a plain gray one while enhanced
// background contrast is on), a light tint, and the content, which keeps its own height while
// the backdrop reaches down past it when the panel is pulled above open.
class HTControlCenterContentContainerView : public PWView, public HTControlCenterObserver {
public:
    explicit HTControlCenterContentContainerView(const FNRect& frame);
    // Made shared first: it observes the contrast setting.
    static std::shared_ptr<HTControlCenterContentContainerView> make(const FNRect& frame);

    const std::shared_ptr<_PWBackdropView>& backdropView() const { return backdropView_; }
    const std::shared_ptr<HTControlCenterContentView>& contentView() const { return contentView_; }
    const std::shared_ptr<PWView>& lighteningView() const { return lighteningView_; }
    const std::shared_ptr<PWView>& accessibilityBackgroundView() const { return accessibilityBackgroundView_; }
    double contentHeight() const { return contentHeight_.load(); }
    void setContentHeight(double height);

    // PWView
    void layoutSubviews() override;

    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;
    void controlCenterWillBeginTransition() override;
    void controlCenterDidFinishTransition() override;

private:
    void _updateBackground();

    std::shared_ptr<PWView> accessibilityBackgroundView_;
    std::shared_ptr<PWView> lighteningView_;
    std::shared_ptr<_PWBackdropView> backdropView_;
    std::shared_ptr<HTControlCenterContentView> contentView_;
    std::atomic<double> contentHeight_{0};
    std::shared_ptr<FNNotificationObservation> contrastObservation_;
};
