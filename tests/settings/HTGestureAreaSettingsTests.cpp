#include "foundation/FNUserDefaults.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconListTestSupport.h"
#include "settings/HTBounceSettings.h"
#include "settings/HTCommandTabSettings.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "settings/HTSnakebiteGestureSettings.h"
#include "toolkit/PWAccessibility.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSSwitchRow.h"

#include <gtest/gtest.h>

namespace {

// Settings whose defaults follow the device, made on a copy of a demo device.
class HTGestureAreaSettingsTest : public HTIconListDeviceTestCase {
protected:
    explicit HTGestureAreaSettingsTest(const std::string& device = "demo-phone") : HTIconListDeviceTestCase(device) {}
    ~HTGestureAreaSettingsTest() override
    {
        FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey);
    }

    static std::shared_ptr<HTRootSettings> tree() { return _PWSettings::withDefaultValues<HTRootSettings>(); }
};

class HTGestureAreaSettingsTabletTest : public HTGestureAreaSettingsTest {
protected:
    HTGestureAreaSettingsTabletTest() : HTGestureAreaSettingsTest("demo-tablet") {}
};

// The notification centre's bounce overrides four of the bounce's own keys; "Restore Defaults"
// brings the grabber's duration back to 0, below its slider's range.
TEST_F(HTGestureAreaSettingsTest, NotificationCenterDefaultsAndScreen)
{
    auto settings = tree()->notificationCenterSettings();
    const struct {
        const char* keyPath;
        double value;
    } cases[] = {
        {"bounceSettings.gravity", 6.0},           {"bounceSettings.elasticity", 0.35},
        {"bounceSettings.friction", 0.2},          {"bounceSettings.resistance", 5.5},
        {"bounceSettings.velocity", 600},          {"grabberAnimationDuration", 0},
        {"modeButtonTintLevel", 0.55},             {"modeButtonTintAlpha", 1},
        {"modeLabelTintLevel", 1},                 {"modeLabelTintAlpha", 0.2},
        {"actionButtonVibrantTintLevel", 0.55},    {"actionButtonVibrantTintAlpha", 1},
        {"actionButtonSelectedVibrantTintLevel", 0.55}, {"actionButtonSelectedVibrantTintAlpha", 0.55},
        {"actionButtonOverlayTintLevel", 1},       {"actionButtonOverlayTintAlpha", 0.2},
        {"actionButtonSelectedOverlayTintLevel", 1}, {"actionButtonSelectedOverlayTintAlpha", 0.04},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(settings->valueForKeyPath(c.keyPath).doubleValue(), c.value) << c.keyPath;

    auto screens = screensFor(settings);
    EXPECT_EQ(screens->title(), "Notification Center");
    auto sections = seenSections(*screens);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].title, "Bounce");
    EXPECT_EQ(sections[0].rows.size(), 8u);
    EXPECT_EQ(sections[1], (HTSeenSection{"Grabber", {"Animation Duration"}}));
    EXPECT_EQ(sections[2].rows, (std::vector<std::string>{"Mode Button Tint Level", "Mode Button Tint Alpha",
                                                          "Mode Label Tint Level", "Mode Label Tint Alpha"}));
    screens->visibleRowWithTitle("Animation Duration")->setValue(FNValue(0.5));
    screens->visibleRowWithTitle("Gravity")->setValue(FNValue(2.0));
    EXPECT_DOUBLE_EQ(settings->grabberAnimationDuration(), 0.5);
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_EQ(settings->grabberAnimationDuration(), 0.0);
    EXPECT_FLOAT_EQ(settings->bounceSettings()->gravity(), 6.0f);
}

// The offset factor follows the phone's screen height; the rest is the same everywhere.
TEST_F(HTGestureAreaSettingsTest, ReachabilityOffsetByPhoneHeight)
{
    const struct {
        int width, height;
        float factor;
    } cases[] = {{414, 736, 0.48641303f}, {375, 667, 0.3575712f}, {320, 568, 0.3f}, {320, 480, 0.3f}};
    for (const auto& c : cases) {
        resizeMainScreen(c.width, c.height);
        auto reachability = tree()->reachabilitySettings();
        EXPECT_FLOAT_EQ(reachability->yOffsetFactor(), c.factor) << c.height;
        EXPECT_EQ(reachability->numberOfTapsForTapTrigger(), 2u);
        EXPECT_DOUBLE_EQ(reachability->tapToTapMaxInterval(), 0.29);
        EXPECT_FLOAT_EQ(reachability->debounceFingerOff(), 0.075f);
        EXPECT_FLOAT_EQ(reachability->debounceHomeButtonPress(), 0.15f);
        EXPECT_DOUBLE_EQ(reachability->reachabilityDefaultKeepAlive(), 8.0);
        EXPECT_DOUBLE_EQ(reachability->reachabilityInteractiveKeepAlive(), 1.5);
        EXPECT_FLOAT_EQ(reachability->epsilon(), 0.0045f);
    }
}

// A tablet moves its content by 0.3 of its height whatever its size.
TEST_F(HTGestureAreaSettingsTabletTest, ReachabilityOffsetOnTablets)
{
    for (int height : {1024, 1366, 600}) {
        resizeMainScreen(768, height);
        EXPECT_FLOAT_EQ(tree()->reachabilitySettings()->yOffsetFactor(), 0.3f) << height;
    }
}

// Reduce motion gives a plain 0.3 s slide whatever the spring holds; otherwise the spring runs.
TEST_F(HTGestureAreaSettingsTest, ReachabilityFactoryFollowsReduceMotion)
{
    auto reachability = tree()->reachabilitySettings();
    reachability->setMass(50);
    auto spring = reachability->animationFactory();
    ASSERT_TRUE(spring->settings()->isSpringAnimation());
    EXPECT_GT(spring->duration(), 0.3);

    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto slide = reachability->animationFactory();
    EXPECT_FALSE(slide->settings()->isSpringAnimation());
    EXPECT_DOUBLE_EQ(slide->duration(), 0.3);
    EXPECT_NE(slide, reachability->animationFactory());
}

// The reachability screen's six sections, spring rows in slider and typed pairs.
TEST_F(HTGestureAreaSettingsTest, ReachabilityScreen)
{
    auto screens = screensFor(tree()->reachabilitySettings());
    auto sections = seenSections(*screens);
    ASSERT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections[0], (HTSeenSection{"General Settings (Must Kill Hearth)", {"Allow on all devices"}}));
    EXPECT_EQ(sections[2].rows, (std::vector<std::string>{"Debounce Home Button Press", "Tap to Tap Time Interval",
                                                          "Number of Taps to Activate", "Reachability Double Tap Duration"}));
    EXPECT_EQ(sections[4].rows, (std::vector<std::string>{"Mass", "Mass", "Stiffness", "Stiffness", "Damping", "Damping",
                                                          "Epsilon", "Epsilon"}));
    auto typedMass = std::dynamic_pointer_cast<TNSEditFloatRow>(screens->visibleSections()[4].rows[1]);
    ASSERT_TRUE(typedMass);
    EXPECT_EQ(typedMass->decimals(), 4);
    EXPECT_EQ(typedMass->maxValue(), 100);
    EXPECT_EQ(sections[5], (HTSeenSection{"Positioning", {"Offset Factor", "Offset Factor"}}));
}

// The split screen's defaults; pinning stays off while side applications are; any rotation aid,
// a zoom-out alone included, counts as debugging.
TEST_F(HTGestureAreaSettingsTest, MosaicDefaultsPinningAndRotationDebugging)
{
    auto mosaic = tree()->mosaicSettings();
    EXPECT_FALSE(mosaic->enableSideApps());
    EXPECT_EQ(mosaic->desiredBundleIdentifier(), "com.varnel.Messages");
    EXPECT_FLOAT_EQ(mosaic->spaceAroundSideGrabberToAllowPullIn(), 125);
    EXPECT_TRUE(mosaic->fencesRotation());
    EXPECT_EQ(mosaic->millisecondsBetweenResizeSteps(), 0u);
    EXPECT_FLOAT_EQ(mosaic->slideOffResizeThreshold(), 20);
    EXPECT_FLOAT_EQ(mosaic->gapSwipeBuffer(), 40);
    EXPECT_FALSE(mosaic->anyRotationDebuggingEnabled());

    auto screens = screensFor(mosaic);
    EXPECT_EQ(screens->title(), "Mosaic");
    auto sections = seenSections(*screens);
    ASSERT_EQ(sections.size(), 7u);
    EXPECT_EQ(sections[0].rows, (std::vector<std::string>{"Enable Side Apps", "Enable Pinning Side Apps", "Enable Breadcrumbs"}));
    EXPECT_EQ(sections[5], (HTSeenSection{"GapSwipe", {"Buffer"}}));
    auto pinning = screens->visibleRowWithTitle<TNSSwitchRow>("Enable Pinning Side Apps");
    pinning->setOn(true);
    EXPECT_FALSE(mosaic->enablePinningSideApps());
    screens->visibleRowWithTitle<TNSSwitchRow>("Enable Side Apps")->setOn(true);
    pinning->setOn(true);
    EXPECT_TRUE(mosaic->enablePinningSideApps());

    const struct {
        const char* key;
        FNValue value;
    } aids[] = {{"debugRotationCenter", true}, {"debugColorRotationRegions", true}, {"clipRotationRegions", true},
                {"zoomOutRotationFactor", 1.5}};
    for (const auto& aid : aids) {
        auto fresh = tree()->mosaicSettings();
        fresh->setValueForKey(aid.value, aid.key);
        EXPECT_TRUE(fresh->anyRotationDebuggingEnabled()) << aid.key;
    }
    mosaic->setDebugSceneColors(true);
    EXPECT_FALSE(mosaic->anyRotationDebuggingEnabled());
}

// A model of the stepped set waits 85 ms between resize steps.
TEST_F(HTGestureAreaSettingsTabletTest, SteppedResizeOnListedModels)
{
    EXPECT_EQ(tree()->mosaicSettings()->millisecondsBetweenResizeSteps(), 85u);
}

// The resize gesture's limits and screen.
TEST_F(HTGestureAreaSettingsTest, SnakebiteDefaultsAndScreen)
{
    auto snakebite = tree()->snakebiteGestureSettings();
    EXPECT_FLOAT_EQ(snakebite->maxDistanceFromDivider(), 75);
    EXPECT_FLOAT_EQ(snakebite->maxHorizontalTouchDistance(), 200);
    EXPECT_FLOAT_EQ(snakebite->minHorizontalTouchDistance(), 50);
    EXPECT_FLOAT_EQ(snakebite->maxVerticalTouchDistance(), 100);
    EXPECT_FLOAT_EQ(snakebite->maxSingleTouchDistanceFromDivider(), 20);
    EXPECT_FALSE(snakebite->showDebugRegions());
    auto screens = screensFor(snakebite);
    EXPECT_EQ(screens->title(), "SnakebiteGesture");
    auto sections = seenSections(*screens);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0], (HTSeenSection{"general", {"DebugRegions"}}));
    EXPECT_EQ(sections[2].rows.size(), 4u);
    screens->visibleRowWithTitle("Max Vertical Touch Distance")->setValue(FNValue(900.0));
    EXPECT_FLOAT_EQ(snakebite->maxVerticalTouchDistance(), 500);
}

} // namespace

namespace {

// The command-tab bar shows more icons only on a tablet taller than 1024 points.
TEST_F(HTGestureAreaSettingsTest, CommandTabIconsOnPhones)
{
    auto commandTab = tree()->commandTabSettings();
    EXPECT_FLOAT_EQ(commandTab->numberOfAppsLandscape(), 8);
    EXPECT_FLOAT_EQ(commandTab->numberOfAppsPortrait(), 6);
    EXPECT_FLOAT_EQ(commandTab->barHeight(), 160);
    EXPECT_FLOAT_EQ(commandTab->barEdgeMarginLandscape(), 19);
    EXPECT_FLOAT_EQ(commandTab->barEdgeMarginPortrait(), 9);
    EXPECT_FLOAT_EQ(commandTab->iconMargin(), 42);
    EXPECT_FLOAT_EQ(commandTab->selectionSquareSize(), 140);
    EXPECT_FALSE(commandTab->dimmingView());
    auto screens = screensFor(commandTab);
    EXPECT_EQ(seenSections(*screens).size(), 3u);
}

TEST_F(HTGestureAreaSettingsTabletTest, CommandTabIconsOnTablets)
{
    const struct {
        int height;
        float landscape, portrait;
    } cases[] = {{1024, 8, 6}, {1366, 10, 7}};
    for (const auto& c : cases) {
        resizeMainScreen(1024, c.height);
        auto commandTab = tree()->commandTabSettings();
        EXPECT_FLOAT_EQ(commandTab->numberOfAppsLandscape(), c.landscape) << c.height;
        EXPECT_FLOAT_EQ(commandTab->numberOfAppsPortrait(), c.portrait) << c.height;
    }
}

// The four folder switches start off and the screen lists them without a restore row.
TEST_F(HTGestureAreaSettingsTest, FolderSwitches)
{
    auto folders = tree()->folderSettings();
    auto screens = screensFor(folders);
    EXPECT_EQ(screens->title(), "Folders");
    EXPECT_EQ(seenSections(*screens),
              (std::vector<HTSeenSection>{{"", {"Allow Nested Folders", "Pinch to Close", "Load one column at a time?",
                                                "Ignore user order and sort alphabetically"}}}));
    for (const auto& row : screens->visibleRows()) {
        EXPECT_FALSE(row->value().boolValue()) << row->title();
        row->setValue(true);
    }
    EXPECT_TRUE(folders->allowNestedFolders());
    EXPECT_TRUE(folders->pinchToClose());
    EXPECT_TRUE(folders->oneColumnAtATime());
    EXPECT_TRUE(folders->sortsIconsAlphabetically());
}

} // namespace
