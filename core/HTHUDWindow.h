#pragma once

#include "core/HTSecureWindow.h"

// The HUD's own window: touches pass through it to what lies below, and it is never captured.
class HTHUDWindow : public HTSecureWindow {
public:
    using HTSecureWindow::HTSecureWindow;

    bool _ignoresHitTest() const { return true; }

    // PWView
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint, const std::shared_ptr<FNObject>&) override { return nullptr; }
};
