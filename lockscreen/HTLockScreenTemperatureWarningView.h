#pragma once

#include "lockscreen/HTLockOverlayView.h"

#include <memory>

class PWFont;
class PWImageView;

// The overlay of a device too hot to be used: a title, a line saying why and a thermometer, at
// heights that follow the device and, on a tablet, the orientation.
class HTLockScreenTemperatureWarningView : public HTLockOverlayView {
public:
    static constexpr int kTemperatureWarningStyle = 2;

    using HTLockOverlayView::HTLockOverlayView;
    static std::shared_ptr<HTLockScreenTemperatureWarningView> withFrame(const FNRect& frame);

    const std::shared_ptr<PWImageView>& warningIconView() const { return warningIconView_; }
    static std::shared_ptr<PWFont> _titleFont();
    static std::shared_ptr<PWFont> _subtitleFont();
    static double _titleBaseline();
    static double _subtitleBaseline();
    static double _iconYPosition();

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWImageView> warningIconView_;
};
