#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class PWScreen;
class PWWindow;

// A view that pops up over everything in a window of its own at the alert level. Popped-up views
// form one stack for the process: the top-most is the last popped up and not yet dismissed; each
// screen shows one at a time, its top-most, and dismissing the shown one shows the one beneath it
// on that screen again. A pop-up animates for a short while (isAnimating) unless asked not to.
// Main thread only.
class PWModalView : public PWView {
public:
    PWModalView();
    ~PWModalView() override;

    static std::shared_ptr<PWModalView> topMostAlert();
    // The top-most of the shown ones.
    static std::shared_ptr<PWModalView> visibleAlert();
    // Every popped-up view, bottom first.
    static std::vector<std::shared_ptr<PWModalView>> allAlerts();

    // Puts the view on top of the stack (moving it there if it is in already) and shows it, in a
    // window of the screen it was given (the main screen when none).
    virtual void popupAlertAnimated(bool animated);
    void setScreen(std::shared_ptr<PWScreen> screen) { screen_ = std::move(screen); }
    // Takes the view off the stack and hides it; a view not popped up is left alone.
    virtual void dismissAnimated(bool animated);

    // Shows the view centred in the container rather than in a window of its own (a sheet that a
    // controller presents): it takes no place in the pop-up stack, and dismissing takes it out of
    // the container. Showing it again in the same container centres it again.
    void showInContainerView(const std::shared_ptr<PWView>& container);
    bool isShownInContainer() const;

    bool isVisible() const { return visible_; }
    bool isAnimating() const { return animating_; }
    bool isPoppedUp() const;
    // Hides the view and lets go of its window (it is dismissed, or the process state is reset).
    void _releaseWindow();
    // The shown pop-ups lay out again in the application's interface orientation (it turned).
    static void _layOutPoppedUpViewsForInterfaceOrientation();
    // The pop-up's length, in seconds.
    static constexpr double kPopupDuration = 0.2;

protected:
    // The panel's size for a screen of the size, laid out centred.
    virtual FNSize panelSizeForScreenSize(FNSize screen) const = 0;
    // The window shows; the panel may draw itself now.
    virtual void willShow() {}
    // The pop-up has come fully into view (its animation ended, or at once without one).
    virtual void didShow() {}
    // Tells observers of the process that the stack changed (the application object counts sheets).
    static void noteStackChanged();

private:
    // Centred on the screen, turned with the application's interface.
    void _layOutInWindow();

    void show(bool animated);
    void hide();

    std::shared_ptr<PWWindow> window_;
    std::shared_ptr<PWScreen> screen_;
    std::weak_ptr<PWView> container_;
    bool visible_ = false;
    bool animating_ = false;
};

// Posted on the default centre with the view as object: a view popped up in its window (it is
// in that window when told), and a popped-up view dismissed.
inline constexpr const char* _PWAlertWillAppearNotification = "_PWAlertWillAppearNotification";
inline constexpr const char* _PWAlertDidDisappearNotification = "_PWAlertDidDisappearNotification";

// Posted on the default centre (no object) whenever a modal view pops up, shows, hides or goes.
inline constexpr const char* PWModalViewStackDidChangeNotification = "PWModalViewStackDidChangeNotification";
