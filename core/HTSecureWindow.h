#pragma once

#include "core/HTWindow.h"

// A shell window whose content must not be captured (screenshots, recordings).
class HTSecureWindow : public HTWindow {
public:
    using HTWindow::HTWindow;

    bool _isSecure() const override { return true; }
};
