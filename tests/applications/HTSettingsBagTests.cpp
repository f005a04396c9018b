#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTDisplaySettings.h"
#include "applications/HTProcessSettings.h"
#include "applications/HTStateSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

struct KeyCase {
    std::shared_ptr<HTSettingsBag> bag;
    GWSettingKey key;
    std::optional<std::string> name;
};

} // namespace

// Each family names its keys by its own table; the keys in use without a name, and numbers past
// a family's last key, answer nothing.
TEST(HTSettingsBag, KeyTablesNameTheKeys)
{
    auto activation = std::make_shared<HTActivationSettings>();
    auto deactivation = std::make_shared<HTDeactivationSettings>();
    auto state = std::make_shared<HTStateSettings>();
    auto process = std::make_shared<HTProcessSettings>();
    const KeyCase cases[] = {
        {activation, 0, "notASetting"},
        {activation, HTActivationSettingNoAnimate, "noAnimate"},
        {activation, HTActivationSettingSafe, "safe"},
        {activation, 19, "appLink"},
        {activation, HTActivationSettingBrowserAppLinkState, std::nullopt},
        {activation, HTActivationSettingFromSearchView, std::nullopt},
        {activation, 25, "fromHomeScreen"},
        {activation, HTActivationSettingFromOpenURLRequest, std::nullopt},
        {activation, HTActivationSettingFromSearchLaunchOrigin, std::nullopt},
        {activation, 40, "fromOpenApplicationRequest"},
        {activation, HTActivationSettingFromShortcutItem, std::nullopt},
        {activation, HTActivationSettingFromBoot, std::nullopt},
        {activation, 46, "mainSceneDisplayItem"},
        {activation, 56, "animationDuration"},
        {activation, 57, std::nullopt},
        {deactivation, 3, "appForceQuitFromSwitcher"},
        {deactivation, 15, "animationDurationForOthersActivation"},
        {deactivation, 16, std::nullopt},
        {state, 7, "reachabilitySupported"},
        {state, 13, "aurigaStatusBarHidden"},
        {state, 14, std::nullopt},
        {process, 7, "relaunchAfterExiting"},
        {process, 8, std::nullopt},
        {process, 4000000000u, std::nullopt},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(c.bag->keyDescriptionForSetting(c.key), c.name) << c.bag->className() << " key " << c.key;
}

// A new bag is empty and reads not set; an explicit no is kept apart from not set, and storing
// not set empties the bag again.
TEST(HTSettingsBag, FlagsAreThreeValued)
{
    HTActivationSettings bag;
    EXPECT_TRUE(bag.isEmpty());
    for (GWSettingKey key = 0; key <= 56; ++key) {
        EXPECT_EQ(bag.flagForActivationSetting(key), GWSettingFlagNotSet);
        EXPECT_FALSE(bag.boolForActivationSetting(key));
    }
    bag.setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingSuspended);
    EXPECT_FALSE(bag.boolForActivationSetting(HTActivationSettingSuspended));
    EXPECT_EQ(bag.flagForActivationSetting(HTActivationSettingSuspended), GWSettingFlagNo);
    EXPECT_FALSE(bag.isEmpty());
    bag.setFlagForActivationSetting(GWSettingFlagNotSet, HTActivationSettingSuspended);
    EXPECT_TRUE(bag.isEmpty());
    // Key 0 is never stored.
    bag.setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNotASetting);
    EXPECT_TRUE(bag.isEmpty());
}

// Applying lays the source's keys over the receiver's and leaves the receiver's others alone; a
// copy is of the same class and independent; one key holds a flag and an object apart.
TEST(HTSettingsBag, ApplyCopyAndKeyWithFlagAndObject)
{
    HTActivationSettings source;
    source.setObjectForActivationSetting("http://x", HTActivationSettingUrl);
    source.setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromHomeScreen);
    HTActivationSettings target;
    target.setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingFromHomeScreen);
    target.setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
    target.applyActivationSettings(&source);
    target.applyActivationSettings(nullptr);
    EXPECT_TRUE(target.boolForActivationSetting(HTActivationSettingNoAnimate));
    EXPECT_TRUE(target.boolForActivationSetting(HTActivationSettingFromHomeScreen));
    EXPECT_EQ(target.objectForActivationSetting(HTActivationSettingUrl), FNValue("http://x"));

    std::shared_ptr<HTActivationSettings> copy = target.copyActivationSettings();
    EXPECT_TRUE(copy->isKindOf<HTActivationSettings>());
    copy->clearActivationSettings();
    EXPECT_TRUE(copy->isEmpty());
    EXPECT_TRUE(target.boolForActivationSetting(HTActivationSettingNoAnimate));

    HTActivationSettings shortcut;
    shortcut.setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromShortcutItem);
    shortcut.setObjectForActivationSetting("compose", HTActivationSettingFromShortcutItem);
    shortcut.setFlagForActivationSetting(GWSettingFlagNotSet, HTActivationSettingFromShortcutItem);
    EXPECT_EQ(shortcut.objectForActivationSetting(HTActivationSettingFromShortcutItem), FNValue("compose"));
    shortcut.setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromShortcutItem);
    shortcut.setObjectForActivationSetting(nullptr, HTActivationSettingFromShortcutItem);
    EXPECT_TRUE(shortcut.boolForActivationSetting(HTActivationSettingFromShortcutItem));
}

// Descriptions name the keys from the family's table, and say when the bag is empty.
TEST(HTSettingsBag, DescriptionUsesTheKeyNames)
{
    HTStateSettings state;
    EXPECT_NE(state.description().find("(empty)"), std::string::npos);
    state.setFlagForStateSetting(GWSettingFlagYes, HTStateSettingReachabilitySupported);
    EXPECT_NE(state.description().find("reachabilitySupported = YES"), std::string::npos) << state.description();
    EXPECT_EQ(state.description().find("(empty)"), std::string::npos);
}

// The composite makes the process bag only on a write that stores something; reads of the absent
// bag answer not set and null and make nothing.
TEST(HTDisplaySettings, ProcessBagIsMadeOnTheFirstRealWrite)
{
    HTDisplaySettings settings;
    EXPECT_NE(settings.activationSettings(), nullptr);
    EXPECT_NE(settings.deactivationSettings(), nullptr);
    EXPECT_NE(settings.stateSettings(), nullptr);
    EXPECT_EQ(settings.flagForProcessSetting(HTProcessSettingWaitForDebugger), GWSettingFlagNotSet);
    EXPECT_EQ(settings.copyProcessSettings(), nullptr);
    settings.setObjectForProcessSetting(nullptr, HTProcessSettingArguments);
    settings.setFlagForProcessSetting(GWSettingFlagNotSet, HTProcessSettingWaitForDebugger);
    settings.applyProcessSettings(nullptr);
    settings.clearProcessSettings();
    EXPECT_EQ(settings.processSettings(), nullptr);

    settings.setObjectForProcessSetting(FNValue::array({"-v"}), HTProcessSettingArguments);
    ASSERT_NE(settings.processSettings(), nullptr);
    EXPECT_EQ(settings.objectForProcessSetting(HTProcessSettingArguments), FNValue::array({"-v"}));

    // The copy holds the same values in bags of its own.
    auto copy = settings.copyDisplaySettings();
    ASSERT_NE(copy->processSettings(), nullptr);
    EXPECT_NE(copy->processSettings(), settings.processSettings());
    EXPECT_EQ(copy->objectForProcessSetting(HTProcessSettingArguments), FNValue::array({"-v"}));
    settings.clearProcessSettings();
    EXPECT_NE(settings.processSettings(), nullptr);
    EXPECT_TRUE(settings.processSettings()->isEmpty());
    EXPECT_FALSE(copy->processSettings()->isEmpty());
}
