/*
 * Stands between an extension connection and the host that manages the widget. Events from the
 * connection become messages for the host: they are held while no host is set, delivered directly
 * once one is, and the held ones are replayed through the main queue. Calls in the other direction
 * are forwarded to the connection, and without one they do nothing or answer with a failure.
 * Create it through make(), since the constructor alone installs no handlers.
 */
#include "notificationcenter/_HTWidgetRemoteViewController.h"

#include "foundation/FNExtension.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "toolkit/_PWLYPackageView.h"

_HTWidgetRemoteViewController::_HTWidgetRemoteViewController(std::shared_ptr<FNExtensionConnection> connection)
    : connection_(std::move(connection))
{
}

// The connection is shared and may outlive this object, so the handlers installed by
// listenToConnection() are taken off it here.
_HTWidgetRemoteViewController::~_HTWidgetRemoteViewController()
{
    if (connection_) {
        connection_->setTerminationHandler(nullptr);
        connection_->setTransactionCloseHandler(nullptr);
        connection_->setHeightRequestHandler(nullptr);
        connection_->setContentHandler(nullptr);
    }
}

std::shared_ptr<_HTWidgetRemoteViewController> _HTWidgetRemoteViewController::make(std::shared_ptr<FNExtensionConnection> connection)
{
    auto controller = std::make_shared<_HTWidgetRemoteViewController>(std::move(connection));
    // Kept out of the constructor because it calls shared_from_this, which needs an existing
    // shared owner.
    controller->listenToConnection();
    return controller;
}

void _HTWidgetRemoteViewController::listenToConnection()
{
    if (!connection_)
        return;
    std::weak_ptr<_HTWidgetRemoteViewController> weakSelf = std::static_pointer_cast<_HTWidgetRemoteViewController>(shared_from_this());
    connection_->setTerminationHandler([weakSelf](const std::optional<FNError>& error) {
        // The message waits in the controller while no host listens: it names the controller weakly.
        if (auto self = weakSelf.lock())
            self->deliverToManagingHost([weakSelf, error](_HTWidgetRemoteViewControllerHost& host) {
                if (auto controller = weakSelf.lock())
                    host.widgetDidTerminateWithError(controller, error);
            });
    });
    // This handler and the two below copy just plain values into the message, so a held one keeps
    // no reference to the controller.
    connection_->setTransactionCloseHandler([weakSelf](const std::string& identifier) {
        if (auto self = weakSelf.lock())
            self->deliverToManagingHost([identifier](_HTWidgetRemoteViewControllerHost& host) { host._closeTransactionWithIdentifier(identifier); });
    });
    connection_->setHeightRequestHandler([weakSelf](double height, const std::string& requestIdentifier) {
        if (auto self = weakSelf.lock())
            self->deliverToManagingHost([height, requestIdentifier](_HTWidgetRemoteViewControllerHost& host) {
                host._handleRequestedViewHeightUsingAutolayoutRequestIdentifier(height, false, requestIdentifier);
            });
    });
    connection_->setContentHandler([weakSelf](bool hasContent) {
        if (auto self = weakSelf.lock())
            self->deliverToManagingHost([hasContent](_HTWidgetRemoteViewControllerHost& host) { host._remoteWidgetHasContentDidChange(hasContent); });
    });
}

void _HTWidgetRemoteViewController::deliverToManagingHost(HostMessage message)
{
    // The flag, not the weak pointer, decides whether to hold. If a host is destroyed without
    // setManagingHost(nullptr), the flag stays true and later messages are dropped instead of
    // piling up for the next host.
    if (!hasManagingHost_) {
        heldMessages_.push_back(std::move(message));
        return;
    }
    // The connection calls on the main queue already.
    if (auto host = host_.lock())
        message(*host);
}

void _HTWidgetRemoteViewController::setManagingHost(const std::shared_ptr<_HTWidgetRemoteViewControllerHost>& host)
{
    host_ = host;
    // Passing null switches back to holding, so messages that arrive between two hosts wait for
    // the second.
    hasManagingHost_ = host != nullptr;
    if (!hasManagingHost_)
        return;
    // What waited reaches the host after the caller has finished setting it up, in order; the
    // host is looked up when it runs, so a host gone by then hears nothing.
    auto held = std::move(heldMessages_);
    // A moved-from vector has no guaranteed contents, so it is cleared before new messages can be
    // held in it.
    heldMessages_.clear();
    // Captured apart from host_, so held messages go to the host set in this call even if another
    // replaces it before they run.
    std::weak_ptr<_HTWidgetRemoteViewControllerHost> weakHost = host_;
    for (auto& message : held) {
        FNQueue::main()->async([weakHost, message] {
            if (auto managing = weakHost.lock())
                message(*managing);
        });
    }
}

// The handlers stay installed, so a termination the connection reports afterwards still goes to
// the host.
void _HTWidgetRemoteViewController::disconnect()
{
    if (connection_)
        connection_->disconnect();
}

void _HTWidgetRemoteViewController::_cancelTouchesForCurrentEventInHostedContent()
{
    if (connection_)
        connection_->cancelTouches();
}

void _HTWidgetRemoteViewController::_openTransactionForAppearanceCallWithStateWithIdentifier(int state, const std::string& identifier)
{
    if (connection_)
        connection_->openTransaction(state, identifier);
}

// The reply is moved only in the branch that has a connection, so the other can still call it.
// There it runs at once with 2, not the 1 that HTWidgetViewController gives for no new data.
void _HTWidgetRemoteViewController::_performUpdateWithReplyHandler(std::function<void(int, bool)> reply)
{
    if (connection_)
        connection_->performUpdate(std::move(reply));
    else if (reply)
        reply(2, false);
}

void _HTWidgetRemoteViewController::_viewWillTransitionToSizeRequestIdentifier(FNSize size, const std::string& requestIdentifier)
{
    if (connection_)
        connection_->viewWillTransitionToSize(size, requestIdentifier);
}

void _HTWidgetRemoteViewController::_performOutstandingAnimationsWithRequestIdentifier(const std::string& requestIdentifier)
{
    if (connection_)
        connection_->performOutstandingAnimations(requestIdentifier);
}

void _HTWidgetRemoteViewController::_performOutstandingCompletionWithRequestIdentifier(const std::string& requestIdentifier)
{
    if (connection_)
        connection_->performOutstandingCompletion(requestIdentifier);
}

// Runs the block before returning and involves the connection in no way.
void _HTWidgetRemoteViewController::synchronizeAnimationsInActions(const std::function<void()>& actions)
{
    if (actions)
        actions();
}

std::string _HTWidgetRemoteViewController::description() const
{
    return FNFormat("<_HTWidgetRemoteViewController: %p; widget = %@>", static_cast<const void*>(this), widgetIdentifier_);
}

// Without a connection the reply runs before this returns, with no data and an error, so a caller
// that waits for it isn't left hanging.
void _HTWidgetRemoteViewController::_requestEncodedLayerTreeWithReplyHandler(
    std::function<void(const std::optional<FNData>&, const std::optional<FNError>&)> reply)
{
    if (connection_)
        connection_->requestEncodedLayerTree(std::move(reply));
    else if (reply)
        reply(std::nullopt, FNError{"FNExtensionErrorDomain", 4099, "The extension is not running."});
}

void _HTWidgetRemoteViewController::loadView()
{
    std::shared_ptr<PWView> view;
    if (auto archive = connection_ ? connection_->layerArchive() : std::nullopt) {
        // The completion writes to a local by reference and the local is read right after the
        // call, so it has to run before the loader returns. Its error is ignored: a failed load
        // just leaves the view null.
        _PWLYPackageView::loadPackageViewWithDataPublishedObjectViewClassMapCompletion(
            *archive, FNValue(), [&view](const std::shared_ptr<_PWLYPackageView>& loaded, const std::optional<FNError>&) { view = loaded; });
    }
    if (view)
        view->setClipsToBounds(true);
    // A missing connection, a missing archive and a failed load all end in a plain empty view, so
    // setView isn't given null.
    setView(view ? view : std::make_shared<PWView>());
}
