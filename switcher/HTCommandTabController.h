#pragma once

#include "foundation/FNObject.h"
#include "switcher/HTCommandTabViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTWindow;
class PWKeyCommand;
class SHUIApplicationSceneDeactivationAssertion;

// The keyboard application switcher of a tablet: Command-Tab shows a bar of the recent
// applications over everything, each further Tab steps the selection and letting go of Command
// activates the chosen one through the workspace. It owns the bar's window, the short wait before
// the bar shows (a quick Command-Tab switches without showing it) and the scene deactivation held
// while the bar shows. Main thread only.
class HTCommandTabController : public FNObject, public HTCommandTabViewControllerDelegate {
public:
    HTCommandTabController();
    ~HTCommandTabController() override;

    static std::shared_ptr<HTCommandTabController> sharedInstance();
    // Command-Tab, Command-Shift-Tab and the same with Control and Option; none off tablets.
    static std::vector<std::shared_ptr<PWKeyCommand>> keyCommands();

    void activateWithKeyCommand(const std::shared_ptr<PWKeyCommand>& command);
    void next();
    void previous();
    void launchCurrentSelectedApplication();
    // Hides whatever shows; also safe when nothing does.
    void dismiss();
    bool isVisible() const;

    const std::shared_ptr<HTWindow>& window() const { return window_; }
    const std::shared_ptr<HTCommandTabViewController>& commandTabViewController() const { return viewController_; }
    bool isRevealPending() const { return timer_ != nullptr; }

    // HTCommandTabViewControllerDelegate
    void viewControllerSelectedApplicationWithBundleID(HTCommandTabViewController& controller,
                                                       const std::string& bundleIdentifier) override;
    void viewControllerWantsDismissal(HTCommandTabViewController& controller) override;

private:
    void _activateWithForwardDirection(bool forward);
    void _showCommandTabBarAfterTimer();
    void _showWindow(bool show);
    void _clearTimer();

    std::shared_ptr<HTWindow> window_;
    std::shared_ptr<HTCommandTabViewController> viewController_;
    std::shared_ptr<FNTimer> timer_;
    // Held while the bar is up: any lock that comes then closes the bar at once, or the recent
    // applications would show over the lock screen.
    std::shared_ptr<FNNotificationObservation> lockObservation_;
    const std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    // The release of Command reaches both the application object and the bar: one choice per
    // press of the switcher, made anew by the next Tab.
    bool selectionRequested_ = false;
    // Counts the choices made, so a refused one dismisses only the bar it was made in.
    std::uint64_t selections_ = 0;
};
