#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWButton;
class PWLabel;
class HTUILockOverlayView;

// Told when the overlay's action button is tapped.
class HTUILockOverlayViewDelegate {
public:
    virtual ~HTUILockOverlayViewDelegate() = default;
    virtual void handleTapGestureFromView(HTUILockOverlayView& view) = 0;
};

// A full-size view the lock screen lays over its content for a special state: a title, a
// subtitle and an action button (each shown only once it has text), in a style fixed when it is
// made (0 the default). Main thread.
class HTUILockOverlayView : public PWView {
public:
    static constexpr int kDefaultStyle = 0;

    HTUILockOverlayView(const FNRect& frame, int style);
    static std::shared_ptr<HTUILockOverlayView> withFrameStyle(const FNRect& frame, int style);

    int style() const { return style_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<PWButton>& actionButton() const { return actionButton_; }
    std::shared_ptr<HTUILockOverlayViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTUILockOverlayViewDelegate>& delegate) { delegate_ = delegate; }

    // PWView
    void layoutSubviews() override;

protected:
    // Makes the subviews; run once the view is shared.
    void _setUpSubviews();
    // For overlays whose look changes while shown.
    void _setStyle(int style) { style_ = style; }

private:
    int style_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> subtitleLabel_;
    std::shared_ptr<PWButton> actionButton_;
    std::weak_ptr<HTUILockOverlayViewDelegate> delegate_;
};
