/*
 * Carries a report of whether a widget has content to the widget host and counts the host's
 * acknowledgements. A controller without a process token passes the report to the function
 * registered in this process, on the main queue; one with a token sends it over an IPC connection
 * made on first use. The two interface functions check incoming arguments before they call the
 * exported object. The registered host has a mutex of its own, while each controller's mutex
 * guards its connection and its count.
 */
#include "notificationui/NZWidgetController.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "ports/FNIPCConnection.h"
#include "ports/FNIPCInterface.h"

namespace {

// A bundle identifier longer than this is no widget's.
constexpr std::size_t kNZWidgetControllerMaximumIdentifierLength = 1024;

// Kept apart from the controllers because setLocalHost is static; host is read and written only
// under mutex.
struct NZWidgetControllerLocalState {
    std::mutex mutex;
    NZWidgetController::LocalHost host;
};
FNProcessWide<NZWidgetControllerLocalState> nzWidgetControllerLocalState;
// Made with a null token, so its reports take the local path.
FNProcessWide<NZWidgetController> nzWidgetControllerShared([] { return std::make_shared<NZWidgetController>(nullptr); });

} // namespace

std::shared_ptr<FNIPCInterface> NZWidgetControllerHostInterface()
{
    auto interface = std::make_shared<FNIPCInterface>("_NZWidgetController_Host_IPC");
    interface->addMessage("__setHasContent:forWidgetWithBundleIdentifier:", false,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
                              auto host = dynamic_cast<_NZWidgetController_Host_IPC*>(&exported);
                              // The count is checked before any argument is read. A wrong type, or
                              // an identifier of 1025 bytes or more, makes the handler answer
                              // false without calling the host; an empty identifier passes.
                              if (!host || arguments.size() != 2 || !arguments[0].isBoolean())
                                  return false;
                              const auto identifier = arguments[1].asString();
                              if (!identifier || identifier->size() > kNZWidgetControllerMaximumIdentifierLength)
                                  return false;
                              host->__setHasContentForWidgetWithBundleIdentifier(*arguments[0].asBoolean(), std::string(*identifier));
                              return true;
                          });
    return interface;
}

std::shared_ptr<FNIPCInterface> NZWidgetControllerServiceInterface()
{
    auto interface = std::make_shared<FNIPCInterface>("_NZWidgetController_Service_IPC");
    interface->addMessage("__didReceiveHasContentRequest", false, [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
        auto service = dynamic_cast<_NZWidgetController_Service_IPC*>(&exported);
        if (!service || !arguments.empty())
            return false;
        service->__didReceiveHasContentRequest();
        return true;
    });
    return interface;
}

NZWidgetController::NZWidgetController(std::shared_ptr<GWAuditToken> process) : process_(std::move(process)) {}

NZWidgetController::~NZWidgetController()
{
    if (connection_)
        connection_->invalidate();
}

std::shared_ptr<NZWidgetController> NZWidgetController::widgetController() { return nzWidgetControllerShared.get(); }

// Replaces the earlier host. With an empty function, later reports are logged and dropped.
void NZWidgetController::setLocalHost(LocalHost host)
{
    auto state = nzWidgetControllerLocalState.get();
    std::lock_guard lock(state->mutex);
    state->host = std::move(host);
}

void NZWidgetController::setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& bundleIdentifier)
{
    if (!process_) {
        auto state = nzWidgetControllerLocalState.get();
        LocalHost host;
        {
            std::lock_guard lock(state->mutex);
            // Copied so that the lock is released before the host is used. A report already queued
            // still goes to the host it was queued with, even if setLocalHost is called in
            // between.
            host = state->host;
        }
        if (!host) {
            FNLog("No widget host to tell whether widget '%@' has content", bundleIdentifier);
            return;
        }
        FNQueue::main()->async([host, hasContent, bundleIdentifier] { host(hasContent, bundleIdentifier); });
        return;
    }
    std::shared_ptr<FNIPCConnection> connection;
    {
        std::lock_guard lock(mutex_);
        // An invalid connection is replaced at the next report, so one failure does not silence
        // the controller.
        if (!connection_ || !connection_->isValid()) {
            connection_ = FNIPCConnection::withMachServiceName(NZWidgetControllerConnectionName, process_);
            connection_->setExportedInterface(NZWidgetControllerServiceInterface());
            // Acknowledgements arrive on this object, through __didReceiveHasContentRequest.
            connection_->setExportedObject(shared_from_this());
            connection_->setRemoteObjectInterface(NZWidgetControllerHostInterface());
            connection_->resume();
        }
        // The send happens outside the lock, since __didReceiveHasContentRequest takes the same
        // mutex.
        connection = connection_;
    }
    // A failed report is only logged, not sent again. The message name and the order of arguments,
    // boolean first, have to match NZWidgetControllerHostInterface.
    connection->remoteObjectProxyWithErrorHandler([bundleIdentifier](const std::string& error) {
                  FNLog("Could not tell the widget host whether widget '%@' has content: %@", bundleIdentifier, error);
              })
        ->send("__setHasContent:forWidgetWithBundleIdentifier:", {FNValue(hasContent), FNValue(bundleIdentifier)});
}

int NZWidgetController::acknowledgedRequestCount() const
{
    std::lock_guard lock(mutex_);
    return acknowledged_;
}

// Counts acknowledgements for the whole controller, without telling which widget's report was
// meant.
void NZWidgetController::__didReceiveHasContentRequest()
{
    std::lock_guard lock(mutex_);
    ++acknowledged_;
}
