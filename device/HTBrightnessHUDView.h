#pragma once

#include "core/HTHUDView.h"
#include "foundation/FNObject.h"

#include <memory>

class FNTimer;
class KLSDisplayBrightnessTransaction;
struct GRKeyEvent;

// The brightness HUD: the sun over the level's blocks, without a title.
class HTBrightnessHUDView : public HTHUDView {
public:
    HTBrightnessHUDView() : HTHUDView(0) {}
    static std::shared_ptr<HTBrightnessHUDView> brightnessHUDView();

protected:
    // HTHUDView
    bool displaysLabel() const override { return false; }
};

// The keyboard's brightness keys: a step of one block at a press, repeated while held, with the
// brightness HUD; a display-server brightness transaction is held while each key is down.
// Main thread.
class HTBrightnessController : public FNObject {
public:
    static std::shared_ptr<HTBrightnessController> sharedBrightnessController();
    ~HTBrightnessController() override;

    void handleBrightnessEvent(const GRKeyEvent& event);
    void cancelBrightnessEvent();
    void increaseBrightnessAndRepeat();
    void decreaseBrightnessAndRepeat();
    void adjustBacklightLevel(bool up);
    // Sets the level without showing the HUD.
    void setBrightnessLevel(float level) { _setBrightnessLevelShowHUD(level, false); }

private:
    void _setBrightnessLevelShowHUD(float level, bool show);
    void _repeat(std::shared_ptr<FNTimer>& timer, void (HTBrightnessController::*step)(), bool up);
    static void _cancel(std::shared_ptr<FNTimer>& timer);

    bool debounce_ = false;
    std::shared_ptr<KLSDisplayBrightnessTransaction> brightnessUpTransaction_;
    std::shared_ptr<KLSDisplayBrightnessTransaction> brightnessDownTransaction_;
    std::shared_ptr<FNTimer> increaseTimer_;
    std::shared_ptr<FNTimer> decreaseTimer_;
};
