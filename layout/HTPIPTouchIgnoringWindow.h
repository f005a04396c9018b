#pragma once

#include "core/HTWindow.h"

// The floating video's window: a touch that would land on the window itself goes on to the
// windows below, so only the video takes touches.
class HTPIPTouchIgnoringWindow : public HTWindow {
public:
    using HTWindow::HTWindow;

    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
};
