/*
 * Carries a widget's report of whether it has content from the widget's process to the matching
 * widget on the notification centre's pages. A report arrives on a connection, where its sender is
 * identified, then moves to the main queue to be authorised, applied and answered. The shell's own
 * reports take a shorter path through a local callback, with no connection and no sender check.
 * The instance must come from the shared accessor, as that is where the delegate is set and the
 * listener started. The connection list is the state guarded by the mutex.
 */
#include "notificationcenter/HTNotificationCenterWidgetController.h"

#include "applicationregistry/ARApplicationWorkspace.h"
#include "applicationregistry/ARPluginHubProxy.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "ports/FNIPCConnection.h"
#include "groundwork/GWAuditToken.h"
#include "stagehand/SHProcessManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Where our own internal software is installed.
constexpr const char* kHTWidgetControllerInternalDirectoryName = "VarnelInternal";

// Wraps the pointer so that the process-wide slot can exist while the controller does not, which
// lets a caller look without creating one.
struct HTWidgetControllerShared {
    std::shared_ptr<HTNotificationCenterWidgetController> controller;
};
FNProcessWide<HTWidgetControllerShared> htWidgetControllerShared;
// The device is asked once per process whether it runs an internal install.
FNProcessWide<bool> htWidgetControllerInternalInstall([] { return std::make_shared<bool>(DQGetBoolAnswer("InternalBuild")); });

} // namespace

// Makes the listener but does not start it: the delegate has to be a shared pointer to this
// object, and none exists until construction ends.
HTNotificationCenterWidgetController::HTNotificationCenterWidgetController()
    : listener_(std::make_shared<FNIPCListener>(NZWidgetControllerConnectionName))
{
}

HTNotificationCenterWidgetController::~HTNotificationCenterWidgetController()
{
    // Stops the listener before its delegate is gone, then removes the local callback, which would
    // otherwise stay installed with a weak pointer that no longer locks.
    listener_->invalidate();
    NZWidgetController::setLocalHost(nullptr);
}

std::shared_ptr<HTNotificationCenterWidgetController> HTNotificationCenterWidgetController::defaultWidgetController()
{
    // The first call also starts the listener. Pass false to the function below to look without
    // that effect.
    return _sharedInstanceCreateIfNecessary(true);
}

std::shared_ptr<HTNotificationCenterWidgetController> HTNotificationCenterWidgetController::_sharedInstanceCreateIfNecessary(bool create)
{
    auto shared = htWidgetControllerShared.get();
    // An existing controller is returned as it is, without being wired a second time. With create
    // false and none made yet, the result is null.
    if (shared->controller || !create)
        return shared->controller;
    auto controller = std::make_shared<HTNotificationCenterWidgetController>();
    // Stored and given its delegate before resume(), so the first connection finds a controller
    // that is owned and ready.
    shared->controller = controller;
    controller->listener_->setDelegate(controller);
    controller->listener_->resume();
    // The shell's own reports (the battery widget's) come straight here.
    std::weak_ptr<HTNotificationCenterWidgetController> weak = controller;
    // The callback outlives this call in process-wide state. A strong capture would keep the
    // controller alive, and its destructor, which removes the callback, could not run.
    NZWidgetController::setLocalHost([weak](bool hasContent, const std::string& identifier) {
        if (auto held = weak.lock())
            held->_setHasContentForWidgetWithBundleIdentifier(hasContent, identifier);
    });
    return controller;
}

std::shared_ptr<ARApplicationProxy> HTNotificationCenterWidgetController::containingBundleProxyForWidgetWithBundleIdentifer(const std::string& identifier)
{
    if (identifier.empty())
        return nullptr;
    const auto plugin = ARPluginHubProxy::pluginHubProxyForIdentifier(identifier);
    return plugin ? plugin->containingBundle() : nullptr;
}

// No container gives nullopt rather than an empty string. The authorisation check depends on this,
// as nullopt never equals a sender's identifier.
std::optional<std::string> HTNotificationCenterWidgetController::containingBundleIdentifierForWidgetWithBundleIdentifer(const std::string& identifier)
{
    const auto application = containingBundleProxyForWidgetWithBundleIdentifer(identifier);
    if (!application)
        return std::nullopt;
    return application->applicationIdentifier();
}

bool HTNotificationCenterWidgetController::isInternalWidgetBundleIdentifier(const std::string& identifier)
{
    // The cheap tests come first: on a device without an internal install no registry lookup is
    // made.
    if (identifier.empty() || !*htWidgetControllerInternalInstall.get())
        return false;
    const auto container = containingBundleIdentifierForWidgetWithBundleIdentifer(identifier);
    auto applications = HTApplicationController::sharedInstance();
    auto application = container && applications ? applications->applicationWithBundleIdentifier(*container) : nullptr;
    // A case-sensitive search of the whole path: "/VarnelInternal/Foo.app" gives true and
    // "/Applications/Foo.app" gives false. An unknown application also gives false.
    return application && application->path().find(kHTWidgetControllerInternalDirectoryName) != std::string::npos;
}

bool HTNotificationCenterWidgetController::listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>&,
                                                                            const std::shared_ptr<FNIPCConnection>& connection)
{
    // Every widget process may connect; each report is checked on its own.
    connection->setExportedInterface(NZWidgetControllerHostInterface());
    connection->setExportedObject(shared_from_this());
    connection->setRemoteObjectInterface(NZWidgetControllerServiceInterface());
    connection->setInterruptionHandler([] { HTFLog("HTNotificationCenterWidgetController (host-side) connection interrupted"); });
    // The widget processes' connections live until they end.
    std::weak_ptr<HTNotificationCenterWidgetController> weak =
        std::static_pointer_cast<HTNotificationCenterWidgetController>(shared_from_this());
    // Held weakly because the connection stores this handler, and a strong capture would make it
    // keep itself alive.
    std::weak_ptr<FNIPCConnection> weakConnection = connection;
    connection->setInvalidationHandler([weak, weakConnection] {
        HTFLog("HTNotificationCenterWidgetController (host-side) connection invalidated");
        auto controller = weak.lock();
        if (!controller)
            return;
        // The ended connections are let go after the lock: the last reference to one joins its
        // queue, whose own invalidation may be waiting for the lock.
        std::vector<std::shared_ptr<FNIPCConnection>> ended;
        {
            std::lock_guard lock(controller->connectionsMutex_);
            const auto invalidated = weakConnection.lock();
            auto& held = controller->connections_;
            // Sweeps out other dead connections along with the one that ended. With A, B and C
            // held, B just invalidated and C no longer valid, A stays and B and C move to the
            // ended list. If the weak pointer no longer locks, validity alone decides.
            const auto kept = std::stable_partition(held.begin(), held.end(),
                                                    [&](const auto& each) { return each != invalidated && each->isValid(); });
            std::move(kept, held.end(), std::back_inserter(ended));
            held.erase(kept, held.end());
        }
    });
    {
        // Accepting and invalidating may run on different queues, so both take the lock to touch
        // the list.
        std::lock_guard lock(connectionsMutex_);
        connections_.push_back(connection);
    }
    // Resumed last. If the connection ended before it was listed, its handler would find nothing
    // to remove and the dead entry would be added afterwards.
    connection->resume();
    return true;
}

void HTNotificationCenterWidgetController::__setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& bundleIdentifier)
{
    // Null outside the handling of a message, so a direct call from inside the process does
    // nothing.
    auto connection = FNIPCConnection::currentConnection();
    if (!connection)
        return;
    // Who sent it is read now, from the token the transport stamped on the message: a process id
    // looked up later may belong to another process by then.
    const bool entitled = connection->valueForEntitlement(NZWidgetControllerHasContentEntitlement).boolValue();
    const auto& token = connection->peerAuditToken();
    const auto sender = token ? SHProcessManager::sharedInstance()->identityForPID(token->pid()) : std::nullopt;
    // Empty stands for a sender that could not be identified, through a missing token or an
    // unknown process.
    const std::string senderBundleIdentifier = sender ? sender->bundleIdentifier : std::string();
    std::weak_ptr<HTNotificationCenterWidgetController> weak =
        std::static_pointer_cast<HTNotificationCenterWidgetController>(shared_from_this());
    std::weak_ptr<FNIPCConnection> weakConnection = connection;
    // The pages belong to the main thread. Weak captures let a waiting report lapse if the
    // controller or connection goes first.
    FNQueue::main()->async([weak, weakConnection, entitled, senderBundleIdentifier, hasContent, bundleIdentifier] {
        auto controller = weak.lock();
        auto replyTo = weakConnection.lock();
        if (!controller || !replyTo)
            return;
        // Allows an entitled sender, the widget itself or its containing application: "com.a.app"
        // may report for "com.a.app.widget" if the registry says it contains it. The emptiness
        // test stops an unknown sender from matching an empty identifier. The registry lookup
        // comes last, so it runs only if the others fail.
        const bool authorised = entitled || (!senderBundleIdentifier.empty() &&
                                             (senderBundleIdentifier == bundleIdentifier ||
                                              senderBundleIdentifier == containingBundleIdentifierForWidgetWithBundleIdentifer(bundleIdentifier)));
        if (!authorised)
            return;
        // The result is ignored, so an authorised sender is answered even when no page shows the
        // widget. A refused one gets no reply.
        controller->_setHasContentForWidgetWithBundleIdentifier(hasContent, bundleIdentifier);
        replyTo->remoteObjectProxyWithErrorHandler([bundleIdentifier](const std::string& error) {
                   FNLog("%@ \"%@\": %@", "Encountered error attempting to reply to content availability request for widget with bundle ID",
                         bundleIdentifier, error);
               })
            ->send("__didReceiveHasContentRequest", {});
    });
}

bool HTNotificationCenterWidgetController::_setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& identifier)
{
    // Asks for the centre only if it exists, so a report does not bring it into being.
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    if (!centre || !centre->viewController())
        return false;
    for (const auto& column : centre->viewController()->layoutViewController()->widgetHandlingViewControllers()) {
        auto widget = column->widgetWithIdentifier(identifier);
        // The identifier is compared again, so a widget the column returns under another
        // identifier is passed over. The first exact match ends the search.
        if (!widget || widget->widgetIdentifier() != identifier)
            continue;
        widget->setHasContent(hasContent);
        // A widget without content must not go on showing an old snapshot. Nothing waits for the
        // removal, hence the null handler.
        if (!hasContent)
            widget->invalidateCachedSnapshotWithCompletionHandler(nullptr);
        return true;
    }
    return false;
}
