/*
 * Turns telephony notifications into alert items. Each class registers its observers once, under
 * an object kept in a function-local slot, and the callbacks go through the shared alert items
 * controller. The reselection side keeps at most one notice up and removes it when service is
 * back; the mobility side turns a rejection's cause number into a title and body and adds a new
 * item for each accepted callback.
 */
#include "telephony/HTNetworkAlerts.h"

#include "alerts/HTAlertItemsController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "telephony/HTPhoneAlertItem.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYTelephonyCenter.h"

namespace {

// The registrations live as long as the process state.
struct NetworkAlertRegistrations : FNObject {
    std::shared_ptr<FNNotificationObservation> availability;
};

// Returns the slot itself, so the caller both tests and fills it. Only the first letter is
// compared: 'r' selects the reselection slot and anything else the mobility one.
std::shared_ptr<NetworkAlertRegistrations>& registrations(const char* which)
{
    static std::shared_ptr<NetworkAlertRegistrations> reselection;
    static std::shared_ptr<NetworkAlertRegistrations> mobility;
    // The reset empties both slots, so a later registerForAlerts registers again instead of
    // returning early.
    static const FNProcessStateReset kReset([] {
        FNProcessState::retire(std::exchange(reselection, nullptr));
        FNProcessState::retire(std::exchange(mobility, nullptr));
    });
    return which[0] == 'r' ? reselection : mobility;
}

} // namespace

void HTNetworkReselectionAlert::registerForAlerts()
{
    auto& kept = registrations("reselection");
    // A filled slot means the observers are already in place; a second call would otherwise add
    // them twice.
    if (kept)
        return;
    kept = std::make_shared<NetworkAlertRegistrations>();
    TYTelephonyCenterAddObserver(
        HTTelephonyManager::defaultTelephonyCenter(), kept,
        [](TYTelephonyCenter&, const std::shared_ptr<FNObject>&, const std::string&, const FNValue&) { _NetworkReselect(); },
        kTYRegistrationNetworkReselectNotification, TYSuspensionBehavior::deliverImmediately);
    kept->availability = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTServiceAvailabilityChangedNotification, nullptr, nullptr, [](const auto&) { _serviceAvailabilityChanged(); });
    // A request already standing at registration is asked for directly, without waiting for a
    // notification.
    if (TYRegistrationNetworkNeedReselect())
        _NetworkReselect();
}

void HTNetworkReselectionAlert::test()
{
    _NetworkReselect();
}

void HTNetworkReselectionAlert::_NetworkReselect()
{
    HTAssertTelephonyMainThread();
    auto alerts = HTAlertItemsController::sharedInstance();
    if (!alerts->hasAlertOfClass<HTNetworkReselectionAlertItem>())
        alerts->activateAlertItem(std::make_shared<HTNetworkReselectionAlertItem>());
}

void HTNetworkReselectionAlert::_serviceAvailabilityChanged()
{
    auto alerts = HTAlertItemsController::sharedInstance();
    if (!alerts->hasAlertOfClass<HTNetworkReselectionAlertItem>())
        return;
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    // Both conditions must hold: a phone that is registered while a reselection is still pending
    // keeps its notice, and so does one without a telephony manager.
    if (telephony && telephony->registrationStatus() == HTTelephonyRegistrationStatusRegistered &&
        !TYRegistrationNetworkNeedReselect())
        alerts->deactivateAlertItemsOfClass<HTNetworkReselectionAlertItem>();
}

void HTMobilityManagementAlert::registerForAlerts()
{
    auto& kept = registrations("mobility");
    if (kept)
        return;
    kept = std::make_shared<NetworkAlertRegistrations>();
    TYTelephonyCenterAddObserver(
        HTTelephonyManager::defaultTelephonyCenter(), kept,
        [](TYTelephonyCenter&, const std::shared_ptr<FNObject>&, const std::string&, const FNValue& info) {
            _RegistrationCallback(info);
        },
        kTYRegistrationCauseCodeNotification, TYSuspensionBehavior::deliverImmediately);
}

void HTMobilityManagementAlert::test()
{
    // Takes the same path as a real rejection, and raises five separate alerts.
    for (int cause = 2; cause <= 6; ++cause)
        _RegistrationCallback(FNValue::dictionary({{kTYRegistrationCauseCode, cause}}));
}

void HTMobilityManagementAlert::_RegistrationCallback(const FNValue& info)
{
    HTAssertTelephonyMainThread();
    const FNValue& value = info[kTYRegistrationCauseCode];
    // A notification without a numeric cause is dropped.
    if (!value.isNumber())
        return;
    const auto cause = value.integerValue();
    static const char* const bodies[] = {"Smart chip not provisioned", "Smart chip not allowed", "Call failed",
                                         "Phone not allowed", "Phone not allowed"};
    // Must precede the table lookup, which is offset by two: cause 2 reads bodies[0] and cause 6
    // reads bodies[4].
    if (cause < 2 || cause > 6)
        return;
    const std::string title = FNFormat(HTAlertItem::localizedString("MOBILITY_MANAGEMENT_FORMAT_STRING").c_str(), static_cast<int>(cause));
    HTAlertItemsController::sharedInstance()->activateAlertItem(
        std::make_shared<HTPhoneAlertItem>(title, HTAlertItem::localizedString(bodies[cause - 2])));
}
