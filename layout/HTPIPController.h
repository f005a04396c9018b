/*
 * Declares the controller that ties the picture in picture service to the shell's window stack.
 * The service calls in through its delegate methods, which decide how long the window lives, while
 * the observer callbacks written inline here all end in the same level recalculation. Other shell
 * code steers it with named hidden reasons, margins, interruptions and background starts. Those
 * calls may come when no video is floating, so the window can be null at any of them.
 */
#pragma once

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertManager.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterObserver.h"
#include "core/HTActiveInterfaceOrientationObserver.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "overlook/OLPictureInPictureController.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNValue;
class HTPIPContainerViewController;
class HTWindow;
class PWView;

// Keys for the set of hidden reasons. Whoever hides the window under one key has to show it under
// the same key, since each is tracked separately; the lock screen's is the one kept when the
// window goes away.
inline constexpr const char* HTLockScreenPictureInPictureHiddenReason = "HTLockScreenPictureInPictureHiddenReason";
inline constexpr const char* HTAppSwitcherHidePictureInPictureReason = "HTAppSwitcherHidePictureInPictureReason";
inline constexpr const char* HTHidePIPWindowForSwitcherAppExit = "HTHidePIPWindowForSwitcherAppExit";

// The shell's one host of floating video: it keeps the window the service's view controllers are
// shown in (only while one is hosted), hides it for named reasons, keeps it at its level among the
// lock screen, alerts and control centre, hands the display's margins to every floating view, and
// starts floating video for an application leaving the screen. Main thread.
class HTPIPController : public FNObject,
                        public OLPictureInPictureControllerDelegate,
                        public HTActiveInterfaceOrientationObserver,
                        public HTControlCenterObserver,
                        public HTAlertItemsControllerObserver,
                        public HTAlertManagerObserver,
                        public HTAssistantObserver {
public:
    using StartCompletion = OLPictureInPictureController::StartCompletion;

    // Asked of the service once per process.
    static bool isPictureInPictureSupported();
    static bool isAutoPictureInPictureSupported();
    static std::shared_ptr<HTPIPController> sharedInstance();
    // Null if the shared instance has not been made; for callers that should not bring it into
    // being.
    static std::shared_ptr<HTPIPController> sharedInstanceIfExists();
    ~HTPIPController() override;

    void setPictureInPictureWindowHiddenWithReason(bool hidden, const std::string& reason);
    // True while a window exists and no reason hides it. It turns false as soon as a reason is
    // added, before the fade out has finished.
    bool isPictureInPictureWindowVisible() const;
    const std::set<std::string>& pictureInPictureWindowHiddenReasons() const { return hiddenReasons_; }
    const FNEdgeInsets& pictureInPictureWindowMargin() const { return margin_; }
    // Does nothing when the margin is unchanged, even if the duration or options differ.
    void setPictureInPictureWindowMarginAnimationDurationAnimationOptions(const FNEdgeInsets& margin, double duration,
                                                                          unsigned options);

    bool shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(int pid);
    void startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
        int pid, bool animated, StartCompletion completion);
    void pictureInPictureInterruptionBegan();
    void pictureInPictureInterruptionEnded();

    // Null whenever no video is hosted, so callers have to check it.
    const std::shared_ptr<HTWindow>& _pipWindow() const { return window_; }
    bool _pointInside(FNPoint point) const;
    std::vector<std::shared_ptr<HTPIPContainerViewController>> hostedContainers() const;
    const std::shared_ptr<OLPictureInPictureController>& pictureInPictureController() const { return platform_; }

    // OLPictureInPictureControllerDelegate
    void pictureInPictureControllerDidCreatePictureInPictureViewController(
        OLPictureInPictureController& controller, const std::shared_ptr<OLPictureInPictureViewController>& viewController) override;
    void pictureInPictureControllerWillDestroyPictureInPictureViewController(
        OLPictureInPictureController& controller, const std::shared_ptr<OLPictureInPictureViewController>& viewController) override;
    // HTActiveInterfaceOrientationObserver
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(int orientation, double duration,
                                                                                               int fromOrientation) override;
    // HTControlCenterObserver
    void controlCenterWillPresent() override { _managePictureInPictureWindowLevel(); }
    void controlCenterDidDismiss() override { _managePictureInPictureWindowLevel(); }
    // HTAlertItemsControllerObserver
    void alertItemsControllerWillActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                   const std::shared_ptr<HTAlertItem>&) override
    {
    }
    // The level depends on whether an alert item is visible, so it is worked out after an
    // activation or deactivation; the notice before activation has nothing to update.
    void alertItemsControllerDidActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                  const std::shared_ptr<HTAlertItem>&) override
    {
        _managePictureInPictureWindowLevel();
    }
    void alertItemsControllerDidDeactivateAlertItemForReason(const std::shared_ptr<HTAlertItemsController>&,
                                                             const std::shared_ptr<HTAlertItem>&,
                                                             HTAlertItemDeactivationReason) override
    {
        _managePictureInPictureWindowLevel();
    }
    // Full-screen alerts put the floating video under their window while it exists.
    void alertManagerDidCreateAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) override
    {
        _managePictureInPictureWindowLevel();
    }
    void alertManagerDidTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&) override
    {
        _managePictureInPictureWindowLevel();
    }

    // HTAssistantObserver
    void assistantViewWillAppear(HTAssistantController&, int) override { _managePictureInPictureWindowLevel(); }
    void assistantViewDidDisappear(HTAssistantController&, int) override { _managePictureInPictureWindowLevel(); }

    // Works the level out from the current state of the alerts, control centre and assistant, not
    // from the event that led here, so callbacks may arrive in any order or more than once. Does
    // nothing without a window.
    void _managePictureInPictureWindowLevel();

    // Made through sharedInstance only.
    HTPIPController();
    // To be called once, after a shared_ptr owns the controller: it registers the controller with
    // the service, the notification centre and the shell's observers, and a second call would add
    // the notification blocks again.
    void startObserving();

private:
    // Throws std::bad_weak_ptr if no shared_ptr owns the controller, so it is not for use in the
    // constructor or destructor.
    std::shared_ptr<HTPIPController> self() { return std::static_pointer_cast<HTPIPController>(shared_from_this()); }
    void _createWindowAndRootViewControllerIfNeeded();
    // Called after each container is removed; does nothing while another is still hosted.
    void _destroyWindowAndRootViewControllerIfPossible();
    void _managePictureInPictureWindowVisibilityAnimated(bool animated);
    void _lockStateDidChange(const FNValue& userInfo);
    // Closes the side application while the floating video's application plays media.
    void _nowPlayingStateChangedForPartialMosaicDevice();
    void _appSwitcherWillQuitApp(const FNValue& userInfo);
    std::shared_ptr<OLPictureInPictureApplication> applicationWithProcessIdentifier(int pid) const;

    // Made in the constructor and never replaced, so it is used without null checks.
    std::shared_ptr<OLPictureInPictureController> platform_;
    // Set while at least one video is hosted. Fade blocks hold references of their own, so
    // resetting this does not always free the window at once.
    std::shared_ptr<HTWindow> window_;
    // The last margin set, rounded to float precision and kept across windows.
    FNEdgeInsets margin_;
    // The window shows only when this is empty. Reasons can be added before a window exists and
    // take effect when it is made.
    std::set<std::string> hiddenReasons_;
    // Began and not yet ended: the service hears of each start and end once, and of no end without a start.
    bool interrupted_ = false;
    // Registrations from startObserving, held for the controller's lifetime.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
