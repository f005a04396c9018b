#pragma once

#include "car/HTAurigaSessionConfiguring.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>

class HTAurigaLockOutView;
class HTAurigaScreenController;
class HTUIAurigaStartupAnimation;
class HTAurigaSessionConfiguration;
class SHSceneContextHostManager;

// Fills the car's lock-out window with the message of the lock-out mode the car screen controller
// decided: the generic title for the passcode, a blocked phone and the setup, the assistant's or
// the thermometer with the temperature's title and message; nothing for no lock-out. A new
// lock-out message slides in over the old one; a mode asked for while the view is not loaded or
// while that runs waits, and only the latest one asked for is shown after. The lock-out's end
// leads into what the phone has in front: its car application, now playing or the car home screen.
// From the first mode until the lock-out has ended, it hosts the car's layout window, which so
// stands off the car screen under the message.
class HTAurigaLockOutViewController : public PWViewController {
public:
    explicit HTAurigaLockOutViewController(std::shared_ptr<HTAurigaSessionConfiguration> configuration);
    ~HTAurigaLockOutViewController() override;

    // The start-up animations run on its screen; without one modes change at once.
    void setScreenController(const std::shared_ptr<HTAurigaScreenController>& controller) { screenController_ = controller; }
    std::shared_ptr<HTAurigaScreenController> screenController() const { return screenController_.lock(); }

    void setLockOutMode(HTAurigaLockOutMode mode) { setLockOutModeAnimated(mode, false); }
    void setLockOutModeAnimated(HTAurigaLockOutMode mode, bool animated);
    // The mode asked for last.
    HTAurigaLockOutMode lockOutMode() const { return pendingMode_; }
    const std::shared_ptr<HTAurigaLockOutView>& lockoutView() const { return modeView_; }
    const std::shared_ptr<HTUIAurigaStartupAnimation>& startupAnimation() const { return startupAnimation_; }
    // "<class>-<address>": the name this controller hosts the layout window under.
    const std::string& layoutWindowHostRequester() const { return layoutWindowHostRequester_; }

    // PWViewController
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    class AnimationObserver;

    std::shared_ptr<HTAurigaLockOutView> _newModeViewForMode(HTAurigaLockOutMode mode) const;
    void _showMode(HTAurigaLockOutMode mode, bool animated);
    // Into the car application, now playing or the car home screen, after the phone's front.
    std::shared_ptr<HTUIAurigaStartupAnimation> _newStartupAnimationLeavingLockOut(const std::shared_ptr<HTAurigaScreenController>& screen) const;
    void _animationDidFinish();
    void _animationDidComplete();
    // Hosts the layout window's scene of the car display, moving to its current host manager.
    void _updateLayoutWindowHosting();
    void _endLayoutWindowHosting();

    const std::shared_ptr<HTAurigaSessionConfiguration> configuration_;
    // The screen controller owns this one.
    std::weak_ptr<HTAurigaScreenController> screenController_;
    HTAurigaLockOutMode mode_ = HTAurigaLockOutModeUnknown;
    HTAurigaLockOutMode pendingMode_ = HTAurigaLockOutModeUnknown;
    bool pendingAnimated_ = false;
    bool inDealloc_ = false;
    std::shared_ptr<HTAurigaLockOutView> modeView_;
    std::shared_ptr<HTAurigaLockOutView> previousModeView_;
    std::shared_ptr<HTUIAurigaStartupAnimation> startupAnimation_;
    std::shared_ptr<AnimationObserver> animationObserver_;
    std::shared_ptr<SHSceneContextHostManager> layoutWindowHostManager_;
    std::string layoutWindowHostRequester_;
};
