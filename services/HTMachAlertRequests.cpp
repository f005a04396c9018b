#include "services/HTMachAlertRequests.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMiniAlertController.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "device/HTThermalController.h"
#include "foundation/FNLog.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "stagehand/SHServiceClientAuthenticator.h"
#include "workspace/HTWorkspaceHome.h"

#include <map>
#include <set>

namespace {

constexpr char kSuppressionSectionEntitlement[] = "com.varnel.hearth.alertSuppressionSectionIdentifier";
constexpr char kThermalSuppressionEntitlement[] = "com.varnel.hearth.thermalWarningSuppression";
constexpr char kAlertItemsSuppressionEntitlement[] = "com.varnel.hearth.alertItemsSuppression";
constexpr const char* kSetSuppressionContextsName = "_HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary";

// The first fault of the contexts, logged; true when they are well formed.
bool alertRequestContextsAreWellFormed(const FNValue& value)
{
    if (!value.isDictionary()) {
        FNLog("Invalid argument: %@ must be an FNDictionary %@", value, std::string(kSetSuppressionContextsName));
        return false;
    }
    for (const auto& [section, contexts] : *value.asDictionary()) {
        if (!contexts.isArray()) {
            FNLog("Invalid argument: %@ must be an FNArray %@", contexts, std::string(kSetSuppressionContextsName));
            return false;
        }
        for (const FNValue& context : *contexts.asArray())
            if (!context.isString()) {
                FNLog("Invalid argument: %@ must be an FNString %@", context, std::string(kSetSuppressionContextsName));
                return false;
            }
    }
    return true;
}

void HTApplyAlertSuppressionContexts(const FNValue& value, const std::shared_ptr<HTApplication>& application)
{
    std::map<std::string, std::set<std::string>> contexts;
    for (const auto& [section, list] : *value.asDictionary()) {
        auto& texts = contexts[section];
        for (const FNValue& context : *list.asArray())
            texts.insert(context.stringValue());
    }
    application->setAlertSuppressionContextsBySectionIdentifier(std::move(contexts));
}

// The calling application, only while it is the one in front.
std::shared_ptr<HTApplication> alertRequestFrontmostCaller(const std::shared_ptr<GWAuditToken>& token)
{
    auto caller = HTApplicationForAuditToken(token);
    if (!caller || caller != HTWorkspaceFrontmostApplication())
        return nullptr;
    return caller;
}

// A suppression its owner holds while the client's port lives.
int alertRequestCaptureSuppression(MPServerCall& call, const char* entitlement, const char* signature,
                                   bool (*capture)(const std::shared_ptr<MPSendRight>&, const std::string&))
{
    auto port = call.takeRight(1);
    if (!HTMachCheckEntitlement(call.token(), entitlement, signature) || !HTMachClientPortCanHoldState(port, signature))
        return kHTMachResultFailure;
    return capture(port, call.string(0).value_or(std::string())) ? kHTMachResultSuccess : kHTMachResultFailure;
}

} // namespace

int _HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary(const FNValue& value, const std::shared_ptr<GWAuditToken>& token)
{
    auto caller = alertRequestFrontmostCaller(token);
    if (!caller || !alertRequestContextsAreWellFormed(value))
        return kHTMachResultFailure;
    bool ownSectionsOnly = true;
    for (const auto& entry : *value.asDictionary())
        ownSectionsOnly = ownSectionsOnly && entry.first == caller->bundleIdentifier();
    if (!ownSectionsOnly) {
        bool granted = false;
        SHServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenForEntitlementWithResult(
            token, kSuppressionSectionEntitlement, [&](bool authenticated, const std::string& account) {
                granted = authenticated;
                if (!authenticated)
                    FNLog("Entitlement %@ required for %@ to set suppression context on %@ using %s",
                          std::string(kSuppressionSectionEntitlement), account, caller->bundleIdentifier(), kSetSuppressionContextsName);
            });
        if (!granted)
            return kHTMachResultFailure;
    }
    HTApplyAlertSuppressionContexts(value, caller);
    return kHTMachResultSuccess;
}

int _HTXXSetAlertSuppressionContexts(MPServerCall& call)
{
    if (call.bytes(0).empty())
        return kHTMachResultFailure;
    auto caller = alertRequestFrontmostCaller(call.token());
    if (!caller)
        return kHTMachResultFailure; // refused unread
    auto contexts = HTMachPropertyListFromRequest(call.bytes(0), HTMachPropertyListKind::Any);
    if (!contexts)
        return kHTMachResultFailure;
    return _HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary(
        FNValue::dictionary({{caller->bundleIdentifier(), *contexts}}), call.token());
}

int _HTXXSetAlertSuppressionContextsBySectionIdentifier(MPServerCall& call)
{
    if (call.bytes(0).empty() || !alertRequestFrontmostCaller(call.token()))
        return kHTMachResultFailure; // refused unread
    auto contexts = HTMachPropertyListFromRequest(call.bytes(0), HTMachPropertyListKind::Any);
    if (!contexts)
        return kHTMachResultFailure;
    return _HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary(*contexts, call.token());
}

int _HTXXHasAlertItems(MPServerCall& call)
{
    auto alerts = HTAlertItemsController::sharedInstanceIfExists();
    call.setUInt8(0, alerts && alerts->hasAlerts());
    return kHTMachResultSuccess;
}

int _HTXXAddThermalWarningSuppressionAssertion(MPServerCall& call)
{
    return alertRequestCaptureSuppression(call, kThermalSuppressionEntitlement, "_HTXXAddThermalWarningSuppressionAssertion",
                                          [](const std::shared_ptr<MPSendRight>& port, const std::string& reason) {
                                              return HTThermalController::sharedInstance()->captureWarningSuppressionAssertionWithPortReason(port, reason);
                                          });
}

int _HTXXAddAlertItemsSuppressionAssertion(MPServerCall& call)
{
    return alertRequestCaptureSuppression(call, kAlertItemsSuppressionEntitlement, "_HTXXAddAlertItemsSuppressionAssertion",
                                          [](const std::shared_ptr<MPSendRight>& port, const std::string& reason) {
                                              return HTAlertItemsController::sharedInstance()->captureSuppressionAssertionWithPortReason(port, reason);
                                          });
}

int _HTXXWillShowMiniAlert(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    if (!caller)
        return kHTMachResultSuccess;
    // Once for each application in front that runs the caller's executable.
    for (const auto& application : HTWorkspaceForegroundApplications())
        if (application->isSameExecutableAsApplication(caller.get()))
            HTMiniAlertController::sharedInstance()->displayWillShowMiniAlert(caller);
    return kHTMachResultSuccess;
}

int _HTXXWillDismissMiniAlert(MPServerCall& call)
{
    if (auto caller = HTApplicationForAuditToken(call.token()))
        HTMiniAlertController::sharedInstance()->displayWillDismissMiniAlert(caller);
    return kHTMachResultSuccess;
}

int _HTXXDidDismissMiniAlert(MPServerCall& call)
{
    auto fence = call.takeRight(0);
    auto caller = HTApplicationForAuditToken(call.token());
    if (!caller)
        return kHTMachResultSuccess;
    HTMiniAlertController::sharedInstance()->displayDidDismissMiniAlert(caller);
    HTMachRunFenceStep(std::move(fence));
    return kHTMachResultSuccess;
}
