#pragma once

#include "animations/HTUIAnimationController.h"

#include <cstdint>
#include <memory>

class HTWorkspaceTransitionRequest;

// Which overlays an overlay dismissal takes away; every bit set means all of them.
enum HTDismissOverlaysOptions : std::uint32_t {
    HTDismissOverlaysOptionNotificationCenter = 1,
    HTDismissOverlaysOptionControlCenter = 2,
    HTDismissOverlaysOptionAssistant = 4,
    HTDismissOverlaysOptionCommandTab = 8,
    HTDismissOverlaysOptionAll = 0xFFFFFFFFu,
};

// Takes away what covers the screen before an application comes to the front, run as a start
// dependency in front of the real transition (or as the whole animation): at most one of the
// notification centre, the control centre and the assistant (in that order), else the keyboard
// application switcher; the banner always goes at the commit. It ends when the dismissed overlay
// reports its dismissal done.
class HTDismissOverlaysAnimationController : public HTUIAnimationController {
public:
    HTDismissOverlaysAnimationController(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
                                         std::uint32_t options);

    // Whether a controller with these options would dismiss anything now; nothing is created to
    // find out.
    static bool willDismissOverlaysForDismissOptions(std::uint32_t options);
    std::uint32_t dismissOptions() const { return dismissOptions_; }

protected:
    void _startAnimation() override;

private:
    bool _anyActivatingAppHasFlag(int setting) const;

    const std::uint32_t dismissOptions_;
};
