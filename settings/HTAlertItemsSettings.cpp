#include "settings/HTAlertItemsSettings.h"

#include "alerts/HTLaunchAlertItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNClassRegistry.h"
#include "settings/HTSettingsRows.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSSwitchRow.h"

namespace {

constexpr const char* kInstallItem = "HTSoftwareUpdateInstallAlertItem";
constexpr const char* kPasscodeItem = "HTPasscodeAlertItem";
constexpr std::int64_t kLaunchInCallToken = 18;
constexpr const char* kMapsBundleIdentifier = "com.varnel.Maps";
constexpr std::uint32_t kCellularDataUsage = 4;

// By token. The simple-passcode type is 1 for a simple passcode and -1 for the others.
const HTAlertTestItem kTestItems[] = {
    {"None", nullptr, std::nullopt},
    {"SU (verify)", "HTSoftwareUpdateVerifyingUpdateAlertItem", std::nullopt},
    {"SU (install-1-auto-download)", kInstallItem, std::nullopt},
    {"SU (install-2-countdown)", kInstallItem, std::nullopt},
    {"SU (install-3-non-countdown)", kInstallItem, std::nullopt},
    {"SU (unable to install)", "HTSoftwareUpdateUnableToInstallAlertItem", std::nullopt},
    {"SU (verification failed)", "HTSoftwareUpdateVerificationFailedAlertItem", std::nullopt},
    {"Bulletin (VIP)", "HTBulletinModalAlert", std::nullopt},
    {"Passcode (old simple)", kPasscodeItem, HTAlertTestItem::Passcode{0, 0, 1}},
    {"Passcode (old long)", kPasscodeItem, HTAlertTestItem::Passcode{0, 1, -1}},
    {"Passcode (old complex)", kPasscodeItem, HTAlertTestItem::Passcode{0, 2, -1}},
    {"Passcode (new simple)", kPasscodeItem, HTAlertTestItem::Passcode{1, 0, 1}},
    {"Passcode (new long)", kPasscodeItem, HTAlertTestItem::Passcode{1, 1, -1}},
    {"Passcode (new complex)", kPasscodeItem, HTAlertTestItem::Passcode{1, 2, -1}},
    {"Passcode (confirm simple)", kPasscodeItem, HTAlertTestItem::Passcode{2, 0, 1}},
    {"Passcode (confirm long)", kPasscodeItem, HTAlertTestItem::Passcode{2, 1, -1}},
    {"Passcode (confirm complex)", kPasscodeItem, HTAlertTestItem::Passcode{2, 2, -1}},
    {"Low Power", "HTLowPowerAlertItem", std::nullopt},
    {"Launch-InCall", "HTLaunchAlertItem", std::nullopt},
};

} // namespace

HTAlertItemsSettings::HTAlertItemsSettings()
{
    declareKey("disablePOHandlers", _PWSettingsKeyType::Bool);
    declareKey("testItemToken", _PWSettingsKeyType::Integer);
}

void HTAlertItemsSettings::setDefaultValues()
{
    setDisablePOHandlers(false);
    setTestItemToken(0);
}

const HTAlertTestItem* HTAlertItemsSettings::testItemForToken(std::int64_t token)
{
    if (token < 0 || token >= std::int64_t(std::size(kTestItems)))
        return nullptr;
    return &kTestItems[token];
}

std::shared_ptr<FNObject> HTAlertItemsSettings::newTestItemForToken(std::int64_t token)
{
    const HTAlertTestItem* item = testItemForToken(token);
    if (!item || !item->className)
        return nullptr;
    if (token == kLaunchInCallToken) {
        auto applications = HTApplicationController::sharedInstanceIfExists();
        auto maps = applications ? applications->applicationWithBundleIdentifier(kMapsBundleIdentifier) : nullptr;
        const bool cellular = maps && (maps->_appInfo()->networkUsageTypes() & kCellularDataUsage);
        return std::make_shared<HTLaunchAlertItem>(2, true, cellular, kMapsBundleIdentifier);
    }
    return FNClassRegistry::instantiate(item->className);
}

std::shared_ptr<TNSModule> HTAlertItemsSettings::settingsControllerModule()
{
    FNValue::Array values;
    std::vector<std::string> titles;
    for (std::int64_t token = 0; token < std::int64_t(std::size(kTestItems)); ++token) {
        values.emplace_back(token);
        titles.emplace_back(kTestItems[token].title);
    }
    auto item = TNSChoiceRow::rowWithTitleValueKeyPath("Test Item", "testItemToken")
                    ->possibleValuesTitles(std::move(values), std::move(titles));
    return TNSModule::moduleWithTitleContents(
        "Alert Items", {HTSettingsRows::section({}, {TNSSwitchRow::rowWithTitleValueKeyPath("Disable PO Handlers", "disablePOHandlers")}),
                        HTSettingsRows::section({}, {item})});
}
