#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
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

// An application is found by its process id only while that process runs; a relaunch moves it
// to the new id, and an id taken over by another application leaves the first one not running.
TEST(HTApplicationController, ApplicationWithPidFollowsTheRunningProcesses)
{
    HTApplicationController registry;
    auto notes = std::make_shared<HTApplication>("com.varnel.notes", "/home/Containers/Notes");
    auto maps = std::make_shared<HTApplication>("com.varnel.maps", "/home/Containers/Maps");
    EXPECT_EQ(notes->pid(), -1);
    EXPECT_EQ(registry.applicationWithPid(-1), nullptr);

    registry._applicationProcessDidLaunch(notes, 100);
    EXPECT_EQ(registry.applicationWithPid(100), notes);
    EXPECT_TRUE(notes->isRunning());
    registry._applicationProcessDidLaunch(notes, 101);
    EXPECT_EQ(registry.applicationWithPid(100), nullptr);
    EXPECT_EQ(registry.applicationWithPid(101), notes);

    registry._applicationProcessDidLaunch(maps, 101);
    EXPECT_EQ(registry.applicationWithPid(101), maps);
    EXPECT_EQ(notes->pid(), -1);
    EXPECT_EQ(registry.runningApplications(), std::vector<std::shared_ptr<HTApplication>>{maps});

    registry._applicationProcessDidExit(maps);
    EXPECT_EQ(registry.applicationWithPid(101), nullptr);
    EXPECT_FALSE(maps->isRunning());
    EXPECT_THROW(registry._applicationProcessDidLaunch(maps, 0), FNInternalInconsistencyException);
}

// The demo device's applications, the setup assistant among them, are found by identifier.
TEST(HTApplicationController, ReadsTheInstalledApplications)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    HTApplicationController registry;
    EXPECT_EQ(registry.allApplications().size(), 21u);
    auto setup = registry.setupApplication();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->bundleIdentifier(), "com.varnel.mauvelsteward");
    EXPECT_FALSE(setup->isRunning());
    EXPECT_EQ(registry.applicationWithBundleIdentifier("com.example.puzzler")->bundleIdentifier(),
              "com.example.puzzler");
    EXPECT_EQ(registry.applicationWithBundleIdentifier("com.example.missing"), nullptr);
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
    HTApplicationController registry;
    ASSERT_EQ(registry.allApplications().size(), 1u);
    EXPECT_EQ(registry.allApplications().front(), registry.applicationWithBundleIdentifier("com.example.a"));
    EXPECT_EQ(registry.setupApplication(), nullptr);
    EXPECT_TRUE(log.contains("/Applications/B.app has the identifier com.example.a of another application"));
    EXPECT_TRUE(log.contains("/Applications/C.app has no bundle identifier"));
}
