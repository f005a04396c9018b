#pragma once

#include "alerts/HTAlertAdapter.h"
#include "toolkit/PWViewController.h"

#include <memory>

class FNCancellable;
class GWUIAnimationFactory;
class PWImageView;
class PWLabel;

// The full-screen prompt on the phone while a car is connected: a glyph and a message asking
// the driver to lock the phone.
class HTAurigaRelockUIViewController : public PWViewController {
public:
    static constexpr double kFontSize = 54;
    static constexpr double kGlyphToCapHeight = 42;

    const std::shared_ptr<PWImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<PWLabel>& label() const { return label_; }

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;

private:
    std::shared_ptr<PWImageView> imageView_;
    FNSize imageSize_;
    std::shared_ptr<PWLabel> label_;
    double labelOffset_ = 0;
    FNSize labelSize_;
};

// Covers the phone after a car connected, when it should be locked for driving: the home button
// only dismisses it; the lock button, auto-lock or 10 s on its own lock the phone.
class HTAurigaRelockUIAlert : public HTAlertAdapter {
public:
    static constexpr double kLockDelay = 10;
    static constexpr double kAnimationDuration = 0.35;
    static constexpr int kLockSource = 7;

    HTAurigaRelockUIAlert();
    // The alert brings its own view controller; giving one is a programming error.
    explicit HTAurigaRelockUIAlert(const std::shared_ptr<PWViewController>& viewController);
    ~HTAurigaRelockUIAlert() override;

    bool isAnimatingDismiss() const { return animatingDismiss_; }
    std::shared_ptr<GWUIAnimationFactory> _animationFactory() const;

    // HTAlert
    bool handleMenuButtonTap() override;
    bool handleMenuButtonDoubleTap() override;
    bool handleMenuButtonHeld() override;
    bool handleLockButtonPressed() override;
    void handleAutoLock() override { _dismissAndLock(); }
    bool shouldPendAlertItemsWhileActive() const override { return true; }
    bool hasTranslucentBackground() const override { return true; }
    void activate() override;
    void deactivate() override;

private:
    void _animateDismiss();
    void _dismissAndLock();
    void cancelScheduledLock();
    std::weak_ptr<HTAurigaRelockUIAlert> weakSelf();

    bool animatingDismiss_ = false;
    bool dismissRequested_ = false;
    std::shared_ptr<FNCancellable> scheduledLock_;
};
