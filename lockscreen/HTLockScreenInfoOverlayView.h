#pragma once

#include "lockscreen/HTLockOverlayView.h"

#include <memory>

class PWFont;

// The information overlay's view: a one-line message and an OK button, larger on a tablet.
class HTLockScreenInfoOverlayView : public HTLockOverlayView {
public:
    using HTLockOverlayView::HTLockOverlayView;
    static std::shared_ptr<HTLockScreenInfoOverlayView> withFrame(const FNRect& frame);

    static std::shared_ptr<PWFont> _subtitleFont();
    static std::shared_ptr<PWFont> _actionFont();
};
