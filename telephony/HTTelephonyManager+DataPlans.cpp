#include "telephony/HTTelephonyManager.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "services/HTSheetController.h"
#include "telephony/HTDataPlanActivationAlertItem.h"
#include "telephony/HTDataPlanCompletionAlertItem.h"
#include "telephony/HTDataPlanExpirationAlertItem.h"
#include "telephony/HTDataPlanFailureAlertItem.h"
#include "telephony/HTDataPlanUsageAlertItem.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYServerConnection.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

std::optional<std::string> accountURL(const FNValue& info)
{
    if (auto text = info[kTYRegistrationCellularDataPlanAccountURL].asString())
        return std::string(*text);
    return std::nullopt;
}

bool isTrue(const FNValue& value)
{
    return value.isBoolean() && value.boolValue();
}

} // namespace

void HTTelephonyManager::_DataPlanActivateFailed(const FNValue& info)
{
    // Only an application that uses network data needs the plan.
    auto frontmost = HTWorkspaceFrontmostApplication();
    if (!frontmost || frontmost->dataUsage() == 0 || frontmost->hasShownDataPlanAlertSinceLock())
        return;
    auto activation = HTApplicationController::sharedInstance()->dataActivation();
    if (activation && HTSheetController::sharedInstance()->isShowingSheetsForApplication(activation))
        return;
    auto defaults = HTDefaults::localDefaults()->miscellaneousDefaults();
    const long prompts = defaults->dataPlanActivationPromptCount();
    HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTDataPlanActivationAlertItem>(
        accountURL(info), isTrue(info[kTYRegistrationCellularDataPlanNewAccount]), prompts == 2));
    frontmost->setHasShownDataPlanAlertSinceLock(true);
    // Every third prompt offers to turn the prompts off.
    defaults->setDataPlanActivationPromptCount(prompts == 2 ? 0 : prompts + 1);
}

void HTTelephonyManager::_DataPlanStatusHandler(const FNValue& info)
{
    const FNValue& type = info[kTYCellularDataPlanStatusTypeKey];
    if (!type.isString()) {
        HTTelephonyLog(FNFormat("Ignoring unsuccessful data plan status (statusType='%@')", type));
        return;
    }
    const auto url = accountURL(info);
    std::shared_ptr<HTAlertItem> item;
    if (type.stringValue() == kTYCellularDataPlanActivationStatus) {
        const auto carrierName = HTTelephonyBoundedNetworkName(HTDefaults::externalDefaults()->carrierDefaults()->carrierName());
        auto connection = _serverConnection();
        if (!connection)
            return;
        std::optional<std::string> ignored;
        if (_TYServerConnectionCopyOperatorName(connection, &ignored).failed())
            return;
        const bool newAccount = isTrue(info[kTYRegistrationCellularDataPlanNewAccount]);
        if (isTrue(info[kTYCellularDataPlanActivationSuccessKey]))
            item = std::make_shared<HTDataPlanCompletionAlertItem>(carrierName, newAccount);
        else
            item = std::make_shared<HTDataPlanFailureAlertItem>(url, carrierName, newAccount);
    } else if (type.stringValue() == kTYCellularDataPlanUsageStatus) {
        const FNValue& usage = info[kTYCellularDataPlanUsageKey];
        const FNValue& bucket = info[kTYCellularDataPlanBucketPlanSizeKey];
        const FNValue& limit = bucket.isNumber() ? bucket : info[kTYCellularDataPlanTimedPlanUsageCapKey];
        if (usage.isNumber() && usage.doubleValue() != 0) {
            if (!limit.isNumber()) {
                HTTelephonyLogBoth(FNFormat("Unsupported combination of usage values (%@=%@, %@=%@, %@=%@)", kTYCellularDataPlanUsageKey,
                                            usage, kTYCellularDataPlanBucketPlanSizeKey, bucket,
                                            kTYCellularDataPlanTimedPlanUsageCapKey, info[kTYCellularDataPlanTimedPlanUsageCapKey]));
                return;
            }
            const float used = static_cast<float>(usage.doubleValue());
            const float size = static_cast<float>(limit.doubleValue());
            float remaining = 1.0f;
            if (used > 0 && size > 0)
                remaining = (size - used) / size;
            item = std::make_shared<HTDataPlanUsageAlertItem>(url, static_cast<double>(remaining));
        } else if (isTrue(info[kTYCellularDataPlanAutorenewEnabledKey])) {
            HTTelephonyLog("Ignoring data plan expiration notification because autorenew is enabled");
            return;
        } else if (auto end = info[kTYCellularDataPlanTimedPlanPeriodEndDateKey].asDate(); end && *end > FNDate::now()) {
            HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTDataPlanExpirationAlertItem>();
            item = std::make_shared<HTDataPlanExpirationAlertItem>(url, *end);
        } else {
            HTTelephonyLog("Data plan expiration did not include expiration date");
            return;
        }
    } else {
        HTTelephonyLog(FNFormat("Unknown data plan status type '%@'", type));
        return;
    }
    HTAlertItemsController::sharedInstance()->activateAlertItem(item);
}
