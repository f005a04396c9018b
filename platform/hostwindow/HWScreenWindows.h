#pragma once

#include "compositing/LYCommitObservation.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "hostwindow/HWButtonKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class FNCancellable;
class PWTouchInjector;

// What a person does in a screen's window, handed from the window system's thread to the main queue.
struct HWWindowInput {
    enum class Kind { FingerDown, FingerMove, FingerUp, LongPressDown, LongPressUp, KeyDown, KeyUp };
    Kind kind;
    std::string screenIdentifier;
    // In the screen's points.
    FNPoint point;
    HWDeviceControl control = HWDeviceControl::HomeButton;
};

// Shows each simulated screen in a window of the host's display, of the screen's size in points,
// drawn by the same renderer as every picture of the screen and redrawn after each commit (and
// frame by frame while the picture still changes or any animation runs). The window's mouse is a finger on the screen's
// simulated touch panel and its keys press the simulated device's buttons (HWButtonKeys). The
// window system runs on a thread of its own; everything that touches the shell runs on the main
// queue. Closing the main screen's window ends the program as an interrupt does.
class HWScreenWindows : public FNObject {
public:
    // Whether the host has a display to open windows on (DISPLAY or WAYLAND_DISPLAY set).
    static bool hostHasDisplay();
    // Opens the window system; nullptr, with the reason logged, when it cannot.
    static std::shared_ptr<HWScreenWindows> open();
    ~HWScreenWindows() override;

    // How long a right click holds its finger down at the least: a long press anywhere.
    static constexpr double kLongPressDuration = 1.0;

    struct Host;

private:
    HWScreenWindows();
    void scheduleFrame(bool committed);
    void presentFrame();
    void handleInput(const HWWindowInput& input);
    void pressControl(HWDeviceControl control, bool down);
    std::shared_ptr<PWTouchInjector> injectorForScreen(const std::string& identifier);

    std::unique_ptr<Host> host_;
    LYCommitObservation commits_;
    std::shared_ptr<FNCancellable> pendingFrame_;
    double lastFrameTime_ = -1;
    // Frames drawn since the picture last changed: a few more follow a change, for animations.
    int unchangedFrames_ = 0;
    std::map<std::string, std::uint64_t> shownDigests_;
    std::map<std::string, std::shared_ptr<PWTouchInjector>> injectors_;
    // The finger each mouse button holds down, and when the right one went down.
    std::optional<int> leftFinger_;
    std::optional<int> rightFinger_;
    double rightFingerDownTime_ = 0;
    std::string fingerScreen_;
    std::weak_ptr<HWScreenWindows> weakSelf_;
};
