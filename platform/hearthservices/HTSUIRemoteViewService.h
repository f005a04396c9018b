#pragma once

#include "foundation/FNError.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* HTSUIRemoteViewControllerRequestedBackgroundStyleDidChangeNotification =
    "HTSUIRemoteViewControllerRequestedBackgroundStyleDidChangeNotification";
class PWView;

// The shell's side of a served view controller: what the service asks of the alert that hosts
// it. Main thread.
class HTSUIRemoteViewControllerHost {
public:
    virtual ~HTSUIRemoteViewControllerHost() = default;
    virtual void remoteAlertWantsToSetIdleTimerDisabledForReason(bool disabled, const std::string& reason) = 0;
    virtual void remoteAlertWantsToLockUIAndDismiss() = 0;
    virtual void remoteAlertWantsToDismissOnUILock(bool dismiss) = 0;
    virtual void remoteAlertWantsToSetAutoLockDuration(double seconds) = 0;
    virtual void remoteAlertWantsToSetStatusBarHiddenWithDuration(bool hidden, double duration) = 0;
};

// The view controller another process serves for a remote alert, as the shell sees it: which
// service and class it is, and what the shell told it.
class HTSUIRemoteViewController : public FNObject {
public:
    HTSUIRemoteViewController(std::string serviceName, std::string className)
        : serviceName_(std::move(serviceName)), className_(std::move(className))
    {
    }
    const std::string& serviceName() const { return serviceName_; }
    const std::string& className() const { return className_; }
    void noteActivatedForCustomReason(const std::string& reason)
    {
        customReasons_.push_back(reason);
        if (customReasonHandler_)
            customReasonHandler_(reason);
    }
    // The serving process's own reaction to a reason it is told.
    void setCustomReasonHandler(std::function<void(const std::string&)> handler) { customReasonHandler_ = std::move(handler); }
    const std::vector<std::string>& customReasons() const { return customReasons_; }
    // The activities (UUIDs in text form) the service was told it was brought up to continue.
    void noteActivatedForActivityContinuationWithIdentifier(const std::string& identifier)
    {
        continuedActivities_.push_back(identifier);
    }
    const std::vector<std::string>& continuedActivities() const { return continuedActivities_; }
    // What the request that brought the alert up carried for the service (a dictionary).
    void setUserInfo(FNValue userInfo) { userInfo_ = std::move(userInfo); }
    const FNValue& userInfo() const { return userInfo_; }
    void handleDoubleHeightStatusBarTap() { ++doubleHeightTaps_; }
    int doubleHeightTaps() const { return doubleHeightTaps_; }

    // What the remote content asks of its presentation: no fade when it comes up, the wallpaper
    // seen through it, a background style (0: none).
    bool disablesFadeInAnimation() const { return disablesFadeInAnimation_; }
    void setDisablesFadeInAnimation(bool flag) { disablesFadeInAnimation_ = flag; }
    bool wantsWallpaperTunnel() const { return wantsWallpaperTunnel_; }
    void setWantsWallpaperTunnel(bool flag) { wantsWallpaperTunnel_ = flag; }
    int requestedBackgroundStyle() const { return requestedBackgroundStyle_; }
    // A change is posted as HTSUIRemoteViewControllerRequestedBackgroundStyleDidChangeNotification.
    void setRequestedBackgroundStyle(int style);
    // The shell stopped keeping the content from overriding the status bar.
    void noteShouldStopDisablingStatusBarOverrides() { stoppedDisablingStatusBarOverrides_ = true; }
    bool stoppedDisablingStatusBarOverrides() const { return stoppedDisablingStatusBarOverrides_; }

    // What the service asked of the shell: the hardware-button events it takes (1 lock, 2 volume
    // up, 4 volume down, 8 headset, 16 home) and the style overrides it keeps while it shows.
    std::uint32_t desiredHardwareButtonEvents() const { return desiredHardwareButtonEvents_; }
    void setDesiredHardwareButtonEvents(std::uint32_t events) { desiredHardwareButtonEvents_ = events; }
    std::uint32_t desiredStatusBarStyleOverrides() const { return desiredStatusBarStyleOverrides_; }
    void setDesiredStatusBarStyleOverrides(std::uint32_t overrides) { desiredStatusBarStyleOverrides_ = overrides; }
    // The service's drawn content as the host shows it (stands in for the hosted layers); none
    // for a service that draws nothing.
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<PWView> view) { contentView_ = std::move(view); }
    // Runs the actions with the service's next commit of its content: the service draws on the
    // main queue's next turn here, so they run then.
    void synchronizeAnimationsInActions(const std::function<void()>& actions);
    // The size the service asks its content be shown at (zero: it asks none).
    FNSize preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(FNSize size) { preferredContentSize_ = size; }
    // Messages of the service's own interface the host sent (name and payload), in order.
    void handleMessage(const std::string& name, FNValue payload) { messages_.emplace_back(name, std::move(payload)); }
    const std::vector<std::pair<std::string, FNValue>>& messages() const { return messages_; }
    // The home-button presses passed on to the service.
    void handleHomeButtonPressed() { ++homeButtonPresses_; }
    int homeButtonPresses() const { return homeButtonPresses_; }

    // The host that hears the service's requests; it detaches itself (nullptr) before it goes.
    void setHost(HTSUIRemoteViewControllerHost* host) { host_ = host; }
    // The service's requests of its host; with no host attached they go nowhere.
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason)
    {
        if (host_)
            host_->remoteAlertWantsToSetIdleTimerDisabledForReason(disabled, reason);
    }
    void lockUIAndDismiss()
    {
        if (host_)
            host_->remoteAlertWantsToLockUIAndDismiss();
    }
    void setShouldDismissOnUILock(bool dismiss)
    {
        if (host_)
            host_->remoteAlertWantsToDismissOnUILock(dismiss);
    }
    void setDesiredAutoLockDuration(double seconds)
    {
        if (host_)
            host_->remoteAlertWantsToSetAutoLockDuration(seconds);
    }
    void setStatusBarHiddenWithDuration(bool hidden, double duration)
    {
        if (host_)
            host_->remoteAlertWantsToSetStatusBarHiddenWithDuration(hidden, duration);
    }

    // The service ends its content: dismissed (no error) or terminated with an error; the host
    // hears it once.
    using TerminationHandler = std::function<void(const std::optional<FNError>&)>;
    void setTerminationHandler(TerminationHandler handler) { terminationHandler_ = std::move(handler); }
    void dismiss() { terminate(std::nullopt); }
    // The host ends the connection: the service lets its content go, hears nothing more from the
    // host, and its requests reach no host.
    void disconnect()
    {
        connected_ = false;
        host_ = nullptr;
        terminationHandler_ = nullptr;
        contentView_ = nullptr;
    }
    bool isConnected() const { return connected_; }
    void terminateWithError(const FNError& error) { terminate(error); }

private:
    FNValue userInfo_;
    const std::string serviceName_;
    const std::string className_;
    std::vector<std::string> customReasons_;
    std::function<void(const std::string&)> customReasonHandler_;
    std::vector<std::string> continuedActivities_;
    int doubleHeightTaps_ = 0;
    bool disablesFadeInAnimation_ = false;
    bool wantsWallpaperTunnel_ = false;
    int requestedBackgroundStyle_ = 0;
    bool stoppedDisablingStatusBarOverrides_ = false;
    std::uint32_t desiredHardwareButtonEvents_ = 0;
    std::uint32_t desiredStatusBarStyleOverrides_ = 0;
    int homeButtonPresses_ = 0;
    std::vector<std::pair<std::string, FNValue>> messages_;
    std::shared_ptr<PWView> contentView_;
    FNSize preferredContentSize_{};
    TerminationHandler terminationHandler_;
    HTSUIRemoteViewControllerHost* host_ = nullptr;
    bool connected_ = true;

    void terminate(const std::optional<FNError>& error)
    {
        if (auto handler = std::exchange(terminationHandler_, nullptr))
            handler(error);
    }
};

// The simulated view services of other processes: a service offers view controller classes (those
// its code offers, and those the device's description lists under "ViewServices", service name to
// an array of class names), and a request is answered on the main queue after the service's reply
// delay (virtual clock) with a view controller, or nothing when the service does not offer the
// class. A described class draws what its service draws in the simulation (the media service's
// car now-playing screen), else nothing.
class HTSUIRemoteViewService : public FNObject {
public:
    using Completion = std::function<void(std::shared_ptr<HTSUIRemoteViewController>)>;
    // The service's side of a controller it serves: its content and its requests, set before the
    // host gets it.
    using Serving = std::function<void(const std::shared_ptr<HTSUIRemoteViewController>&)>;

    static std::shared_ptr<HTSUIRemoteViewService> sharedInstance();

    // The world's side: what services exist and how long they take to answer.
    void offerViewControllerClass(const std::string& serviceName, const std::string& className);
    void offerViewControllerClassServing(const std::string& serviceName, const std::string& className, Serving serving);
    void setReplyDelay(double seconds) { replyDelay_ = seconds; }
    // Every request asked, in order, as (service, class).
    const std::vector<std::pair<std::string, std::string>>& requests() const { return requests_; }

    void requestViewControllerWithServiceClass(const std::string& serviceName, const std::string& className,
                                               Completion completion);

private:
    // The device's own view service of that class, served; nothing when the device has none.
    std::shared_ptr<HTSUIRemoteViewController> describedViewController(const std::string& serviceName,
                                                                       const std::string& className) const;

    std::map<std::string, std::set<std::string>> offered_;
    std::map<std::pair<std::string, std::string>, Serving> serving_;
    std::vector<std::pair<std::string, std::string>> requests_;
    double replyDelay_ = 0;
};
