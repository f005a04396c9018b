#pragma once

#include "foundation/FNError.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTSUIRemoteViewController;

// Hosts, inside a user-notification alert's sheet, a view controller another process serves: its
// view shows what the service draws, at the size the service asks for. Main thread.
class _HTRemoteAlertContentHostViewController : public PWViewController {
public:
    using ConnectionHandler = std::function<void(const std::shared_ptr<_HTRemoteAlertContentHostViewController>& controller,
                                                 const std::optional<FNError>& error)>;

    // Asks the service for the class; the handler hears, on the main queue, the host of the served
    // controller or the error when the service offers no such class.
    static void requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(const std::string& className,
                                                                                      const std::string& serviceBundleIdentifier,
                                                                                      ConnectionHandler handler);

    explicit _HTRemoteAlertContentHostViewController(std::shared_ptr<HTSUIRemoteViewController> served);

    // Asks the service for its preferred size; once it answers, the controller takes it and the
    // reply block (if any) runs, on the main queue.
    void _getPreferredContentSizeWithReplyBlock(std::function<void()> reply);
    void viewServiceDidTerminateWithError(const std::optional<FNError>&) {}

    const std::shared_ptr<HTSUIRemoteViewController>& servedViewController() const { return served_; }
    const std::string& serviceClassName() const { return serviceClassName_; }
    void setServiceClassName(const std::string& name) { serviceClassName_ = name; }
    std::shared_ptr<FNObject> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<FNObject>& delegate) { delegate_ = delegate; }

    // PWViewController
    void loadView() override;
    std::string description() const override;

private:
    const std::shared_ptr<HTSUIRemoteViewController> served_;
    std::string serviceClassName_;
    std::weak_ptr<FNObject> delegate_;
};
