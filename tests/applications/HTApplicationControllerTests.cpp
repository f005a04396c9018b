#include "applications/HTApplicationController.h"

#include "applications/HTApplication.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

// The demo device's applications, the setup assistant among them, are found by identifier.
TEST(HTApplicationController, ReadsTheInstalledApplications)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), nullptr);
    auto registry = HTApplicationController::sharedInstance();
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), registry);
    EXPECT_EQ(registry->allApplications().size(), 21u);

    auto setup = registry->setupApplication();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->bundleIdentifier(), "com.varnel.mauvelsteward");
    EXPECT_EQ(setup->path(), "/Applications/Setup.app");
    EXPECT_EQ(setup->displayName(), "Setup");
    EXPECT_TRUE(setup->isSystemApplication());
    EXPECT_FALSE(registry->applicationWithBundleIdentifier("com.example.puzzler")->isSystemApplication());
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
    HTApplicationController registry;
    ASSERT_EQ(registry.allApplications().size(), 1u);
    EXPECT_EQ(registry.applicationWithBundleIdentifier("com.example.a")->path(), "/Applications/A.app");
    EXPECT_EQ(registry.setupApplication(), nullptr);
    EXPECT_TRUE(log.contains("/Applications/B.app has the identifier com.example.a of another application"));
    EXPECT_TRUE(log.contains("/Applications/C.app has no bundle identifier"));
}
