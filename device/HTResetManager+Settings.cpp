#include "device/HTResetManager.h"

#include "audio/AQSystemController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalGlobalDefaults.h"
#include "device/HTWiFiManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keychain/KCKeychain.h"
#include "location/LQLocationManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "softwareupdate/HTSoftwareUpdateController.h"
#include "wifi/NRPreferences.h"
#include "pairing/LDPairingConnection.h"
#include "plinth/PLManager.h"
#include "telephony/TYServerConnection.h"
#include "wallpaper/PWColor+HTWallpaper.h"
#include "wifi/TTHClient.h"

namespace {

constexpr const char* kResetPreferencesName = "com.varnel.preferences.reset";
constexpr const char* kWiFiPreferences = "com.varnel.wifi.plist";
constexpr const char* kTelephonyClient = "com.varnel.hearth";
constexpr const char* kMovedAsideExtension = ".old";

const std::set<std::string>& keptPreferences()
{
    static const std::set<std::string> kept = {
        "SystemConfiguration",
        "com.varnel.phone.speeddial.plist",
        "com.varnel.preferences.volume-limit.plist",
        "com.varnel.accountsettings.plist",
        "com.varnel.skyvault.notificationagent",
        "com.varnel.skyvault.notificationagent.plist",
        "com.varnel.OTASyncAgent.plist",
        "com.varnel.OTASyncState.plist",
        "com.varnel.vpsd.plist",
        "com.varnel.mauvelsteward.plist",
        "com.varnel.mauvelsteward.notbackedup.plist",
    };
    return kept;
}

std::string libraryPath(const std::string& relative)
{
    return FNDevice::libraryDirectory() + "/" + relative;
}

// A step of the given share of the current one on a turn of its own, then its end reported.
void step(HTResetSteps& steps, HTResetProgress& progress, float fraction, std::function<void()> body)
{
    steps.add([&progress, fraction, body = std::move(body)] {
        HTResetProgressPush(progress, fraction);
        body();
        HTResetProgressPop(progress);
        HTResetProgressReport(progress);
    });
}

std::shared_ptr<TYServerConnection> telephonyConnection()
{
    return _TYServerConnectionCreateWithIdentifier(kTelephonyClient, nullptr);
}

void resetSystemConfiguration(HTResetProgress& progress)
{
    FNLog("Resetting SystemConfiguration...");
    FNLog("Resetting preferences.plist...");
    auto preferences = NRPreferences::create(kResetPreferencesName, std::nullopt);
    if (!preferences) {
        FNLog("WiFi: Couldn't create NRPreferencesRef for preferences.plist: %s", NRPreferences::lastErrorString());
        return;
    }
    const auto managed = MNProfileConnection::sharedConnection()->managedSystemConfigurationServiceIDs();
    if (!preferences->lock(true)) {
        preferences->synchronize();
        if (!preferences->lock(true)) {
            FNLog("NRPreferencesLock failed: %s", NRPreferences::lastErrorString());
            return;
        }
    }
    const auto selectedVPN = preferences->copySelectedVPNService();
    FNValue root = FNValue::dictionary();
    if (managed && !managed->empty()) {
        const auto isManaged = [&managed](const std::string& serviceID) {
            return std::find(managed->begin(), managed->end(), serviceID) != managed->end();
        };
        // Only the services that profiles installed survive, and nothing beside them.
        const FNValue services = preferences->pathGetValue("/")[NRPreferences::kNetworkServicesKey];
        FNValue kept = FNValue::dictionary();
        if (const auto* entries = services.asDictionary())
            for (const auto& entry : *entries)
                if (isManaged(entry.first))
                    kept.mutableDictionary()[entry.first] = entry.second;
        root.mutableDictionary()[NRPreferences::kNetworkServicesKey] = kept;
        // A VPN the user set up goes with its service: the set takes the first one a profile installed.
        if (!selectedVPN || !isManaged(selectedVPN->serviceID()))
            for (const auto& serviceID : *managed)
                if (NRPreferences::serviceIsVPN(services[serviceID])) {
                    preferences->setCurrentSetSelectedVPNService(serviceID);
                    break;
                }
    }
    (void)progress;
    if (!preferences->pathSetValue("/", root))
        FNLog("NRPreferencesPathSetValue failed %s", NRPreferences::lastErrorString());
    if (!preferences->commitChanges()) {
        FNLog("NRPreferencesCommitChanges failed: %s", NRPreferences::lastErrorString());
    } else if (!preferences->applyChanges()) {
        FNLog("NRPreferencesApplyChanges failed: %s", NRPreferences::lastErrorString());
    }
    if (!preferences->unlock())
        FNLog("NRPreferencesUnlock failed: %s", NRPreferences::lastErrorString());
}

void deleteKeychainItems(const FNValue& query, const char* failure)
{
    if (const long result = KCKeychainItemDelete(query); result != kKCSuccess)
        FNLog(failure, result);
}

} // namespace

void HTResetClearDirectory(HTResetProgress& progress, const std::string& directory,
                           const std::optional<std::set<std::string>>& kept)
{
    auto files = FNFileManager::defaultManager();
    FNError error;
    const auto entries = files->contentsOfDirectoryAtPath(directory, &error);
    if (!entries) {
        FNLog("Unable to list %@ for the reset: %@", directory, error.description);
        return;
    }
    std::vector<std::string> movedAside;
    HTResetProgressPush(progress, 0.4f);
    std::size_t handled = 0;
    for (const auto& name : *entries) {
        ++handled;
        if (kept && kept->contains(name))
            continue;
        const std::string path = directory + "/" + name;
        const std::string aside = path + kMovedAsideExtension;
        // Fails rather than replace what already has the new name: nothing is deleted that was not
        // moved aside.
        if (files->moveItemAtPath(path, aside, &error))
            movedAside.push_back(aside);
        else
            FNLog("Unable to move %@ aside for the reset: %@", path, error.description);
        HTResetProgressReport(progress, static_cast<float>(handled) / static_cast<float>(entries->size()));
    }
    HTResetProgressPop(progress);
    HTResetProgressPush(progress, 0.6f);
    std::size_t deleted = 0;
    for (const auto& path : movedAside) {
        if (!files->removeItemAtPath(path, &error))
            FNLog("Unable to delete %@ for the reset: %@", path, error.description);
        ++deleted;
        HTResetProgressReport(progress, static_cast<float>(deleted) / static_cast<float>(movedAside.size()));
    }
    HTResetProgressPop(progress);
    HTResetProgressReport(progress);
}

void HTResetNetworkSettings(HTResetSteps& steps, HTResetProgress& progress)
{
    step(steps, progress, 0.5f, [&progress] {
        resetSystemConfiguration(progress);
        HTResetProgressReport(progress);
        FNLog("Resetting com.varnel.wifi.plist...");
        if (NRPreferences::create(kResetPreferencesName, std::string(kWiFiPreferences)))
            HTWiFiManager::sharedInstance()->resetSettings();
        else
            FNLog("WiFi: Couldn't create NRPreferencesRef for com.varnel.wifi.plist: %s", NRPreferences::lastErrorString());
        HTResetProgressReport(progress);
    });
    steps.add([&progress] {
        HTResetProgressPush(progress, 0.1f);
        deleteKeychainItems(FNValue::dictionary({{kKCClass, kKCClassInternetPassword},
                                                 {kKCAttrProtocol, kKCAttrProtocolHTTPS},
                                                 {kKCAttrAuthenticationType, kKCAttrAuthenticationTypeHTMLForm},
                                                 {kKCAttrSecurityDomain, "WISPr"}}),
                            "_ResetWISPr: KeychainItemDelete failed: %ld");
        deleteKeychainItems(FNValue::dictionary({{kKCClass, kKCClassGenericPassword}, {kKCAttrService, "com.varnel.certui"}}),
                            "_ResetAdHocCerts: KeychainItemDelete failed: %ld");
        HTResetProgressPop(progress);
    });
    steps.add([&progress] {
        HTResetProgressPush(progress, 0.3f);
        HTResetClearDirectory(progress, "/var/db/dhcpclient", std::nullopt);
        HTResetProgressPop(progress);
    });
    step(steps, progress, 0.1f, [&progress] {
        auto files = FNFileManager::defaultManager();
        for (const char* name : {"Preferences/com.varnel.network.eapclient.tls.TrustExceptions.plist",
                                 "Preferences/com.varnel.network.eapclient.eapfast.plist",
                                 "Preferences/com.varnel.ids.deviceproperties.plist"})
            if (files->fileExistsAtPath(libraryPath(name)))
                files->removeItemAtPath(libraryPath(name));
        HTDefaults::localDefaults()->networkingDefaults()->removeWifiPromptCookie();
        HTResetProgressReport(progress);
        auto wifi = HTWiFiManager::sharedInstance();
        wifi->setWiFiEnabled(false);
        wifi->setWiFiEnabled(true);
        HTResetProgressReport(progress);
        _TYServerConnectionResetNetworkSettings(telephonyConnection());
        HTResetProgressReport(progress);
        if (auto client = TTHClientCreate()) {
            TTHClientSetGlobalServiceState(client, kTTHServiceStateOff);
            TTHClientDestroy(client);
        }
    });
}

namespace {

// What a settings reset keeps across its steps.
struct HTResetRemembered {
    FNValue headphoneVolumeLimit;
    bool hadSeenCaseLatchCover = false;
    std::string locale;
    FNValue languages;
    FNValue keyboards;
};

void removePersistentDomainsNamedIn(const std::vector<std::string>& entries)
{
    auto standard = FNUserDefaults::standardUserDefaults();
    for (const auto& name : entries)
        if (!keptPreferences().contains(name) && name.ends_with(".plist") && name.size() > 6)
            standard->removePersistentDomainForName(name.substr(0, name.size() - 6));
}

void restoreGlobalPreferences(const HTResetRemembered& remembered)
{
    auto global = HTDefaults::externalDefaults()->globalDefaults();
    global->flushExternalCaches();
    const auto resource = FNBundle::mainBundle()->pathForResource("GlobalPreferences", "plist");
    std::string error;
    const auto data = resource ? FNDataWithContentsOfFile(*resource, &error) : std::nullopt;
    // A default that cannot be read is not written over the preferences.
    if (!data)
        FNLog("Unable to read the default global preferences: %s", resource ? error : std::string("missing"));
    else if (!FNDataWriteToFile(*data, FNDevice::preferencesDirectory() + "/.GlobalPreferences.plist", &error))
        FNLog("Unable to write the global preferences: %s", error);
    HTDefaults::localDefaults()->synchronizeDefaults();
    global->synchronizeGlobalPreferences();
    if (!remembered.locale.empty())
        global->setLocale(remembered.locale);
    if (!remembered.languages.isNull())
        global->setLanguages(remembered.languages);
    if (!remembered.keyboards.isNull())
        global->setKeyboards(remembered.keyboards);
    HTDefaults::localDefaults()->synchronizeDefaults();
    global->synchronizeGlobalPreferences();
    if (auto softwareUpdate = HTSoftwareUpdateController::sharedInstanceIfExists())
        softwareUpdate->_completeMigrationForSettingsReset();
}

} // namespace

void HTResetAllSettings(HTResetSteps& steps, HTResetProgress& progress)
{
    auto remembered = std::make_shared<HTResetRemembered>();
    steps.add([remembered] {
        remembered->headphoneVolumeLimit =
            AQSystemController::sharedAQSystemController()->attributeForKey(AQSystemController_HeadphoneVolumeLimitAttribute);
        remembered->hadSeenCaseLatchCover = HTDefaults::localDefaults()->hardwareDefaults()->hasSeenACaseLatchCoverOnce();
    });
    steps.add([&progress] { HTResetProgressPush(progress, 0.15f); });
    HTResetNetworkSettings(steps, progress);
    steps.add([&progress] {
        HTResetProgressPop(progress);
        HTResetProgressReport(progress);
    });
    step(steps, progress, 0.1f, [remembered] {
        HTDefaults::localDefaults()->synchronizeDefaults();
        auto global = HTDefaults::externalDefaults()->globalDefaults();
        global->synchronizeGlobalPreferences();
        remembered->locale = global->locale();
        remembered->languages = global->languages();
        remembered->keyboards = global->keyboards();
        if (auto softwareUpdate = HTSoftwareUpdateController::sharedInstanceIfExists())
            softwareUpdate->_prepareMigrationForSettingsReset();
    });
    step(steps, progress, 0.1f, [&progress] {
        const std::string preferences = FNDevice::preferencesDirectory();
        if (const auto entries = FNFileManager::defaultManager()->contentsOfDirectoryAtPath(preferences))
            removePersistentDomainsNamedIn(*entries);
        HTResetClearDirectory(progress, preferences, keptPreferences());
    });
    steps.add([] {
        MNProfileConnection::sharedConnection()->resetAllSettingsToDefaults();
        _TYServerConnectionEraseServicePreferences(telephonyConnection());
    });
    step(steps, progress, 0.05f, [] { HTRestoreDefaultWallpaper(false); });
    step(steps, progress, 0.15f, [&progress] { HTResetClearDirectory(progress, libraryPath("Cookies"), std::nullopt); });
    step(steps, progress, 0.15f,
         [&progress] { HTResetClearDirectory(progress, libraryPath("WebEngine/Databases"), std::nullopt); });
    step(steps, progress, 0.05f, [] { LQLocationManager::sharedManager()->resetApps(); });
    step(steps, progress, 0.05f, [&progress] {
        HTResetClearDirectory(progress, libraryPath("Postwall"), std::set<std::string>{"ClearedSections.plist"});
    });
    step(steps, progress, 0.1f, [] {
        auto pairing = LDPairingConnection::open();
        if (!pairing)
            return;
        pairing->removeValue("com.varnel.mobile.Melodeon.store", "VarnelID");
        for (const char* key : {"Contacts", "Calendars", "Bookmarks", "Mail Accounts"})
            pairing->removeValue("com.varnel.mobile.data_sync", key);
        pairing->disconnect();
    });
    step(steps, progress, 0.15f, [remembered] { restoreGlobalPreferences(*remembered); });
    step(steps, progress, 0.05f, [] {
        // Only a device with a fingerprint sensor carries its framework.
        auto manager = PLManager::manager();
        if (!manager)
            return;
        for (const auto& identity : manager->identities())
            if (const int result = manager->removeIdentity(identity); result != 0)
                FNLog("Error %d removing identity", result);
    });
    steps.add([remembered] {
        if (!remembered->headphoneVolumeLimit.isNull())
            AQSystemController::sharedAQSystemController()->setAttributeForKey(remembered->headphoneVolumeLimit,
                                                                               AQSystemController_HeadphoneVolumeLimitAttribute);
        if (remembered->hadSeenCaseLatchCover)
            HTDefaults::localDefaults()->hardwareDefaults()->setHasSeenACaseLatchCoverOnce(true);
    });
}
