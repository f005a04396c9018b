#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTNotificationSeparatorView;
class PWColor;
class _PWBackdropView;

// The background of the Today settings screen's navigation bar: the centre's backdrop, and on a
// tablet a plain coloured view above it one point short of the bottom; on a phone a hairline
// along the bottom instead. Layout modes: 0 phone tall, 1 phone wide, 2 tablet tall, 3 tablet wide.
class HTNotificationCenterNavigationBarBackgroundView : public PWView {
public:
    static constexpr long kBackdropStyle = 11050;
    static constexpr const char* kBackdropGroupName = "HTNotificationCenterBackdropGroupName";

    explicit HTNotificationCenterNavigationBarBackgroundView(const FNRect& frame, int layoutMode = 0);
    static std::shared_ptr<HTNotificationCenterNavigationBarBackgroundView> withFrame(const FNRect& frame);
    static std::shared_ptr<HTNotificationCenterNavigationBarBackgroundView> withFrameForLayoutMode(const FNRect& frame,
                                                                                                  int layoutMode);

    int layoutMode() const { return layoutMode_; }
    const std::shared_ptr<_PWBackdropView>& backdropView() const { return backdropView_; }
    const std::shared_ptr<HTNotificationSeparatorView>& separatorView() const { return separatorView_; }
    // The tablet's background view's colour; none, and colours ignored, on a phone. The view
    // itself stays clear over its backdrop.
    std::shared_ptr<PWColor> backgroundColor() const;
    void setBackgroundColor(const std::shared_ptr<PWColor>& color) override;

    // PWView
    void layoutSubviews() override;

private:
    static bool isPadLayoutMode(int mode) { return mode == 2 || mode == 3; }
    void install();

    int layoutMode_ = 0;
    std::shared_ptr<_PWBackdropView> backdropView_;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<HTNotificationSeparatorView> separatorView_;
};
