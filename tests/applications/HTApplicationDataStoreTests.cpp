#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "keelson/KLSApplicationDataStore.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "support/HTDemoDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

// The registry on a copy of the demo phone, on the virtual clock.
class HTApplicationDataStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        KLSServerSimulation::sharedInstance()->resetForTesting();
        KLSApplicationDataStore::removeAllStoresForTesting();
        registry_ = HTApplicationController::withLibrary();
    }

    // What the next start of the shell finds: every store object of this run is gone.
    std::shared_ptr<HTApplicationController> restart()
    {
        registry_.reset();
        KLSApplicationDataStore::removeAllStoresForTesting();
        return registry_ = HTApplicationController::withLibrary();
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    FNLogCapture log_;
    std::shared_ptr<HTApplicationController> registry_;
};

} // namespace

// A state posted through the server's monitor reaches the application later, on the main
// queue; unknown identifiers are ignored, and a registry gone by then is not touched.
TEST_F(HTApplicationDataStoreTest, PostedStatesReachTheApplicationOnTheMainQueue)
{
    auto server = KLSServerSimulation::sharedInstance();
    auto puzzler = registry_->applicationWithBundleIdentifier(kPuzzler);
    ASSERT_NE(puzzler, nullptr);
    server->applicationStates()->postApplicationStateChange(kPuzzler, HTApplicationStateForegroundRunning);
    server->applicationStates()->postApplicationStateChange("com.example.missing", HTApplicationStateForegroundRunning);
    EXPECT_EQ(puzzler->applicationState(), HTApplicationStateTerminated);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(puzzler->applicationState(), HTApplicationStateForegroundRunning);

    server->applicationStates()->postApplicationStateChange(kPuzzler, HTApplicationStateBackgroundRunning);
    registry_.reset();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(puzzler->applicationState(), HTApplicationStateForegroundRunning);
    EXPECT_FALSE(log_.contains("Ignoring an application state change"));
}

// The registry has the store prefetch the application model's keys, exactly these, in order.
TEST_F(HTApplicationDataStoreTest, RegistryPrefetchesTheApplicationStateKeys)
{
    const std::vector<std::string> keys = {"HTApplicationAutoLaunchForVoIP",
                                           "HTApplicationIsNewlyInstalled",
                                           "HTApplicationRecentlyUpdated",
                                           "HTApplicationRecentlyUpdatedTimerStartDate",
                                           "HTApplicationBadgeKey",
                                           "UEApplicationDataStoreLocalNotificationsLastFireDateKey",
                                           "UEApplicationDataStoreLocalNotificationsKey",
                                           "kHTDefaultPNGExpirationAbsoluteTimeKey",
                                           "HTDefaultPNGNameKey",
                                           "HTDefaultStatusBarStyleKey",
                                           "HTDefaultStatusBarHiddenKey",
                                           "HTDefaultPNGPreventSplitKey",
                                           "HTClassicAppZoomedInKey",
                                           "FKApplicationLaunchCompatibilityInfoKey"};
    EXPECT_EQ(HTApplication::appStateKeysToPrefetch(), keys);
    EXPECT_EQ(KLSApplicationDataStore::prefetchedKeys(), keys);
}

// Values written through an application, or as defaults for its identifier, are read by the
// new application object of the next start.
TEST_F(HTApplicationDataStoreTest, WrittenValuesSurviveARestart)
{
    auto puzzler = registry_->applicationWithBundleIdentifier(kPuzzler);
    ASSERT_NE(puzzler->_dataStore(), nullptr);
    EXPECT_EQ(puzzler->_dataStore(), KLSApplicationDataStore::storeForApplication(kPuzzler));
    puzzler->_dataStore()->setObjectForKey(3, HTApplicationBadgeKey);
    HTApplication::setDefaultValueForKeyBundleIdentifier("LaunchImage", HTDefaultPNGNameKey, kPuzzler);
    HTApplication::setDefaultValueForKeyBundleIdentifier(true, HTDefaultStatusBarHiddenKey, kPuzzler);
    HTApplication::setDefaultValueForKeyBundleIdentifier(nullptr, HTDefaultStatusBarHiddenKey, kPuzzler);

    auto again = restart()->applicationWithBundleIdentifier(kPuzzler);
    ASSERT_NE(again, puzzler);
    ASSERT_NE(again->_dataStore(), puzzler->_dataStore());
    EXPECT_EQ(again->_dataStore()->safeObjectForKeyOfType(HTApplicationBadgeKey, FNValue::Type::Integer), FNValue(3));
    EXPECT_EQ(HTApplication::defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultPNGNameKey, kPuzzler, std::nullopt),
              FNValue("LaunchImage"));
    EXPECT_TRUE(again->_dataStore()->objectForKey(HTDefaultStatusBarHiddenKey).isNull());
}

// A boot's load leaves each application's launch-image check for a later turn of the main queue,
// after the first frame; asking for an application's snapshot manifest before then checks that
// application first, and the turns after the boot check every other one.
TEST_F(HTApplicationDataStoreTest, LaunchImageChecksWaitForTheTurnsAfterTheBoot)
{
    constexpr const char* kCheckedVersion = "HTLastIngestorVersionForLaunchImageIngestion";
    const auto checked = [&](const std::shared_ptr<HTApplication>& application) {
        return !application->_dataStore()->objectForKey(kCheckedVersion).isNull();
    };
    std::vector<std::shared_ptr<HTApplication>> legacy;
    for (const auto& application : registry_->allApplications())
        if (!application->_appInfo()->usesFramekeep() && application->_dataStore())
            legacy.push_back(application);
    ASSERT_GE(legacy.size(), 2u);
    for (const auto& application : legacy)
        EXPECT_FALSE(checked(application)) << application->bundleIdentifier();

    legacy[0]->_snapshotManifest();
    EXPECT_TRUE(checked(legacy[0]));
    EXPECT_FALSE(checked(legacy[1]));
    FNRunLoopTesting::runUntilIdleForTesting();
    for (const auto& application : legacy)
        EXPECT_EQ(application->_dataStore()->objectForKey(kCheckedVersion).integerValue(), HTApplication::kLaunchImageIngestorVersion)
            << application->bundleIdentifier();

    // The next start finds them checked.
    for (const auto& application : restart()->allApplications()) {
        if (!application->_appInfo()->usesFramekeep() && application->_dataStore()) {
            EXPECT_TRUE(checked(application)) << application->bundleIdentifier();
        }
    }
}

// Without a scheme the stored value wins over the shipped default; with one, the shipped default
// of the identifier and scheme wins, and the stored value stands in when there is none.
TEST_F(HTApplicationDataStoreTest, ShippedAndStoredDefaults)
{
    device_.write("/System/Library/Hearth.app/DefaultApplicationState.plist",
                  "<plist><dict>"
                  "<key>com.example.puzzler</key><dict><key>HTDefaultPNGNameKey</key><string>shipped</string></dict>"
                  "<key>com.example.puzzler-web</key><dict><key>HTDefaultPNGNameKey</key><string>web</string></dict>"
                  "<key>com.example.odd</key><string>not a dictionary</string>"
                  "</dict></plist>");
    const auto read = [](const std::string& bundleIdentifier, std::optional<std::string> scheme) {
        return HTApplication::defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultPNGNameKey, bundleIdentifier,
                                                                         scheme);
    };
    EXPECT_EQ(read(kPuzzler, std::nullopt), FNValue("shipped"));
    EXPECT_EQ(read(kPuzzler, "web"), FNValue("web"));
    EXPECT_TRUE(read(kPuzzler, "mail").isNull());
    EXPECT_TRUE(read("com.example.odd", std::nullopt).isNull());

    HTApplication::setDefaultValueForKeyBundleIdentifier("stored", HTDefaultPNGNameKey, kPuzzler);
    EXPECT_EQ(read(kPuzzler, std::nullopt), FNValue("stored"));
    EXPECT_EQ(read(kPuzzler, "web"), FNValue("web"));
    EXPECT_EQ(read(kPuzzler, "mail"), FNValue("stored"));
}

// An application's own reads of its defaults follow every change of its store and of the shipped
// state, however often the same key was read before.
TEST_F(HTApplicationDataStoreTest, RepeatedReadsFollowEachChange)
{
    auto puzzler = registry_->applicationWithBundleIdentifier(kPuzzler);
    ASSERT_NE(puzzler, nullptr);
    auto store = puzzler->_dataStore();
    ASSERT_NE(store, nullptr);
    const auto hidden = [&] {
        // Read twice: the second answer is the first's.
        const bool first = puzzler->defaultStatusBarHiddenForOrientation(1);
        EXPECT_EQ(puzzler->defaultStatusBarHiddenForOrientation(1), first);
        return first;
    };
    ASSERT_FALSE(hidden());
    struct Step {
        std::function<void()> change;
        bool expected;
    };
    const Step steps[] = {
        {[&] { store->setObjectForKey(FNValue(true), HTDefaultStatusBarHiddenKey); }, true},
        {[&] { HTApplication::setDefaultValueForKeyBundleIdentifier(false, HTDefaultStatusBarHiddenKey, kPuzzler); }, false},
        {[&] { store->setObjectsForKeys({{HTDefaultStatusBarHiddenKey, FNValue(true)}}); }, true},
        {[&] { store->removeObjectForKey(HTDefaultStatusBarHiddenKey); }, false},
    };
    for (std::size_t index = 0; index < std::size(steps); ++index) {
        steps[index].change();
        EXPECT_EQ(hidden(), steps[index].expected) << "step " << index;
    }
    // The shipped state read again after a reset is the one read from then on.
    device_.write("/System/Library/Hearth.app/DefaultApplicationState.plist",
                  "<plist><dict><key>com.example.puzzler</key><dict><key>HTDefaultStatusBarHiddenKey</key>"
                  "<true/></dict></dict></plist>");
    EXPECT_FALSE(hidden());
    FNProcessState::resetForTesting();
    EXPECT_TRUE(hidden());
}
