#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class NZInteractiveNotificationHostViewController;

// What hosted notification content tells the controller showing it.
class NZHostViewControllerDelegate {
public:
    virtual ~NZHostViewControllerDelegate() = default;
    virtual void hostViewControllerDidChangePreferredContentSize(NZInteractiveNotificationHostViewController&) {}
    virtual void hostViewControllerDidRequestDismissal(NZInteractiveNotificationHostViewController&) {}
    virtual void hostViewControllerDidRequestSticky(NZInteractiveNotificationHostViewController&, bool) {}
    // Whether a tap beside the notification may put it away.
    virtual void hostViewControllerServiceRequestedDismissalEnabled(NZInteractiveNotificationHostViewController&, bool) {}
};

// The service another process runs for a view shown below a notification's banner, as the
// notification's interactive content names it; valid when it names both.
class NZInlayViewService {
public:
    NZInlayViewService(std::string viewControllerClassName, std::string bundleIdentifier)
        : viewControllerClassName_(std::move(viewControllerClassName)), bundleIdentifier_(std::move(bundleIdentifier))
    {
    }
    bool isValid() const { return !viewControllerClassName_.empty() && !bundleIdentifier_.empty(); }
    const std::string& viewControllerClassName() const { return viewControllerClassName_; }
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }

private:
    std::string viewControllerClassName_;
    std::string bundleIdentifier_;
};

// Interactive content below a pulled-down notification: a view another process draws for the
// notification's application, asked for by name, or a local input such as the quick reply. The
// base is local; content of another process answers disconnect.
class NZInteractiveNotificationHostViewController : public PWViewController {
public:
    using Completion = std::function<void(const std::shared_ptr<NZInteractiveNotificationHostViewController>&)>;

    // Asks the content service for the named view controller of the service; the completion
    // runs on the main queue with the connected host, or nullptr when the service has none.
    static void requestInteractiveNotificationControllerWithNameBundleIdentifierContextCompletion(
        const std::string& name, const std::string& bundleIdentifier, const FNValue& context, Completion completion);

    void setDelegate(const std::shared_ptr<NZHostViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<NZHostViewControllerDelegate> delegate() const { return delegate_.lock(); }

    virtual bool showsKeyboard() const { return false; }
    virtual double bottomOverhangHeight() const { return 0; }
    double maximumHeight() const { return maximumHeight_; }
    void setMaximumHeight(double height) { maximumHeight_ = height; }
    virtual void interactiveNotificationDidAppear() {}
    virtual void willPresentFromActionIdentifier(const std::optional<std::string>&) {}
    virtual void handleActionIdentifier(const std::optional<std::string>&) {}
    // The context the notification's default action runs with; none for local content.
    virtual void getActionContextWithCompletion(std::function<void(const std::shared_ptr<FNObject>&)> completion)
    {
        completion(nullptr);
    }
    // The view service the content wants below its banner; none for local content.
    virtual std::optional<NZInlayViewService> inlayViewService() const { return std::nullopt; }
    // Content of another process answers disconnect, which ends its connection.
    virtual bool respondsToDisconnect() const { return false; }
    virtual void disconnect() {}

private:
    double maximumHeight_ = 0;
    std::weak_ptr<NZHostViewControllerDelegate> delegate_;
};
