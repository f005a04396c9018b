#include "settings/HTAlertItemsSettings.h"

#include "alerts/HTLaunchAlertItem.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "device/HTLowPowerAlertItem.h"
#include "lockscreen/HTPasscodeAlertItem.h"
#include "postwall/POAction.h"
#include "postwall/POBulletinRequest.h"
#include "softwareupdate/HTFakeSUDescriptor.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "softwareupdate/HTSoftwareUpdateController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "settings/HTSettingsRows.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSSwitchRow.h"

namespace {

constexpr const char* kInstallItem = "HTSoftwareUpdateInstallAlertItem";
constexpr const char* kPasscodeItem = "HTPasscodeAlertItem";
constexpr std::int64_t kVerifyToken = 1;
constexpr std::int64_t kInstallAutoDownloadToken = 2; // styles 0 to 2 follow
constexpr std::int64_t kInstallCountdownToken = 3;
constexpr std::int64_t kInstallNonCountdownToken = 4;
constexpr std::int64_t kUnableToInstallToken = 5;
constexpr std::int64_t kVerificationFailedToken = 6;
constexpr std::int64_t kBulletinToken = 7;
constexpr std::int64_t kLowPowerToken = 17;
constexpr std::int64_t kLaunchInCallToken = 18;
constexpr unsigned kLowPowerTestLevel = 10;
constexpr const char* kMailerBundleIdentifier = "com.varnel.Mailer";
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

// A mail from an important sender, as the mail application would post it.
std::shared_ptr<POBulletin> fakeMailBulletin()
{
    auto bulletin = std::make_shared<POBulletinRequest>();
    bulletin->setTitle("Wendeline Harrowgate");
    bulletin->setSubtitle("Parley");
    bulletin->setMessage("Fake Mail Message with no interesting content - just this dumb message that you probably don't "
                         "want to read.  No really, go do something productive with your time!");
    bulletin->setSectionID(kMailerBundleIdentifier);
    bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock(kMailerBundleIdentifier, nullptr));
    return bulletin;
}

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
    if (item->passcode)
        return std::make_shared<HTPasscodeAlertItem>(item->passcode->mode, item->passcode->unlockScreenType,
                                                     item->passcode->simplePasscodeType);
    switch (token) {
    case kVerifyToken:
        return std::make_shared<HTSoftwareUpdateVerifyingUpdateAlertItem>(std::make_shared<HTFakeSUDescriptor>(),
                                                                         HTSoftwareUpdateController::sharedInstance());
    case kInstallAutoDownloadToken:
    case kInstallCountdownToken:
    case kInstallNonCountdownToken:
        return std::make_shared<HTSoftwareUpdateInstallAlertItem>(std::make_shared<HTFakeSUDescriptor>(),
                                                                  std::uint64_t(token - kInstallAutoDownloadToken),
                                                                  HTSoftwareUpdateController::sharedInstance(), nullptr, nullptr);
    case kUnableToInstallToken:
        return std::make_shared<HTSoftwareUpdateUnableToInstallAlertItem>(std::make_shared<HTFakeSUDescriptor>(),
                                                                         HTSoftwareUpdateController::sharedInstance());
    case kVerificationFailedToken:
        return std::make_shared<HTSoftwareUpdateVerificationFailedAlertItem>(std::make_shared<HTFakeSUDescriptor>(),
                                                                            HTSoftwareUpdateController::sharedInstance());
    case kBulletinToken:
        return std::make_shared<HTBulletinModalAlert>(fakeMailBulletin());
    case kLowPowerToken:
        return std::make_shared<HTLowPowerAlertItem>(kLowPowerTestLevel);
    case kLaunchInCallToken: {
        auto applications = HTApplicationController::sharedInstanceIfExists();
        auto maps = applications ? applications->applicationWithBundleIdentifier(kMapsBundleIdentifier) : nullptr;
        const bool cellular = maps && (maps->_appInfo()->networkUsageTypes() & kCellularDataUsage);
        return std::make_shared<HTLaunchAlertItem>(2, true, cellular, kMapsBundleIdentifier);
    }
    default:
        return nullptr;
    }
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
