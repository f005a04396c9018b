#pragma once

#include "foundation/FNError.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNValue.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNExtensionConnection;

// What hears a remote widget's service: its end, transactions it closed and heights it asks for.
// Called on the main thread.
class _HTWidgetRemoteViewControllerHost {
public:
    virtual ~_HTWidgetRemoteViewControllerHost() = default;
    virtual void widgetDidTerminateWithError(const std::shared_ptr<class _HTWidgetRemoteViewController>& widget,
                                             const std::optional<FNError>& error) = 0;
    virtual void _closeTransactionWithIdentifier(const std::string& identifier) = 0;
    virtual void _handleRequestedViewHeightUsingAutolayoutRequestIdentifier(double height, bool usingAutolayout,
                                                                           const std::string& requestIdentifier) = 0;
    virtual void _remoteWidgetHasContentDidChange(bool hasContent) = 0;
};

// The view controller standing in the shell for a widget's view in its extension's process: it
// forwards the host's calls to the service and the service's callbacks to its managing host.
class _HTWidgetRemoteViewController : public PWViewController {
public:
    explicit _HTWidgetRemoteViewController(std::shared_ptr<FNExtensionConnection> connection);
    ~_HTWidgetRemoteViewController() override;
    // Made listening to its service at once: what the service sends before a managing host is set
    // waits, in order, and reaches the host once one is set (and again waits while none is).
    static std::shared_ptr<_HTWidgetRemoteViewController> make(std::shared_ptr<FNExtensionConnection> connection);

    const std::shared_ptr<FNExtensionConnection>& connection() const { return connection_; }
    bool _isValid() const { return valid_; }
    void _setValid(bool valid) { valid_ = valid; }
    void setManagingHost(const std::shared_ptr<_HTWidgetRemoteViewControllerHost>& host);
    bool hasManagingHost() const { return hasManagingHost_; }
    void _setWidgetIdentifier(const std::string& identifier) { widgetIdentifier_ = identifier; }
    const std::string& widgetIdentifier() const { return widgetIdentifier_; }
    void setInheritsSecurity(bool flag) { inheritsSecurity_ = flag; }
    bool inheritsSecurity() const { return inheritsSecurity_; }
    void setServiceViewShouldShareTouchesWithHost(bool flag) { sharesTouches_ = flag; }
    bool serviceViewShouldShareTouchesWithHost() const { return sharesTouches_; }

    void disconnect();
    void _cancelTouchesForCurrentEventInHostedContent();
    void _openTransactionForAppearanceCallWithStateWithIdentifier(int state, const std::string& identifier);
    // The reply may come on another thread.
    void _performUpdateWithReplyHandler(std::function<void(int result, bool implementsUpdates)> reply);
    void _viewWillTransitionToSizeRequestIdentifier(FNSize size, const std::string& requestIdentifier);
    void _performOutstandingAnimationsWithRequestIdentifier(const std::string& requestIdentifier);
    void _performOutstandingCompletionWithRequestIdentifier(const std::string& requestIdentifier);
    // Runs the actions now, so the service's animations share their animation transaction.
    void synchronizeAnimationsInActions(const std::function<void()>& actions);
    // The reply may come on another thread; a failed call to the service has no data and an error.
    void _requestEncodedLayerTreeWithReplyHandler(
        std::function<void(const std::optional<FNData>& data, const std::optional<FNError>& error)> reply);
    // The service's view: the layers the extension draws.
    void loadView() override;

    std::string description() const override;

private:
    using HostMessage = std::function<void(_HTWidgetRemoteViewControllerHost& host)>;
    void listenToConnection();
    // Hands a message from the service to the managing host on the main queue, or keeps it until
    // a host is set.
    void deliverToManagingHost(HostMessage message);

    const std::shared_ptr<FNExtensionConnection> connection_;
    std::weak_ptr<_HTWidgetRemoteViewControllerHost> host_;
    bool hasManagingHost_ = false;
    std::vector<HostMessage> heldMessages_;
    std::string widgetIdentifier_;
    bool valid_ = false;
    bool inheritsSecurity_ = false;
    bool sharesTouches_ = false;
};
