#pragma once

#include "core/HTWindow.h"

// The window the car screen's transitions animate in: over the car's content, secure so that it
// may show secure scenes, and never the target of a touch (the views under it keep them).
class HTAurigaAnimationWindow : public HTWindow {
public:
    using HTWindow::HTWindow;

    // PWView
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
    // HTWindow
    bool _isSecure() const override { return true; }
};
