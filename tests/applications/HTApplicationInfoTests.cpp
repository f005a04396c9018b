#include "applications/HTAppVisibilityPreferences.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"

#include <gtest/gtest.h>

namespace {

class HTApplicationInfoTest : public testing::Test {
protected:
    void TearDown() override { HTApplicationInfo::setEnvironmentForTesting(std::nullopt); }

    // Parses a bundle with the information (and entitlements) on a phone or a tablet.
    std::shared_ptr<HTApplicationInfo> parse(FNValue info, bool tablet = false, FNValue entitlements = FNValue())
    {
        HTApplicationInfo::Environment environment;
        environment.isTablet = tablet;
        environment.isMosaicDevice = tablet;
        environment.defaultIconStateDisplayIdentifiers =
            std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"com.varnel.default"});
        HTApplicationInfo::setEnvironmentForTesting(environment);
        if (!info.contains("FCBundleIdentifier"))
            info.set("FCBundleIdentifier", "com.example.app");
        const std::string bundle = "/Applications/App" + std::to_string(++count_) + ".app";
        FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
        FNPropertyListSerialization::writePropertyListToFile(info, bundle + "/Info.plist", FNPropertyListFormat::XML);
        if (!entitlements.isNull())
            FNPropertyListSerialization::writePropertyListToFile(entitlements, bundle + "/Entitlements.plist",
                                                                 FNPropertyListFormat::XML);
        auto parsed = std::make_shared<HTApplicationInfo>();
        EXPECT_TRUE(parsed->loadFromBundle(FNBundle::bundleWithPath(bundle)));
        return parsed;
    }

    FNTemporaryDevice device_;
    int count_ = 0;
};

} // namespace

// A user application without a name gets its folder's name and a log line; a system application
// gets the same name silently.
TEST_F(HTApplicationInfoTest, DisplayNameFallsBackToTheFolder)
{
    {
        FNLogCapture log;
        auto user = parse(FNValue::dictionary());
        EXPECT_EQ(user->displayName(), "App1");
        EXPECT_EQ(user->carDisplayName(), "App1");
        EXPECT_TRUE(log.contains("Can't get localized named for"));
    }
    FNLogCapture systemLog;
    auto system = parse(FNValue::dictionary({{"HTApplicationType", "System"}, {"FCBundleDisplayName#Car", "Drive"}}));
    EXPECT_EQ(system->displayName(), "App2");
    EXPECT_EQ(system->carDisplayName(), "Drive");
    EXPECT_FALSE(systemLog.contains("Can't get localized named for"));
}

// Supported types: a phone is always a phone; a tablet reads the device family.
TEST_F(HTApplicationInfoTest, SupportedTypesFromTheDeviceFamily)
{
    struct Case {
        FNValue family;
        bool tablet;
        std::uint32_t types;
    };
    const Case cases[] = {
        {FNValue::array({1, 2}), true, 3}, {FNValue::array({3}), true, 0}, {FNValue("2"), true, 2},
        {FNValue(1), true, 1},             {FNValue(), true, 1},            {FNValue::array({2}), false, 1},
        {FNValue(2.0), true, 2},           {FNValue(2.5), true, 1},         {FNValue::array({2.0, 1.0}), true, 3},
        {FNValue::array({"2", 2.5}), true, 2},
    };
    for (const Case& c : cases) {
        FNValue info = FNValue::dictionary();
        if (!c.family.isNull())
            info.set("PWDeviceFamily", c.family);
        EXPECT_EQ(parse(info, c.tablet)->supportedTypes(), c.types) << c.family.description();
    }
}

// On a tablet a user application's light status bar becomes the tablet style; a system
// application keeps its style, and none stays none.
TEST_F(HTApplicationInfoTest, TabletStatusBarStyle)
{
    EXPECT_EQ(parse(FNValue::dictionary({{"PWStatusBarStyle", 1}}), true)->defaultStatusBarStyle(), 2);
    EXPECT_EQ(parse(FNValue::dictionary({{"PWStatusBarStyle", 1}, {"HTApplicationType", "System"}}), true)
                  ->defaultStatusBarStyle(),
              1);
    EXPECT_EQ(parse(FNValue::dictionary(), true)->defaultStatusBarStyle(), -1);
    EXPECT_EQ(parse(FNValue::dictionary({{"PWStatusBarStyle", 1}}), false)->defaultStatusBarStyle(), 1);
}

// A modern tablet application that adapts to every size does not need the full screen, unless it asks.
TEST_F(HTApplicationInfoTest, WantsFullScreen)
{
    const FNValue adaptive = FNValue::dictionary(
        {{"PWDeviceFamily", FNValue::array({2})},
         {"FCBundleSDKVersion", "9.0"},
         {"FKLaunchStoryboardName", "Launch"},
         {"PWSupportedInterfaceOrientations",
          FNValue::array({"PWInterfaceOrientationPortrait", "PWInterfaceOrientationPortraitUpsideDown",
                          "PWInterfaceOrientationLandscapeLeft", "PWInterfaceOrientationLandscapeRight"})}});
    EXPECT_FALSE(parse(adaptive, true)->wantsFullScreen());
    FNValue asks = adaptive;
    asks.set("PWRequiresFullScreen", true);
    EXPECT_TRUE(parse(asks, true)->wantsFullScreen());
    FNValue old = adaptive;
    old.set("FCBundleSDKVersion", "8.4");
    EXPECT_TRUE(parse(old, true)->wantsFullScreen());
    EXPECT_TRUE(parse(adaptive, false)->wantsFullScreen());
}

// Tags: an internal application is tagged even without declaring any; non-strings are skipped
// with a log line; a user application outside the system's domain cannot declare tags.
TEST_F(HTApplicationInfoTest, Tags)
{
    EXPECT_EQ(parse(FNValue::dictionary({{"HTApplicationType", "Internal"}}))->tags(),
              std::vector<std::string>{"HTInternalAppTag"});
    FNLogCapture log;
    auto declared = parse(FNValue::dictionary({{"HTApplicationType", "System"},
                                               {"FCBundleIdentifier", "com.varnel.default"},
                                               {"HTAppTags", FNValue::array({"a", 3, "b"})}}));
    EXPECT_EQ(declared->tags(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.contains("Ignoring non-string HTAppTags key: 3"));
    EXPECT_EQ(parse(FNValue::dictionary({{"HTApplicationType", "System"}}))->tags(),
              std::vector<std::string>{"HTNonDefaultSystemAppTag"});
    EXPECT_EQ(parse(FNValue::dictionary({{"HTAppTags", FNValue::array({"a"})}}))->tags(), std::nullopt);
}

// Car display: the capability alone gives the default launch mode and the opaque style; declared
// protocols win over the capability.
TEST_F(HTApplicationInfoTest, CarDisplay)
{
    auto capable = parse(FNValue::dictionary(), false, FNValue::dictionary({{"HTAurigaCapable", true}}));
    EXPECT_EQ(capable->autocastLaunchModes(), HTAutocastLaunchModeDefault);
    EXPECT_EQ(capable->defaultAutocastStatusBarStyle(), 400);
    FNLogCapture log;
    auto protocols = parse(FNValue::dictionary({{"HTAurigaStatusBarIsTranslucent", true}}), false,
                           FNValue::dictionary({{"HTAurigaCapable", true},
                                                {"com.varnel.developer.autocast-protocols", FNValue::array({"x", 1})}}));
    EXPECT_EQ(protocols->autocastLaunchModes(), HTAutocastLaunchModeProtocols);
    EXPECT_EQ(protocols->autocastProtocols(), std::set<std::string>{"x"});
    EXPECT_EQ(protocols->defaultAutocastStatusBarStyle(), 401);
    EXPECT_TRUE(log.contains("skipping auriga app protocol that isn't of type string"));
    EXPECT_EQ(parse(FNValue::dictionary())->autocastLaunchModes(), 0u);
}

// Values of the wrong type count as absent and empty dictionaries are not kept.
TEST_F(HTApplicationInfoTest, WrongTypesAndEmptyValuesReadAsAbsent)
{
    auto info = parse(FNValue::dictionary({{"LMSearchDomainLaunchInfo", FNValue::dictionary()},
                                           {"PWLaunchImages", "not an array"},
                                           {"HTUsesNetwork", "3"},
                                           {"PWRequiresPersistentWiFi", true},
                                           {"HTLumenIcons", FNValue::array()},
                                           {"HTDomainsToPreheat", FNValue::array({"x"})}}));
    EXPECT_TRUE(info->searchDomainLaunchInfo().isNull());
    EXPECT_TRUE(info->launchImageInfo().isNull());
    EXPECT_EQ(info->networkUsageTypes(), 2u);
    EXPECT_TRUE(info->customLumenIconInfo().isNull());
    EXPECT_TRUE(info->domainsToPreheat().isNull());
    EXPECT_EQ(info->uninstallCapability(), 1u);
    EXPECT_FALSE(info->isSystemApplication());
}

// A user application reads its store metadata beside its bundle.
TEST_F(HTApplicationInfoTest, StoreMetadata)
{
    FNFileManager::defaultManager()->createDirectoryAtPath("/Applications", true);
    FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"playhallEnabled", true},
                                                                              {"playhallEverEnabled", "yes"}}),
                                                         "/Applications/MelodeonMetadata.plist", FNPropertyListFormat::XML);
    auto info = parse(FNValue::dictionary());
    EXPECT_TRUE(info->isPlayhallEnabled());
    EXPECT_FALSE(info->wasPlayhallEverEnabled());
}

// The visibility override follows the application's preference; an unchanged update says so.
TEST_F(HTApplicationInfoTest, VisibilityOverride)
{
    auto preferences = FNUserDefaults::withDomain("com.example.app");
    preferences->setBoolForKey(false, "HTIconVisibility");
    preferences->synchronize();
    auto info = parse(FNValue::dictionary({{"HTIconVisibilitySetByAppPreference", true},
                                           {"HTIconVisibilityDefaultVisible", true}}),
                      false, FNValue::dictionary({{"com.varnel.hearth.allowIconVisibilityChanges", true}}));
    ASSERT_NE(info->iconVisibilityOverride(), nullptr);
    EXPECT_TRUE(info->iconVisibilityOverride()->defaultVisible());
    EXPECT_FALSE(info->iconVisibilityOverride()->currentlyVisible());
    EXPECT_FALSE(info->iconVisibilityOverride()->update());
    EXPECT_EQ(parse(FNValue::dictionary({{"HTIconVisibilitySetByAppPreference", true}}))->iconVisibilityOverride(),
              nullptr);
}

// The icon class the information names is the icon a system application gets; an unknown name is
// logged and ignored, and a user application always gets the plain application icon.
TEST_F(HTApplicationInfoTest, IconClassByName)
{
    FNLogCapture log;
    auto system = parse(FNValue::dictionary({{"HTApplicationType", "System"}, {"HTIconClass", "HTCalendarApplicationIcon"}}));
    ASSERT_TRUE(system->iconClass().has_value());
    EXPECT_EQ(system->iconClass()->name, "HTCalendarApplicationIcon");
    EXPECT_EQ(HTApplication(system).iconClass()->name, "HTCalendarApplicationIcon");

    auto user = parse(FNValue::dictionary({{"HTIconClass", "HTCalendarApplicationIcon"}}));
    EXPECT_EQ(*HTApplication(user).iconClass(), HTApplicationIconClass::base());

    auto unknown = parse(FNValue::dictionary({{"HTApplicationType", "System"}, {"HTIconClass", "HTFolderIcon"}}));
    EXPECT_FALSE(unknown->iconClass().has_value());
    EXPECT_TRUE(log.contains("Unable to locate class for HTIconClass key HTFolderIcon for com.example.app"));
    EXPECT_EQ(HTApplication(unknown).iconClass()->name, "HTApplicationIcon");
    EXPECT_FALSE(parse(FNValue::dictionary({{"HTIconClass", 7}}))->iconClass().has_value());
}

// What a parse asks of the device follows the device: another device named in its place is seen by
// the next parse.
TEST(HTApplicationEnvironmentTest, FollowsTheDevice)
{
    const std::string devices = std::string(HEARTH_SOURCE_DIR) + "/devices/";
    std::optional<FNTemporaryDevice> device;
    for (const bool tablet : {false, true, false}) {
        device.reset();
        device.emplace(devices + (tablet ? "demo-tablet" : "demo-phone"));
        EXPECT_EQ(HTApplicationInfo::currentEnvironment().isTablet, tablet);
        EXPECT_EQ(HTApplicationInfo::currentEnvironment().isTablet, tablet);
    }
}
