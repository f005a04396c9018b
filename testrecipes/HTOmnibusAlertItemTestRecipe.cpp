#include "testrecipes/HTOmnibusAlertItemTestRecipe.h"

#include "alerts/HTDismissOnlyAlertItem.h"
#include "alerts/HTLaunchAlertItem.h"
#include "alerts/HTRelatedDataDeletionAlertItem.h"
#include "alerts/HTStewardLockScreenDismissOnlyAlertItem.h"
#include "alerts/HTUnsupportedURLAlertItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "core/Hearth.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "device/HTDiskSpaceAlertItem.h"
#include "device/HTLowPowerAlertItem.h"
#include "device/HTRestoreFailureAlertItem.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTDeleteIconAlertItem.h"
#include "homescreen/HTHomeScreenNagAlert.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "lockscreen/HTPasscodeAlertItem.h"
#include "lockscreen/HTPasscodeComplianceAlertItem.h"
#include "postwall/POBulletinRequest.h"
#include "softwareupdate/HTFakeSUDescriptor.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "softwareupdate/HTSoftwareUpdateController.h"
#include "telephony/HTCallPermissionAlertItem.h"
#include "telephony/HTCarrierDebuggingAlert.h"
#include "telephony/HTDataPlanCompletionAlertItem.h"
#include "telephony/HTDataPlanFailureAlertItem.h"
#include "telephony/HTPhoneAlertItem.h"
#include "telephony/HTSIMLockAlertItem.h"
#include "toolkit/PWDevice.h"

#include <atomic>
#include <type_traits>

namespace {

// The tour's position, for every instance in the process; it only grows (main thread).
std::atomic<unsigned long> htOmnibusAlertItemTourCounter{0};
const FNProcessStateReset kHTOmnibusAlertItemTourResetCounter([] { htOmnibusAlertItemTourCounter = 0; });

constexpr const char* kHTOmnibusTourWebAddress = "http://www.example.com/hearth-test";

std::string htOmnibusLocalized(const char* key)
{
    return HTAlertItem::localizedString(key);
}

std::shared_ptr<HTAlertItem> htOmnibusDismissOnly(std::string title, std::string body = {})
{
    return std::make_shared<HTDismissOnlyAlertItem>(std::move(title), std::move(body));
}

} // namespace

std::shared_ptr<HTAlertItem> HTOmnibusAlertItemTestRecipe::_nextAlertItemToTest()
{
    const unsigned long counter = ++htOmnibusAlertItemTourCounter;
    return _itemForStep(static_cast<int>((counter - 1) % kNumberOfSteps), counter);
}

std::shared_ptr<HTLeafIcon> HTOmnibusAlertItemTestRecipe::_anyLeafIcon()
{
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    const auto& leaves = model ? model->leafIconsByIdentifier() : std::nullopt;
    return leaves && !leaves->empty() ? leaves->begin()->second : nullptr;
}

std::shared_ptr<HTLeafIcon> HTOmnibusAlertItemTestRecipe::_anyUserInstalledAppIcon()
{
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    if (!model || !model->leafIconsByIdentifier())
        return nullptr;
    for (const auto& entry : *model->leafIconsByIdentifier()) {
        auto icon = std::dynamic_pointer_cast<HTApplicationIcon>(entry.second);
        if (icon && icon->application() && !icon->application()->isSystemApplication())
            return entry.second;
    }
    return nullptr;
}

std::shared_ptr<HTApplication> HTOmnibusAlertItemTestRecipe::_mapsApp()
{
    auto controller = HTApplicationController::sharedInstanceIfExists();
    return controller ? controller->applicationWithBundleIdentifier("com.varnel.Maps") : nullptr;
}

std::shared_ptr<OUDescriptor> HTOmnibusAlertItemTestRecipe::_anySUDescriptor()
{
    return std::make_shared<HTFakeSUDescriptor>();
}

std::shared_ptr<HTAlertItem> HTOmnibusAlertItemTestRecipe::_itemForStep(int step, unsigned long counter)
{
    constexpr int kPasscodeModes[9][3] = {{0, 0, 1}, {0, 1, -1}, {0, 2, -1}, {1, 0, 1}, {1, 1, -1},
                                          {1, 2, -1}, {2, 0, 1}, {2, 1, -1}, {2, 2, -1}};
    constexpr int kSIMStatuses[14] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    auto carrierName = [] { return HTDefaults::externalDefaults()->carrierDefaults()->carrierName(); };
    auto launchItem = [](int type) -> std::shared_ptr<HTAlertItem> {
        auto maps = _mapsApp();
        return std::make_shared<HTLaunchAlertItem>(type, true, maps && (maps->dataUsage() & 4),
                                                   maps ? maps->bundleIdentifier() : std::string());
    };
    auto compliance = [](const char* message, std::optional<std::string> cancel) -> std::shared_ptr<HTAlertItem> {
        return std::make_shared<HTPasscodeComplianceAlertItem>("Non-compliant passcode!", message,
                                                               htOmnibusLocalized("NON_COMPLIANT_PASSCODE_CONTINUE"), std::move(cancel));
    };
    auto phone = [](int code, const char* body) -> std::shared_ptr<HTAlertItem> {
        return std::make_shared<HTPhoneAlertItem>(FNFormat(htOmnibusLocalized("MOBILITY_MANAGEMENT_FORMAT_STRING"), code),
                                                  htOmnibusLocalized(body));
    };
    if (step >= 42 && step <= 50) {
        const int* triple = kPasscodeModes[step - 42];
        return std::make_shared<HTPasscodeAlertItem>(triple[0], triple[1], triple[2]);
    }
    if (step >= 51 && step <= 64)
        return std::make_shared<HTSIMLockAlertItem>(kSIMStatuses[step - 51]);
    auto updateItem = [](auto kind) -> std::shared_ptr<HTAlertItem> {
        return std::make_shared<typename decltype(kind)::type>(_anySUDescriptor(), HTSoftwareUpdateController::sharedInstance());
    };
    switch (step) {
    case 0:
        return std::make_shared<HTLowPowerAlertItem>(5);
    case 1:
        return updateItem(std::type_identity<HTSoftwareUpdateAvailableAlertItem>());
    case 2:
        return updateItem(std::type_identity<HTSoftwareUpdateDownloadFailedAlertItem>());
    case 3:
        return std::make_shared<HTSoftwareUpdateInstallAlertItem>(_anySUDescriptor(), HTSoftwareUpdateInstallAlertStyleInstallWithCountdown,
                                                                  HTSoftwareUpdateController::sharedInstance(), nullptr, nullptr);
    case 4:
        return updateItem(std::type_identity<HTSoftwareUpdateUnableToInstallAlertItem>());
    case 5:
        return updateItem(std::type_identity<HTSoftwareUpdateVerificationFailedAlertItem>());
    case 6:
        return updateItem(std::type_identity<HTSoftwareUpdateVerifyingUpdateAlertItem>());
    case 7:
        return std::make_shared<HTStewardLockScreenDismissOnlyAlertItem>(Hearth::_settingLanguageStringForNewLanguage(), std::string());
    case 8: {
        auto bulletin = std::make_shared<POBulletinRequest>();
        bulletin->setTitle(FNFormat("Reminder #%lu", counter));
        bulletin->setMessage("Pick up milk and eggs on the way home.\nAnd bread, if they still have any.");
        bulletin->setSectionID("TestSectionID");
        return std::make_shared<HTBulletinModalAlert>(bulletin);
    }
    case 9: {
        auto bulletin = std::make_shared<POBulletinRequest>();
        bulletin->setTitle("Alex Sample");
        bulletin->setSubtitle("Parley");
        bulletin->setMessage("Fake Mail Message with no interesting content - just this dumb message that you probably "
                             "don't want to read.  No really, go do something productive with your time!");
        bulletin->setSectionID("com.varnel.Mailer");
        bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.Mailer", nullptr));
        return std::make_shared<HTBulletinModalAlert>(bulletin);
    }
    case 12:
        return std::make_shared<HTCarrierDebuggingAlert>(htOmnibusLocalized("CARRIER_DEBUGGING_TITLE"),
                                                         htOmnibusLocalized("CARRIER_DEBUGGING_BODY"));
    case 13:
        return std::make_shared<HTDataPlanCompletionAlertItem>(carrierName(), true);
    case 14:
        return std::make_shared<HTDataPlanFailureAlertItem>(std::nullopt, carrierName(), true);
    case 15:
        return std::make_shared<HTDeleteIconAlertItem>(_anyLeafIcon());
    case 16: {
        auto item = std::make_shared<HTRelatedDataDeletionAlertItem>(_anyUserInstalledAppIcon());
        item->setHasPlayhallData(true);
        return item;
    }
    case 17: {
        auto item = std::make_shared<HTRelatedDataDeletionAlertItem>(_anyUserInstalledAppIcon());
        item->setHasVitalisData(true);
        return item;
    }
    case 18:
        return std::make_shared<HTDiskSpaceAlertItem>();
    case 19:
        return htOmnibusDismissOnly("Download Error", "Some kind of download error");
    case 20:
        return htOmnibusDismissOnly(htOmnibusLocalized("OUTGOING_CALL_FORWARDED"));
    case 21:
        return htOmnibusDismissOnly(htOmnibusLocalized("INCOMING_CALL_FORWARDED"));
    case 22:
        return htOmnibusDismissOnly(htOmnibusLocalized("CALL_FORWARDING_ACTIVE"));
    case 23:
        return htOmnibusDismissOnly(htOmnibusLocalized("DEAD_RADIO_TITLE"), htOmnibusLocalized("DEAD_RADIO_MESSAGE_TELEPHONY"));
    case 24:
        return htOmnibusDismissOnly(HTAlertItem::localizedString(PWDevice::modelSpecificLocalizedStringKeyForKey("AFTER_TCTL_SHUTDOWN_BODY")));
    case 25:
        return htOmnibusDismissOnly(htOmnibusLocalized("UNSUPPORTED_CHARGING_ACCESSORY"));
    case 26:
        return std::make_shared<HTUnsupportedURLAlertItem>(htOmnibusLocalized("RESTRICTED_URL_TITLE"),
                                                           FNFormat(htOmnibusLocalized("RESTRICTED_URL_BODY"), kHTOmnibusTourWebAddress));
    case 27:
        return std::make_shared<HTUnsupportedURLAlertItem>(htOmnibusLocalized("UNHANDLED_URL_TITLE"),
                                                           FNFormat(htOmnibusLocalized("UNHANDLED_URL_BODY"), kHTOmnibusTourWebAddress));
    case 28:
        return std::make_shared<HTHomeScreenNagAlert>(htOmnibusLocalized("REORDER_INFO_TITLE"), htOmnibusLocalized("REORDER_INFO_BODY"));
    case 29:
        return std::make_shared<HTThermalWarningAlertItem>(
            std::static_pointer_cast<HTOmnibusAlertItemTestRecipe>(shared_from_this()));
    case 30:
        return launchItem(2);
    case 31:
        return launchItem(1);
    case 32:
        return compliance("Which is bad!", std::nullopt);
    case 33:
        return compliance("Which is bad, but whatevs?", htOmnibusLocalized("NON_COMPLIANT_PASSCODE_LATER"));
    case 34:
        return compliance("Which is bad, so cancel!", htOmnibusLocalized("PASSCODE_REMINDER_CANCEL"));
    case 35:
        return phone(2, "Smart chip not provisioned");
    case 36:
        return phone(3, "Smart chip not allowed");
    case 37:
        return phone(4, "Call failed");
    case 38:
        return phone(5, "Phone not allowed");
    case 39:
        return phone(6, "Phone not allowed");
    case 40:
        return std::make_shared<HTReorderInfoAlert>();
    case 41:
        return std::make_shared<HTRestoreFailureAlertItem>();
    case 10:
    case 11: {
        const std::string url = step == 10 ? "telprompt:4085550123" : "http://www.example.com";
        return std::make_shared<HTCallPermissionAlertItem>(url, HTApplicationController::sharedInstance()->mobilePhone(),
                                                           std::string("com.varnel.trekker"));
    }
    case 65:
        return htOmnibusDismissOnly("All Done", "Bye bye now.");
    default:
        return nullptr;
    }
}

void HTOmnibusAlertItemTestRecipe::thermalWarningAlertDidTriggerAction(const std::shared_ptr<HTThermalWarningAlertItem>&,
                                                                       HTThermalWarningAction)
{
    _dismissCurrentItem();
}
