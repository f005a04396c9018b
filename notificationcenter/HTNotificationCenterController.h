#pragma once

#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNObject.h"
#include "notificationcenter/HTNotificationCenterViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTBulletinObserverViewController;
class HTNotificationCenterSettings;
class HTNotificationCenterViewController;
class HTWindow;

// Posted on the default centre by the controller around its presentations.
inline constexpr const char* HTNotificationCenterControllerWillPresentNotification = "HTNotificationCenterControllerWillPresent";
inline constexpr const char* HTNotificationCenterControllerDidPresentNotification = "HTNotificationCenterControllerDidPresent";
inline constexpr const char* HTNotificationCenterControllerMayDismissNotification = "HTNotificationCenterControllerMayDismiss";
inline constexpr const char* HTNotificationCenterControllerWillDismissNotification = "HTNotificationCenterControllerWillDismiss";
// Posted (no object) when a dismissal of the sheet has ended.
inline constexpr const char* HTNotificationCenterControllerDidDismissNotification = "HTNotificationCenterControllerDidDismissNotification";
// Posted system-wide.
inline constexpr const char* HTNotificationCenterDidPresentNotification = "HTNotificationCenterDidPresent";
// The orientation-lock override held while anything shows in the notification window for the centre.
inline constexpr const char* HTNotificationCenterControllerOrientationLockForShowList =
    "HTNotificationCenterControllerOrientationLockForShowList";

// The pull-down notification centre's controller, as far as its pages and transitions need it:
// the shared instance with the centre's tunables, the layout mode, whether the pages may show while
// locked, the clients it keeps in the notification window, whether the sheet is up, and its
// dismissal, which ends one transition duration later (at once when not animated). Main thread only.
class HTNotificationCenterController : public FNObject,
                                       public HTBulletinWindowClient,
                                       public HTNotificationCenterViewControllerDelegate {
public:
    using Completion = std::function<void()>;

    // 0 idle, 1 presenting, 2 dismissing.
    enum TransitionState : int { Idle = 0, Presenting = 1, Dismissing = 2 };
    // 0 dismissed, 1 the grabber tab only, 2 fully presented.
    enum PresentedState : int { Dismissed = 0, GrabberTab = 1, Presented = 2 };

    static std::shared_ptr<HTNotificationCenterController> sharedInstance();
    static std::shared_ptr<HTNotificationCenterController> sharedInstanceIfExists();
    static double transitionAnimationDuration() { return 0.35; }

    const std::shared_ptr<HTNotificationCenterSettings>& settings() const { return settings_; }
    // 0 phone tall, 1 phone wide, 2 pad tall, 3 pad wide; without a sheet, by the device alone.
    int layoutMode() const;
    bool isVisible() const { return transitionState_ != Idle || presentedState_ > Dismissed; }
    bool isTransitioning() const { return transitionState_ != Idle; }

    // Screens presented from the sheet keep the notification window as long as they show; a
    // registration while the centre is not up is ignored.
    void registerPresentedViewController(const std::shared_ptr<FNObject>& viewController);
    void unregisterPresentedViewController(const std::shared_ptr<FNObject>& viewController);

    // Whether the pages may show over the lock screen: only after the first passcode unlock since
    // boot, and only those that restrictions allow.
    bool isAvailableWhileLocked() const;
    bool isTodayViewAvailableWhileLocked() const;
    bool isNotificationsViewAvailableWhileLocked() const;

    void presentAnimated(bool animated);
    // The window the sheet is drawn in, with a scene of its own so that others can host it; made on
    // first use.
    const std::shared_ptr<HTWindow>& window();
    // The sheet, made with the centre's first presentation, and its notifications page (the list of
    // the bulletin server's bulletins by section or day).
    const std::shared_ptr<HTNotificationCenterViewController>& viewController() const { return viewController_; }
    std::shared_ptr<HTBulletinObserverViewController> notificationsColumn() const;
    // A home press while shown puts it away.
    bool handleMenuButtonTap()
    {
        if (!isVisible())
            return false;
        dismissAnimated(true);
        return true;
    }
    void dismissAnimated(bool animated) { dismissAnimatedCompletion(animated, nullptr); }
    // The completion runs when the dismissal ends, at once when the sheet is not up.
    void dismissAnimatedCompletion(bool animated, Completion completion);
    // The same, moving what the stepper moves (from 0, showing, to 1, gone) with the dismissal;
    // every animation begins from what is shown, so the flag changes nothing.
    void dismissAnimatedWithStepperCompletionFromCurrentState(bool animated, const std::function<void(double)>& stepper,
                                                             Completion completion, bool fromCurrentState);

    // HTNotificationCenterViewControllerDelegate
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override;
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetViewControllerHostDelegate(const HTNotificationCenterViewController&) override
    {
        return std::static_pointer_cast<HTNotificationCenterController>(shared_from_this());
    }

private:
    std::shared_ptr<HTNotificationCenterController> self()
    {
        return std::static_pointer_cast<HTNotificationCenterController>(shared_from_this());
    }
    void _registerNotificationCenterBulletinWindowClient(const std::shared_ptr<FNObject>& client);
    void _unregisterNotificationCenterBulletinWindowClient(const FNObject* client);
    static bool _isNotificationCenterViewWithFeatureKeyAvailableWhileLocked(const std::string& key,
                                                                            bool* isLockedDownByRestrictions);
    static bool _isNotificationCenterViewAvailableWhileLocked(const std::string& key);

    std::shared_ptr<HTNotificationCenterSettings> settings_;
    int transitionState_ = Idle;
    int presentedState_ = Dismissed;
    // Only while some client is registered; held weakly, as the controller is one of them.
    std::optional<std::vector<std::weak_ptr<FNObject>>> bulletinWindowClients_;
    std::shared_ptr<HTWindow> window_;
    std::shared_ptr<HTNotificationCenterViewController> viewController_;
};
