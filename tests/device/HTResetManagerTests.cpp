#include "workspace/HTUnlockedShellTestCase.h"

#include "audio/AQSystemController.h"
#include "device/HTBacklightController.h"
#include "device/HTResetManager.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFObliterationController.h"
#include "keychain/KCKeychain.h"
#include "location/LQLocationManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "wifi/NRPreferences.h"
#include "pairing/LDPairingConnection.h"
#include "plinth/PLManager.h"
#include "payments/PYPassLibrary.h"
#include "progressui/PRProgressWindow.h"
#include "stagehand/SHSystemService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

namespace {

double now()
{
    return FNClock::current().now().timeIntervalSinceReferenceDate;
}

// A booted phone asked for a reset as a settings client asks: a mode, then the reset; the
// notifications of the hand-shake are recorded with their times.
class HTResetTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        for (const char* name : {HTResetWillEndNotification, HTResetEndedNotification})
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const auto&) { posted_.emplace_back(name, now()); }));
    }
public:
    void resetAndWait(int mode)
    {
        reset(mode);
        waitForTheEnd();
    }

protected:
    void reset(int mode)
    {
        auto manager = HTResetManager::sharedInstance();
        manager->setMode(mode);
        manager->beginReset();
        runUntilIdle();
    }
    // The reset's steps run on the main queue; the sync controller's waits are on the clock.
    void waitForTheEnd()
    {
        for (int step = 0; step < 40 && posted_.size() < 2; ++step) {
            advance(0.25);
            runUntilIdle();
        }
        EXPECT_EQ(posted_.size(), 2u) << "the reset had not ended after 10 s";
    }
    static std::size_t restarts()
    {
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        return std::count_if(requests.begin(), requests.end(),
                             [](const auto& request) { return request.kind == SHSystemService::Request::Shutdown; });
    }
    static void write(const std::string& path)
    {
        FNFileManager::defaultManager()->createDirectoryAtPath(std::filesystem::path(path).parent_path(), true);
        ASSERT_TRUE(FNDataWriteToFile(FNData{'x'}, path));
    }
    static std::vector<std::string> entries(const std::string& directory)
    {
        return FNFileManager::defaultManager()->contentsOfDirectoryAtPath(directory).value_or(std::vector<std::string>{});
    }

    std::vector<std::pair<std::string, double>> posted_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

} // namespace

// Two begins make one reset; it ends with will-end, ended 0.5 s later and the restart, and the
// sync controller blocked the device meanwhile with a progress bar.
TEST_F(HTResetTest, OneResetEndsWithWillEndThenEndedThenRestart)
{
    reset(1);
    HTResetManager::sharedInstance()->beginReset();
    EXPECT_EQ(HTSyncController::sharedInstance()->resetState(), HTSyncController::Resetting);
    runUntilIdle();
    // Under the progress window the interface stays as it was; the reset's end locks and lights it.
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    waitForTheEnd();
    EXPECT_EQ(log_.countContaining("_resetThread: beginning device reset."), 1u);
    ASSERT_EQ(posted_.size(), 2u);
    EXPECT_EQ(posted_[0].first, HTResetWillEndNotification);
    EXPECT_EQ(posted_[1].first, HTResetEndedNotification);
    EXPECT_NEAR(posted_[1].second - posted_[0].second, 0.5, 0.01);
    runTransitions();
    advance(5);
    runUntilIdle();
    EXPECT_EQ(HTSyncController::sharedInstance()->resetState(), HTSyncController::ResetEnded);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(restarts(), 1u);
    const auto windows = PRProgressWindow::windowsForTesting();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows.front()->showsProgressBar());
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_NEAR(windows.front()->progressValue(), 1.1, 0.001) << "the window follows the reset's progress";
    EXPECT_EQ(LQLocationManager::recorder().callsNamed("resetApps").size(), 1u);
    EXPECT_EQ(LDPairingConnection::recorder().callsNamed("removeValue").size(), 5u);
}

// The settings reset fills 1.1 of its share: alone it ends at 1.1; after the payment passes
// (the first half) it fills the second half, ending at 1.05.
TEST_F(HTResetTest, PaymentPassesTakeTheFirstHalf)
{
    PYPassLibrary::setPaymentPassCountForSimulation(2);
    reset(1);
    waitForTheEnd();
    EXPECT_EQ(PYPassLibrary::paymentPassCountForSimulation(), 0);
    EXPECT_EQ(PYPassLibrary::recorder().callsNamed("removePassesOfType").size(), 1u);
    EXPECT_NEAR(HTResetManager::sharedInstance()->progress(), 1.05, 0.001);

    HTResetProgress progress;
    HTResetProgressPush(progress, 0.5f);
    HTResetProgressPop(progress);
    HTResetProgressPush(progress, 0.5f);
    EXPECT_FLOAT_EQ(progress.base, 0.5f) << "the passes' half is done";
    EXPECT_FLOAT_EQ(progress.scale, 0.5f);
    progress.base = 1.05f;
    HTResetProgressPop(progress);
    EXPECT_FLOAT_EQ(progress.base, 1.05f) << "a step its own steps filled is not counted twice";
}

// Clearing the bulletin folder keeps the cleared-sections list; every entry is moved aside with
// ".old" before any is deleted; a link is removed, never what it points to; and an entry whose
// ".old" name is taken is left in place rather than lost.
TEST_F(HTResetTest, ClearingADirectoryMovesEverythingAsideBeforeDeleting)
{
    const std::string postwall = "/home/Library/Postwall";
    for (const char* name : {"ClearedSections.plist", "a.plist", "a.plist.old", "b.plist", "Sections/c.plist"})
        write(postwall + "/" + name);
    write("/home/Documents/target.txt");
    std::filesystem::create_symlink("/home/Documents/target.txt", *FNDevice::hostPath(postwall + "/link"));

    std::vector<std::vector<std::string>> seen;
    HTResetProgress progress;
    progress.report = [&seen, postwall](float) { seen.push_back(entries(postwall)); };
    HTResetClearDirectory(progress, postwall, std::set<std::string>{"ClearedSections.plist"});

    EXPECT_EQ(entries(postwall), (std::vector<std::string>{"ClearedSections.plist", "a.plist"}));
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath("/home/Documents/target.txt"));
    EXPECT_TRUE(log_.contains("Unable to move /home/Library/Postwall/a.plist aside for the reset"));
    // The last report of the moving half: everything but the kept and the stuck entry moved aside.
    const auto moved = std::find_if(seen.begin(), seen.end(), [](const auto& listing) {
        return std::find(listing.begin(), listing.end(), "b.plist.old") != listing.end() &&
               std::find(listing.begin(), listing.end(), "link.old") != listing.end() &&
               std::find(listing.begin(), listing.end(), "Sections.old") != listing.end();
    });
    ASSERT_NE(moved, seen.end());
    EXPECT_EQ(*moved, (std::vector<std::string>{"ClearedSections.plist", "Sections.old", "a.plist", "a.plist.old.old",
                                                "b.plist.old", "link.old"}))
        << "nothing deleted before everything was moved";
    EXPECT_FLOAT_EQ(progress.base, 1.0f);
}

// The passcode wipe erases through the obliteration controller without a progress bar, erasing
// the data plan; no settings reset runs.
TEST_F(HTResetTest, ThePasscodeWipeHandsTheDeviceToTheEraser)
{
    hearth()->wipeDeviceNow();
    runUntilIdle();
    advance(2);
    runUntilIdle();
    const auto calls = HTFObliterationController::recorder().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "markObliterationStart");
    EXPECT_EQ(calls[1], (FNRecordedCall{"obliterateDataPartition", {false, false, true}}));
    EXPECT_FALSE(PRProgressWindow::windowsForTesting().front()->showsProgressBar());
    EXPECT_FALSE(log_.contains("_resetThread: beginning device reset."));
}

// A network reset goes on past failures, logging each: preferences that cannot be locked, and a
// keychain without the items.
TEST_F(HTResetTest, ANetworkResetLogsItsFailuresAndGoesOn)
{
    NRPreferences::setTreeForSimulation(NRPreferences::kDefaultPreferences,
                                        FNValue::dictionary({{"NetworkServices", FNValue::dictionary({{"A", FNValue::dictionary()}})}}));
    NRPreferences::failNextForSimulation("lock", 2);
    KCKeychainAddItemForSimulation(FNValue::dictionary({{kKCClass, kKCClassGenericPassword}, {kKCAttrService, "com.varnel.certui"}}));
    reset(2);
    waitForTheEnd();
    EXPECT_TRUE(log_.contains("NRPreferencesLock failed: Permission denied"));
    EXPECT_FALSE(NRPreferences::treeForSimulation(NRPreferences::kDefaultPreferences)["NetworkServices"].isNull())
        << "unlocked preferences are not changed";
    EXPECT_TRUE(log_.contains("_ResetWISPr: KeychainItemDelete failed: -25300"));
    EXPECT_FALSE(log_.contains("_ResetAdHocCerts"));
    EXPECT_EQ(KCKeychainItemCountForSimulation(), 0u);
    EXPECT_NEAR(HTResetManager::sharedInstance()->progress(), 1.0, 0.001);
}

// The settings reset runs as steps on the main queue, each on a turn of its own: work queued
// meanwhile runs between them and sees the progress climb, and the steps keep their order.
TEST_F(HTResetTest, StepsLeaveTheMainQueueServedBetweenThem)
{
    std::vector<float> distinct;
    bool sampling = true;
    std::size_t turns = 0;
    std::function<void()> sample = [&] {
        const float progress = HTResetManager::sharedInstance()->progress();
        if (distinct.empty() || distinct.back() != progress)
            distinct.push_back(progress);
        // The pass library removes on a background queue, so how many turns the wait takes depends on
        // the machine's load; the bound only stops a reset that never ends from spinning for good.
        if (sampling && posted_.empty() && ++turns < 100'000'000)
            FNQueue::main()->async(sample);
    };
    auto ready = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTResetReadyNotification, nullptr, nullptr, [&](const auto&) { FNQueue::main()->async(sample); });
    PYPassLibrary::setPaymentPassCountForSimulation(1);
    reset(1);
    waitForTheEnd();
    sampling = false;
    ready->cancel();

    EXPECT_GE(distinct.size(), 10u) << "the progress moved on between turns";
    EXPECT_TRUE(std::ranges::is_sorted(distinct)) << "progress never goes back";
    EXPECT_TRUE(std::ranges::find(distinct, 0.5f) != distinct.end()) << "the passes filled the first half";

    const auto lines = log_.lines();
    auto at = [&lines](std::string_view text) {
        return std::ranges::find_if(lines, [text](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    const auto begin = at("_resetThread: beginning device reset.");
    const auto configuration = at("Resetting SystemConfiguration...");
    const auto preferences = at("Resetting preferences.plist...");
    const auto wifi = at("Resetting com.varnel.wifi.plist...");
    EXPECT_LT(begin, configuration);
    EXPECT_LT(configuration, preferences);
    EXPECT_LT(preferences, wifi);
    EXPECT_LT(wifi, static_cast<std::ptrdiff_t>(lines.size()));
}

namespace {

// A network reset with four services that profiles installed, one a VPN over L2TP and one over
// IPSec, after the user chose the VPN given: the VPN chosen after it.
std::string HTResetChosenVPNAfterANetworkReset(HTResetTest& test, const char* selectedBefore)
{
    const auto interface = [](const char* type, const char* subType = "") {
        return FNValue::dictionary({{NRPreferences::kInterfaceKey,
                                     FNValue::dictionary({{NRPreferences::kInterfaceTypeKey, type},
                                                          {NRPreferences::kInterfaceSubTypeKey, subType}})}});
    };
    NRPreferences::setTreeForSimulation(
        NRPreferences::kDefaultPreferences,
        FNValue::dictionary({{NRPreferences::kNetworkServicesKey,
                              FNValue::dictionary({{"home-vpn", interface("VPN")},
                                                   {"office-wifi", interface("Ethernet")},
                                                   {"office-pppoe", interface("PPP", "PPPoE")},
                                                   {"office-l2tp", interface("PPP", "L2TP")},
                                                   {"office-ipsec", interface("IPSec")}})},
                             {"Sets", FNValue::dictionary()}}));
    NRPreferences::setSelectedVPNService(selectedBefore);
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(
        FNValue::array({"office-wifi", "office-pppoe", "office-l2tp", "office-ipsec"}),
        MNSettingManagedSystemConfigurationServiceIDs);
    test.resetAndWait(2);
    const FNValue tree = NRPreferences::treeForSimulation(NRPreferences::kDefaultPreferences);
    EXPECT_EQ(tree.count(), 1u) << "only the services are kept";
    EXPECT_EQ(tree[NRPreferences::kNetworkServicesKey].count(), 4u);
    EXPECT_TRUE(tree[NRPreferences::kNetworkServicesKey]["home-vpn"].isNull());
    auto selected = NRPreferences::create("test", std::nullopt)->copySelectedVPNService();
    return selected ? selected->serviceID() : "(none)";
}

} // namespace

// With services that profiles installed, a network reset keeps only those; a VPN the user chose
// goes with its service and the set takes the first installed service that is a VPN, in the
// profiles' order.
TEST_F(HTResetTest, ANetworkResetChoosesAManagedVPNAgain)
{
    EXPECT_EQ(HTResetChosenVPNAfterANetworkReset(*this, "home-vpn"), "office-l2tp");
}

// A VPN that a profile installed and the user chose stays chosen.
TEST_F(HTResetTest, ANetworkResetKeepsAManagedVPNChosen)
{
    EXPECT_EQ(HTResetChosenVPNAfterANetworkReset(*this, "office-ipsec"), "office-ipsec");
}

// A reset of all settings removes every defaults domain of the preferences folder but the kept
// ones, also from the objects that hold it in memory, and the enrolled fingers (a removal that
// fails is logged), while the user's headphone volume limit outlives it.
TEST_F(HTResetTest, AllSettingsGoButTheHeadphoneLimit)
{
    auto audio = AQSystemController::sharedAQSystemController();
    audio->setAttributeForKey(0.6, AQSystemController_HeadphoneVolumeLimitAttribute);
    auto other = FNUserDefaults::withDomain("com.example.reader");
    other->setObjectForKey("large", "FontSize");
    ASSERT_TRUE(other->synchronize());
    auto kept = FNUserDefaults::withDomain("com.varnel.phone.speeddial");
    kept->setObjectForKey(FNValue::array({"555-0100"}), "Numbers");
    ASSERT_TRUE(kept->synchronize());

    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(kPLFrameworkPath, true));
    auto sensor = PLManager::manager();
    ASSERT_TRUE(sensor);
    sensor->enrollIdentityForSimulation("thumb");
    sensor->enrollIdentityForSimulation("index");
    sensor->failNextRemovalForSimulation("index", 5);

    reset(1);
    waitForTheEnd();
    EXPECT_EQ(sensor->identities(), (std::vector<std::string>{"index"})) << "the enrolled fingers go";
    EXPECT_TRUE(log_.contains("Error 5 removing identity"));
    EXPECT_TRUE(other->objectForKey("FontSize").isNull()) << "the object in memory forgot it too";
    EXPECT_TRUE(FNUserDefaults::withDomain("com.example.reader")->objectForKey("FontSize").isNull());
    EXPECT_FALSE(FNUserDefaults::withDomain("com.varnel.phone.speeddial")->objectForKey("Numbers").isNull());
    EXPECT_EQ(audio->attributeForKey(AQSystemController_HeadphoneVolumeLimitAttribute), FNValue(0.6));
    EXPECT_EQ(FNUserDefaults::withDomain(kAQSystemControllerPreferencesDomain)->objectForKey("HeadphoneVolumeLimit"),
              FNValue(0.6))
        << "the restarted device reads it again";
}
