/*
 * Builds the SIM dialog from its status and routes the user's answer. The status selects string
 * keys for title and body, and canUnlock decides whether an unlock button joins the OK button.
 * Unlocking dismisses the dialog and then asks the SIM lock manager to go on. The manager is
 * looked up only if it already exists, and hears of the item's end both on certain deactivations
 * and on destruction.
 */
#include "telephony/HTSIMLockAlertItem.h"

#include "core/HTSetupManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "toolkit/PWAlertView.h"

namespace {

// A status without a key here has no title; the five network-type locks share one.
std::optional<std::string> titleKey(HTSIMStatus status)
{
    switch (status) {
    case HTSIMStatusNotInserted:
        return "MISSING_SIM_TITLE";
    case HTSIMStatusMemoryFailure:
        return "BAD_SIM_TITLE";
    case HTSIMStatusPINLocked:
        return "PIN_LOCKED_TITLE";
    case HTSIMStatusPUKLocked:
        return "PUK_LOCKED_TITLE";
    case HTSIMStatusPermanentlyLocked:
        return "PUK_HOPELESSLY_LOCKED_TITLE";
    case HTSIMStatusFixedDialingLocked:
        return "FIXED_DIALING_LOCKED_SIM_TITLE";
    case HTSIMStatusNetworkLocked:
    case HTSIMStatusCorporateLocked:
    case HTSIMStatusOperatorLocked:
    case HTSIMStatusOperatorSubsetLocked:
    case HTSIMStatusServiceProviderLocked:
        return "LOCKED_SIM_TITLE";
    default:
        return std::nullopt;
    }
}

std::optional<std::string> textKey(HTSIMStatus status)
{
    if (status == HTSIMStatusPUKLocked)
        return "PUK_LOCKED_STRING";
    if (status == HTSIMStatusPermanentlyLocked)
        return "PUK_HOPELESSLY_LOCKED_STRING";
    // A range test, so the enumerators from NetworkLocked to ServiceProviderLocked must stay
    // contiguous and contain only locks of this kind.
    if (status >= HTSIMStatusNetworkLocked && status <= HTSIMStatusServiceProviderLocked)
        return "PERSONALIZATION_LOCKED_SIM_STRING";
    return std::nullopt;
}

// The shell's phone application, over which the SIM dialog waits during setup.
constexpr const char* kPhoneApplication = "com.varnel.phone";

} // namespace

HTSIMLockAlertItem::~HTSIMLockAlertItem()
{
    // Covers items that go away without a reported deactivation. The manager may therefore hear of
    // the same item twice, and the pointer is of no use to it after this call.
    if (auto manager = HTSIMLockManager::sharedInstanceIfExists())
        manager->alertItemDismissed(this);
}

std::optional<std::string> HTSIMLockAlertItem::alertTitleForStatus(HTSIMStatus status)
{
    return alertTitleForStatusLanguageCode(status, std::nullopt);
}

std::optional<std::string> HTSIMLockAlertItem::alertTitleForStatusLanguageCode(HTSIMStatus status,
                                                                                const std::optional<std::string>& languageCode)
{
    const auto key = titleKey(status);
    if (!key)
        return std::nullopt;
    if (languageCode) {
        std::string text = FNBundle::mainBundle()->localizedStringForKeyTableLanguage(*key, "Hearth", *languageCode);
        // An empty result for the requested language falls through to the default localization.
        if (!text.empty())
            return text;
    }
    return localizedString(*key);
}

std::optional<std::string> HTSIMLockAlertItem::alertTitleForLanguageCode(const std::optional<std::string>& languageCode) const
{
    return alertTitleForStatusLanguageCode(status_, languageCode);
}

std::string HTSIMLockAlertItem::alertTextForLanguageCode(const std::optional<std::string>&) const
{
    const auto key = textKey(status_);
    return key ? localizedString(*key) : std::string();
}

bool HTSIMLockAlertItem::canUnlock() const
{
    if (status_ != HTSIMStatusPINLocked && status_ != HTSIMStatusPUKLocked)
        return false;
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    // Airplane mode rules out unlocking except during setup: a PIN-locked SIM with airplane mode
    // on gives false normally and true in setup. No telephony manager counts as airplane mode off.
    const bool airplane = telephony && telephony->isInAirplaneMode();
    return !airplane || HTSetupManager::sharedInstance()->isInSetupMode();
}

void HTSIMLockAlertItem::unlock()
{
    dismiss();
    if (auto manager = HTSIMLockManager::sharedInstanceIfExists())
        manager->attemptUnlock();
}

void HTSIMLockAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    // Cleared first because configuring again may add fewer buttons. With the passcode required
    // both stay -1, and forcesModalAlertAppearance then returns false.
    okButtonIndex_ = -1;
    unlockButtonIndex_ = -1;
    auto sheet = alertSheet();
    sheet->setTitle(alertTitleForLanguageCode(std::nullopt).value_or(""));
    const std::string text = alertTextForLanguageCode(std::nullopt);
    // Statuses such as a PIN lock have a title but no body text.
    if (!text.empty())
        sheet->setBodyText(text);
    if (requirePasscode)
        return;
    sheet->setNumberOfRows(1);
    okButtonIndex_ = sheet->addButtonWithTitle(localizedString("OK"));
    sheet->setCancelButtonIndex(okButtonIndex_);
    if (canUnlock())
        unlockButtonIndex_ = sheet->addButtonWithTitle(localizedString("UNLOCK"));
}

void HTSIMLockAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    // canUnlock is asked again at the press, since airplane mode may have changed after the button
    // was added; if unlocking is no longer possible, the button acts like OK.
    if (index == okButtonIndex_)
        buttonDismissed();
    else if (index == unlockButtonIndex_ && canUnlock())
        unlock();
    else if (index == unlockButtonIndex_)
        buttonDismissed();
}

void HTSIMLockAlertItem::performUnlockAction()
{
    if (!canUnlock()) {
        dismiss();
        return;
    }
    // Does not unlock directly: the manager brings the alert up again, and the item is not
    // dismissed here.
    if (auto manager = HTSIMLockManager::sharedInstanceIfExists())
        manager->repopAlert();
}

void HTSIMLockAlertItem::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    // Other reasons are not reported from here; a lock counts only when the item is one that
    // locking dismisses.
    if (reason == HTAlertItemDeactivationReasonAutoDismiss || HTAlertItemIsUserDeactivate(reason) ||
        (reason == HTAlertItemDeactivationReasonLock && dismissOnLock())) {
        HTTelephonyLog(FNFormat("SLM: [%p didDeactivateForReason:%i]", static_cast<const void*>(this), reason));
        if (auto manager = HTSIMLockManager::sharedInstanceIfExists())
            manager->alertItemDismissed(this);
    }
}

bool HTSIMLockAlertItem::allowInSetup() const
{
    // Refused only while the phone application is in front; without a user agent the dialog is
    // allowed.
    auto agent = HTUIGetUserAgent();
    return !(agent && agent->foregroundApplicationDisplayID() == std::optional<std::string>(kPhoneApplication));
}

bool HTSIMLockAlertItem::reappearsAfterLock() const
{
    // During setup the dialog returns after a lock whatever the base class answers.
    return HTSetupManager::sharedInstance()->isInSetupMode() || HTAlertItem::reappearsAfterLock();
}

std::string HTSIMLockAlertItem::description() const
{
    return FNFormat("<HTSIMLockAlertItem: %p; status = %d>", static_cast<const void*>(this), status_);
}
