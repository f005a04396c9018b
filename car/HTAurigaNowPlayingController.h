#pragma once

#include "core/HTWindow.h"
#include "foundation/FNError.h"
#include "foundation/FNValue.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewController+DelayedPresentation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNCancellable;
class HTAurigaNowPlayingService;
class HTSUIRemoteViewController;
class SHSceneContextHostManager;

// What the car's now-playing view shows: "nowplaying" or "current", for an application.
struct HTSUICarDisplayNowPlayingStateContext {
    std::string stateName;
    std::string bundleIdentifier;
    bool operator==(const HTSUICarDisplayNowPlayingStateContext&) const = default;
};

// Hears that the media service's view ended.
class HTAurigaNowPlayingServiceDelegate {
public:
    virtual ~HTAurigaNowPlayingServiceDelegate() = default;
    virtual void nowPlayingServiceDidTerminateWithError(HTAurigaNowPlayingService* service, const FNError& error) = 0;
};

// The media service's car now-playing view, served by its process: the shell tells it which
// state to show and hears when it ends.
class HTAurigaNowPlayingService : public PWViewController {
public:
    static constexpr const char* kServiceBundleIdentifier = "com.varnel.MusicUIService";
    static constexpr const char* kViewControllerClassName = "MusicUIServiceCarDisplayBrowsableContentViewController";

    // Asks the service for its view; the handler gets the installed-to-be view controller or an
    // error, on the main queue. Cancelling the answer keeps the handler from running.
    using ConnectionHandler = std::function<void(std::shared_ptr<HTAurigaNowPlayingService>, std::optional<FNError>)>;
    static std::shared_ptr<FNCancellable> requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
        const std::string& className, const std::string& serviceBundleIdentifier, ConnectionHandler handler);

    explicit HTAurigaNowPlayingService(std::shared_ptr<HTSUIRemoteViewController> remote);
    // A service that hears its remote end terminate.
    static std::shared_ptr<HTAurigaNowPlayingService> withRemote(std::shared_ptr<HTSUIRemoteViewController> remote);

    void switchToState(const HTSUICarDisplayNowPlayingStateContext& context);
    void viewServiceDidTerminateWithError(const FNError& error);
    // Ends the connection; the service hears of it no more.
    void disconnect();

    std::shared_ptr<HTAurigaNowPlayingServiceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HTAurigaNowPlayingServiceDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<HTSUIRemoteViewController>& remoteViewController() const { return remote_; }

    // PWViewController: the service's drawn content.
    void loadView() override;

private:
    const std::shared_ptr<HTSUIRemoteViewController> remote_;
    std::weak_ptr<HTAurigaNowPlayingServiceDelegate> delegate_;
};

// Hosts the media service's now-playing view on the car screen: requests it, tells it the state
// to show, answers waiters when it is live, and reconnects when the service dies, throttled once
// failures keep coming.
class HTAurigaNowPlayingController : public PWViewController, public HTAurigaNowPlayingServiceDelegate {
public:
    static constexpr double kPresentationDelayTimeout = 10;
    static constexpr double kThrottleWindow = 60;
    static constexpr double kThrottledReconnectDelay = 5;
    static constexpr unsigned kAttemptsBeforeThrottling = 5;

    // Starts the first connection; call once owned (make()).
    static std::shared_ptr<HTAurigaNowPlayingController> make();
    HTAurigaNowPlayingController();
    ~HTAurigaNowPlayingController() override;

    bool isActive() const;
    void notifyWhenActiveWithTimeout(std::function<void(bool)> block, double timeout);
    // Hears every change of isActive (a view installed, or gone with its service).
    void setActiveDidChangeHandler(std::function<void(bool active)> handler) { activeDidChangeHandler_ = std::move(handler); }
    void switchToState(const HTSUICarDisplayNowPlayingStateContext& context);
    const std::optional<HTSUICarDisplayNowPlayingStateContext>& context() const { return context_; }

    const std::shared_ptr<HTAurigaNowPlayingService>& service() const { return service_; }
    unsigned reactivateAttempt() const { return reactivateAttempt_; }
    bool isDelayingPresentation() const { return PWViewControllerIsDelayingPresentation(this); }

    // PWViewController
    void loadView() override;

    // HTAurigaNowPlayingServiceDelegate
    void nowPlayingServiceDidTerminateWithError(HTAurigaNowPlayingService* service, const FNError& error) override;

private:
    void _reconnect();
    void _reconnectStep(double time);
    void _switchToService(const std::shared_ptr<HTAurigaNowPlayingService>& service);
    void _noteServiceFailure();
    void _notifyActive(bool active);
    void _notifyTimedOut(const std::shared_ptr<std::function<void(bool)>>& block);
    std::weak_ptr<HTAurigaNowPlayingController> weakSelf();

    std::shared_ptr<FNCancellable> cancelRequest_;
    std::shared_ptr<HTAurigaNowPlayingService> service_;
    unsigned reactivateAttempt_ = 0;
    double lastReactivationAttempt_ = 0;
    std::vector<std::shared_ptr<std::function<void(bool)>>> notifyBlocks_;
    std::optional<HTSUICarDisplayNowPlayingStateContext> context_;
    std::function<void(bool)> activeDidChangeHandler_;
};

// Where a back press the car's now-playing view left unconsumed goes.
class HTAurigaWindowDelegate {
public:
    virtual ~HTAurigaWindowDelegate() = default;
    virtual void aurigaWindowDidTriggerUnhandledBack(PWWindow* window) = 0;
};

// A car window that swallows the car's presses; each back press (type 7) that ends becomes its
// delegate's unhandled back.
template <typename Base> class HTAurigaBackForwardingWindow : public Base {
public:
    static constexpr std::int64_t kBackPressType = 7;
    using Base::Base;

    std::shared_ptr<HTAurigaWindowDelegate> aurigaWindowDelegate() const { return aurigaWindowDelegate_.lock(); }
    void setAurigaWindowDelegate(std::weak_ptr<HTAurigaWindowDelegate> delegate) { aurigaWindowDelegate_ = std::move(delegate); }

    // PWView: every press is consumed.
    void pressesBegan(const typename Base::Presses&, const std::shared_ptr<PWEvent>&) override {}
    void pressesChanged(const typename Base::Presses&, const std::shared_ptr<PWEvent>&) override {}
    void pressesCancelled(const typename Base::Presses&, const std::shared_ptr<PWEvent>&) override {}
    void pressesEnded(const typename Base::Presses& presses, const std::shared_ptr<PWEvent>&) override
    {
        for (const auto& press : presses)
            if (press && press->type() == kBackPressType)
                if (auto delegate = aurigaWindowDelegate_.lock())
                    delegate->aurigaWindowDidTriggerUnhandledBack(this);
    }

private:
    std::weak_ptr<HTAurigaWindowDelegate> aurigaWindowDelegate_;
};

// The window of the car's now-playing view, in the car's local now-playing scene.
class HTAurigaNowPlayingWindow : public HTAurigaBackForwardingWindow<HTWindow> {
public:
    // The one context the window draws into its scene with.
    static constexpr std::uint32_t kContentContextID = 1;

    using HTAurigaBackForwardingWindow<HTWindow>::HTAurigaBackForwardingWindow;

    // Whoever shows the window's scene elsewhere asks this manager.
    std::shared_ptr<SHSceneContextHostManager> contextHostManager() const;
    // The shell draws this window itself: its pixels, drawn now, become its scene's content, so
    // that the scene's host views show it as it stands.
    void _publishContentsToScene();
};
