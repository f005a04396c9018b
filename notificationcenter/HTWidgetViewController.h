#pragma once

#include "foundation/FNError.h"
#include "foundation/FNGeometry.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNBundle;
class FNExtension;
class GWAuditToken;
class HTWidgetViewController;

inline constexpr const char* HTWidgetErrorDomain = "HTWidgetErrorDomain";
enum HTWidgetErrorCode : int {
    HTWidgetErrorNoRequestedClass = 1,
    HTWidgetErrorRequestedClassNotAViewController = 2,
    HTWidgetErrorMissingImplementation = 3,
};

// The request a widget view controller is working on.
enum HTWidgetRequestState : int {
    HTWidgetRequestStateNone = 0,
    HTWidgetRequestStateConnecting = 1,
    HTWidgetRequestStateDisconnecting = 2,
    HTWidgetRequestStateInsertingView = 3,
    HTWidgetRequestStateSnapshotting = 4,
    HTWidgetRequestStateInsertingSnapshot = 5,
};
std::string HTStringFromWidgetRequestState(int state);
// A widget's name: its extension's display name, else that of the application containing it,
// else the extension's identifier (empty without an extension).
std::string HTWidgetDisplayName(const std::shared_ptr<FNExtension>& extension, const std::optional<std::string>& containingBundleIdentifier);

// The bundle the extension was installed from; none for an extension no installed application
// carries.
std::shared_ptr<FNBundle> HTWidgetExtensionBundleForPlugIn(const std::shared_ptr<FNExtension>& extension);

// The owner that answers a widget's questions; every operation is optional.
class HTWidgetViewControllerDelegate {
public:
    virtual ~HTWidgetViewControllerDelegate() = default;
    // The widget's extension, or none when it is gone.
    virtual std::shared_ptr<FNExtension> extensionForWidget(const std::shared_ptr<HTWidgetViewController>&) { return nullptr; }
    virtual void remoteViewControllerDidConnectForWidget(const std::shared_ptr<HTWidgetViewController>&) {}
    virtual void widgetRequestsLaunchOfURL(const std::shared_ptr<HTWidgetViewController>&, const std::string&) {}
    // Answers a block to run afterwards, or none.
    virtual std::function<void()> widgetDidUpdatePreferredHeightCompletion(const std::shared_ptr<HTWidgetViewController>&, float,
                                                                            std::function<void()>)
    {
        return nullptr;
    }
    virtual void contentAvailabilityDidChangeForWidget(const std::shared_ptr<HTWidgetViewController>&) {}
    virtual bool shouldRequestWidgetRemoteViewControllers() { return true; }
    virtual bool widgetShouldAttemptReconnectionAfterUnanticipatedDisconnection(const std::shared_ptr<HTWidgetViewController>&)
    {
        return false;
    }
    virtual void attemptReconnectionAfterUnanticipatedDisconnection(const std::shared_ptr<HTWidgetViewController>&) {}
    virtual int activeLayoutModeForWidget(const std::shared_ptr<HTWidgetViewController>&) { return 0; }
    virtual FNSize maxSizeForWidget(const std::shared_ptr<HTWidgetViewController>&) { return {}; }
    virtual FNEdgeInsets marginInsetsForWidget(const std::shared_ptr<HTWidgetViewController>&) { return {}; }
};

// Base of the controllers that host one widget (a row of the Today or Widgets page), and their
// factory: a widget whose bundle is one of the in-process widget bundles runs inside the shell,
// every other one (any given without a bundle path) out of process. The base answers every
// request with "not done". Main thread only.
class HTWidgetViewController : public PWViewController {
public:
    using Completion = std::function<void(bool)>;
    using ViewControllerHandler = std::function<void(const std::shared_ptr<PWViewController>&, const std::optional<FNError>&)>;
    using HeightHandler = std::function<void(float, const std::optional<FNError>&)>;

    HTWidgetViewController(std::string widgetIdentifier, std::optional<std::string> bundlePath);

    static std::shared_ptr<HTWidgetViewController> widgetViewControllerWithIdentifierBundlePath(const std::string& identifier,
                                                                                               const std::optional<std::string>& bundlePath);
    // Makes a view controller of the class (the class registry's name; none: no class) and hands
    // it, or the error, to the handler before returning. The context is not used.
    static void _requestLocalViewControllerOfClassContextHandler(const std::optional<std::string>& className,
                                                                 const std::shared_ptr<FNObject>& context,
                                                                 const ViewControllerHandler& handler);
    static void requestViewControllerContextHandler(const std::string& className, const std::shared_ptr<FNObject>& context,
                                                    const ViewControllerHandler& handler);

    const std::string& widgetIdentifier() const { return widgetIdentifier_; }
    const std::string& appBundleID() const { return appBundleID_; }
    void setAppBundleID(const std::string& identifier) { appBundleID_ = identifier; }
    bool hasContent() const { return hasContent_; }
    virtual void setHasContent(bool flag) { hasContent_ = flag; }
    int requestState() const { return requestState_; }
    virtual void setRequestState(int state) { requestState_ = state; }
    virtual bool implementsPerformUpdate() const { return false; }
    virtual std::shared_ptr<GWAuditToken> auditToken() const { return nullptr; }
    std::shared_ptr<HTWidgetViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate) { delegate_ = delegate; }
    bool isInternal() const;

    virtual void requestPreferredViewHeightWithHandler(const HeightHandler& handler);
    void _requestLaunchOfURL(const std::string& url);
    virtual void updateContentWidth(float) {}
    virtual void beginAppearanceTransitionAnimatedCompletion(bool appearing, bool animated, const Completion& completion);
    virtual void endAppearanceTransitionWithCompletion(const Completion& completion);
    virtual void hostWillPresent() {}
    virtual void hostDidPresent() {}
    virtual void hostWillDismiss() {}
    virtual void hostDidDismiss() {}
    // The completion hears the update result (1: no new data) and whether the widget updates.
    virtual void performUpdateWithCompletionHandler(const std::function<void(int, bool)>& completion);
    virtual std::shared_ptr<FNObject> _cancelTouches() { return nullptr; }
    virtual void captureSnapshotWithCompletionHandler(const Completion& completion);
    virtual void validateSnapshotViewForActiveLayoutMode() {}
    virtual void invalidateCachedSnapshotWithCompletionHandler(const Completion& completion);
    virtual void requestInsertionOfRemoteViewWithCompletionHandler(const Completion& completion);
    virtual void insertSnapshotWithCompletionHandler(const Completion& completion);
    virtual void connectRemoteViewControllerWithCompletionHandler(const Completion& completion);
    virtual void disconnectRemoteViewControllerWithCompletionHandler(const Completion& completion);
    virtual void _disconnectRemoteViewControllerImmediatelyWithCompletionHandler(const Completion& completion);

protected:
    static void notDone(const Completion& completion)
    {
        if (completion)
            completion(false);
    }

private:
    const std::string widgetIdentifier_;
    std::string appBundleID_;
    bool hasContent_ = true;
    int requestState_ = HTWidgetRequestStateNone;
    std::weak_ptr<HTWidgetViewControllerDelegate> delegate_;
};

