#pragma once

#include "toolkit/PWView.h"

// The maker's logo on a plain ground, centred at a fifth of the shorter side: what the screen
// shows while the shell restarts for a language change during setup.
class HTUIVarnelLogoView : public PWView {
public:
    // A black ground with a white logo, or white with black.
    explicit HTUIVarnelLogoView(bool blackBackground);

    bool hasBlackBackground() const { return blackBackground_; }
    void layoutSubviews() override;

private:
    void _drawLogo();

    const bool blackBackground_;
    FNSize drawnSize_{};
};
