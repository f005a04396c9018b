#include "services/HTMachRemoteRequests.h"

#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "foundation/FNDistributedNotificationCenter.h"
#include "foundation/FNLog.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "services/HTRemoteViewsController.h"
#include "services/HTSheetController.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <functional>

namespace {

constexpr char kActivateRemoteAlertEntitlement[] = "com.varnel.hearth.activateRemoteAlert";
constexpr char kActivateCarRemoteAlertEntitlement[] = "com.varnel.hearth.auriga.activateRemoteAlert";

// Posts {key: flag} under the name, unless the name asks for nothing.
std::function<void(bool)> notificationHandler(const std::optional<std::string>& name, const char* key)
{
    if (!name || *name == HTSUINullNotificationName)
        return nullptr;
    return [name = *name, key](bool flag) {
        FNDistributedNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfoDeliverImmediately(
            name, {}, FNValue::dictionary({{key, flag}}), true);
    };
}

// The calling application and the request's identifier; nothing is done without both.
template <typename Work> int withCallerAndIdentifier(MPServerCall& call, int refused, Work work)
{
    auto caller = HTApplicationForAuditToken(call.token());
    auto identifier = call.string(0);
    if (!caller || !identifier)
        return refused;
    return work(caller, *identifier);
}

} // namespace

int _HTXXPresentRemoteAlert(MPServerCall& call)
{
    constexpr const char* signature = "_HTXXPresentRemoteAlert";
    const std::string serviceName = call.string(0).value_or(std::string());
    FNValue options = HTMachPropertyListFromRequest(call.bytes(1), HTMachPropertyListKind::Dictionary).value_or(FNValue());
    const bool forCar = options[HTSUIRemoteAlertOptionCarDisplay].isNumber() && options[HTSUIRemoteAlertOptionCarDisplay].boolValue();
    if (forCar && !HTAuditTokenHasEntitlement(call.token(), kActivateCarRemoteAlertEntitlement)) {
        FNLog("Entitlement %@ required to use %s with %@ option", std::string(kActivateCarRemoteAlertEntitlement), signature,
              std::string("HTSUIRemoteAlertOptionAuriga"));
        return kHTMachResultFailure;
    }
    if (!forCar && !HTMachCheckEntitlement(call.token(), kActivateRemoteAlertEntitlement, signature))
        return kHTMachResultFailure;
    // Without a view controller class there is nothing to present: say so rather than claim success.
    const FNValue& className = options[HTSUIRemoteAlertOptionViewControllerClass];
    if (serviceName.empty() || !className.isString() || className.stringValue().empty()) {
        FNLog("%s refused: a remote alert needs a service name and a view controller class -> serviceName=%@ options=%@", signature,
              serviceName, options);
        return kHTMachResultFailure;
    }
    HTWorkspaceActivateRemoteAlert(serviceName, options, notificationHandler(call.string(2), "activated"),
                                   notificationHandler(call.string(3), "deactivated"));
    return kHTMachResultSuccess;
}

int _HTXXIsNamedRemoteAlertCurrentlyActive(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kActivateRemoteAlertEntitlement, "_HTXXIsNamedRemoteAlertCurrentlyActive"))
        return kHTMachResultFailure;
    call.setUInt8(0, HTWorkspaceIsRemoteAlertServiceActive(call.string(0).value_or(std::string()), call.string(1).value_or(std::string())));
    return kHTMachResultSuccess;
}

int _HTXXRegisterRemoteView(MPServerCall& call)
{
    return withCallerAndIdentifier(call, kHTMachResultSuccess, [&](const std::shared_ptr<HTApplication>& caller, const std::string& identifier) {
        HTRemoteViewsController::sharedInstance()->registerRemoteContextIDForIdentifierOpaqueSizeApplication(
            call.uint32(1), identifier, call.uint8(2) != 0, FNSize{call.float32(3), call.float32(4)}, caller);
        return kHTMachResultSuccess;
    });
}

int _HTXXUnregisterRemoteView(MPServerCall& call)
{
    return withCallerAndIdentifier(call, kHTMachResultSuccess, [](const std::shared_ptr<HTApplication>& caller, const std::string& identifier) {
        HTRemoteViewsController::sharedInstance()->unregisterRemoteIdentifierApplication(identifier, caller);
        return kHTMachResultSuccess;
    });
}

int _HTXXPresentRemoteViewAsSheet(MPServerCall& call)
{
    return withCallerAndIdentifier(call, kHTMachResultFailure, [&](const std::shared_ptr<HTApplication>& caller, const std::string& identifier) {
        const bool presented = HTSheetController::sharedInstance()->presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
            identifier, caller, call.uint8(1) != 0, call.uint8(2) != 0);
        return presented ? kHTMachResultSuccess : kHTMachResultFailure;
    });
}

int _HTXXDismissRemoteViewSheet(MPServerCall& call)
{
    return withCallerAndIdentifier(call, kHTMachResultSuccess, [&](const std::shared_ptr<HTApplication>& caller, const std::string& identifier) {
        HTSheetController::sharedInstance()->dismissRemoteViewIdentifierForApplicationAnimated(identifier, caller, call.uint8(1) != 0);
        return kHTMachResultSuccess;
    });
}
