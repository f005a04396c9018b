#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "stagehand/SHApplicationLibrary.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

// Asking whether the registry exists makes nothing; asking for it makes it once.
TEST(HTApplicationController, SharedInstanceIfExistsMakesNothing)
{
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), nullptr);
    auto registry = HTApplicationController::sharedInstance();
    EXPECT_NE(registry, nullptr);
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), registry);
    EXPECT_EQ(HTApplicationController::sharedInstance(), registry);
}

// Asking whether the registry exists while it makes itself answers nullptr instead of waiting
// for the load that is running on the same thread; the first load's notification carries the
// registry all the same.
TEST(HTApplicationController, SharedInstanceIfExistsDuringTheFirstLoadAnswersNull)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    int asked = 0;
    std::shared_ptr<FNObject> announced;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTInstalledApplicationsDidChangeNotification, nullptr, nullptr, [&](const auto& note) {
            ++asked;
            announced = note->object();
            EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), nullptr);
        });
    auto registry = HTApplicationController::sharedInstance();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(announced, registry);
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), registry);
}

// The demo device's applications, the setup assistant among them, are found by identifier.
TEST(HTApplicationController, ReadsTheInstalledApplications)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    auto registry = HTApplicationController::withLibrary();
    EXPECT_EQ(registry->allApplications().size(), 21u);
    auto setup = registry->setupApplication();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->bundleIdentifier(), "com.varnel.mauvelsteward");
    EXPECT_FALSE(setup->isRunning());
    EXPECT_EQ(registry->applicationWithBundleIdentifier("com.example.puzzler")->bundleIdentifier(),
              "com.example.puzzler");
    EXPECT_EQ(registry->applicationWithBundleIdentifier("com.example.missing"), nullptr);
}

// Bundles without an identifier, or with one taken already, are logged and left out.
TEST(HTApplicationController, LeavesOutBundlesWithoutAUsableIdentifier)
{
    FNTemporaryDevice device;
    const auto info = [](const std::string& body) {
        return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    };
    device.write("/Applications/A.app/Info.plist", info("<key>FCBundleIdentifier</key><string>com.example.a</string>"));
    device.write("/Applications/B.app/Info.plist", info("<key>FCBundleIdentifier</key><string>com.example.a</string>"));
    device.write("/Applications/C.app/Info.plist", info(""));
    device.write("/Applications/D.txt", "not a bundle");
    FNLogCapture log;
    auto registry = HTApplicationController::withLibrary();
    ASSERT_EQ(registry->allApplications().size(), 1u);
    EXPECT_EQ(registry->allApplications().front(), registry->applicationWithBundleIdentifier("com.example.a"));
    EXPECT_EQ(registry->setupApplication(), nullptr);
    EXPECT_TRUE(log.contains("/Applications/B.app has the identifier com.example.a of another application"));
    EXPECT_TRUE(log.contains("/Applications/C.app has no bundle identifier"));
}

// Installs, updates and removals reported by the library reach the registry and are announced
// with the identifiers under their keys; an update makes a new application object.
TEST(HTApplicationController, FollowsTheLibrarysChanges)
{
    FNTemporaryDevice device;
    device.write("/Applications/A.app/Info.plist",
                 "<plist><dict><key>FCBundleIdentifier</key><string>com.example.a</string></dict></plist>");
    auto library = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
    auto registry = HTApplicationController::withLibrary(library);
    std::vector<FNValue> changes;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTInstalledApplicationsDidChangeNotification, registry, nullptr,
        [&](const auto& note) { changes.push_back(note->userInfo()); });
    auto first = registry->applicationWithBundleIdentifier("com.example.a");
    ASSERT_NE(first, nullptr);

    // Each report reaches the registry from the library's queue through the main thread.
    library->installApplicationBundle("B", FNValue::dictionary({{"FCBundleIdentifier", "com.example.b"}}));
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto b = registry->applicationWithBundleIdentifier("com.example.b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(registry->applicationWithBundleIdentifier("COM.Example.B"), b) << "found without regard to case";
    EXPECT_EQ(registry->applicationWithBundleIdentifier("com.example.a"), first);
    library->installApplicationBundle(
        "A", FNValue::dictionary({{"FCBundleIdentifier", "com.example.a"}, {"FCBundleVersion", "2"}}));
    FNRunLoopTesting::runUntilIdleForTesting();
    // What was found just before is not answered once its entry is replaced or gone.
    EXPECT_NE(registry->applicationWithBundleIdentifier("com.example.a"), first);
    EXPECT_EQ(registry->applicationWithBundleIdentifier("com.example.b"), b);
    library->removeApplicationForTesting("com.example.b");
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], FNValue::dictionary({{HTInstalledApplicationsAddedBundleIDs, FNValue::array({"com.example.b"})}}));
    EXPECT_EQ(changes[1],
              FNValue::dictionary({{HTInstalledApplicationsModifiedBundleIDs, FNValue::array({"com.example.a"})}}));
    EXPECT_EQ(changes[2],
              FNValue::dictionary({{HTInstalledApplicationsRemovedBundleIDs, FNValue::array({"com.example.b"})}}));
    EXPECT_NE(registry->applicationWithBundleIdentifier("com.example.a"), first);
    EXPECT_EQ(registry->applicationWithBundleIdentifier("com.example.b"), nullptr);
    EXPECT_EQ(registry->allBundleIdentifiers(), std::vector<std::string>{"com.example.a"});

    // Removals and demotions of applications the registry never held announce nothing.
    auto stranger = std::make_shared<HTApplicationInfo>();
    registry->applicationsRemoved({stranger});
    registry->applicationsDemoted({stranger});
    EXPECT_EQ(changes.size(), 3u);
    registry->applicationsDemoted(library->allInstalledApplications());
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[3],
              FNValue::dictionary({{HTInstalledApplicationsRemovedBundleIDs, FNValue::array({"com.example.a"})}}));
    EXPECT_TRUE(registry->allApplications().empty());
}

// A system application installed while the shell runs is marked recently updated once its icon
// is in; a user application is not, and neither is left marked as being restored.
TEST(HTApplicationController, MarksAddedSystemApplicationsRecentlyUpdated)
{
    FNTemporaryDevice device;
    auto library = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
    auto registry = HTApplicationController::withLibrary(library);
    library->installApplicationBundle(
        "S", FNValue::dictionary({{"FCBundleIdentifier", "com.example.s"}, {"HTApplicationType", "System"}}));
    library->installApplicationBundle("U", FNValue::dictionary({{"FCBundleIdentifier", "com.example.u"}}));
    FNRunLoopTesting::runUntilIdleForTesting();
    auto system = registry->applicationWithBundleIdentifier("com.example.s");
    auto user = registry->applicationWithBundleIdentifier("com.example.u");
    ASSERT_TRUE(system && user);
    ASSERT_TRUE(system->isSystemApplication());
    EXPECT_TRUE(system->_isRecentlyUpdated());
    EXPECT_FALSE(user->_isRecentlyUpdated());
    EXPECT_FALSE(system->isRestoring());
    EXPECT_FALSE(user->isRestoring());
}

// The shell's own bundle is never an application of the registry, and the snapshot flags are
// spent by the first load.
TEST(HTApplicationController, LeavesOutTheShellAndSpendsTheSnapshotFlags)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(true);
    HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(true);
    FNLogCapture log;
    auto registry = HTApplicationController::withLibrary();
    EXPECT_EQ(registry->applicationWithBundleIdentifier("com.varnel.hearth"), nullptr);
    EXPECT_NE(registry->mobilePhone(), nullptr);
    EXPECT_TRUE(registry->applicationWithBundleIdentifier("com.varnel.calculator")->isSystemApplication());
    EXPECT_FALSE(HTApplicationController::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(HTApplicationController::clearAllLegacySnapshotsWhenLoaded());
    EXPECT_TRUE(log.contains("snapshots of the system applications are flushed"));
}
