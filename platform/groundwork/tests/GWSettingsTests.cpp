#include "foundation/FNFormat.h"
#include "groundwork/GWMutableSettings.h"
#include "groundwork/GWSettingsDiff.h"

#include <gtest/gtest.h>

namespace {

// Names keys 1 and 5 the way the shell's settings bags name theirs.
class Names : public GWSettingDescriptionProvider {
public:
    std::optional<std::string> keyDescriptionForSetting(GWSettingKey setting) const override
    {
        if (setting == 1)
            return "noAnimate";
        if (setting == 5)
            return "url";
        return std::nullopt;
    }
};

} // namespace

// The three flag values and the helpers that make and read them.
TEST(GWSettingFlag, ThreeValues)
{
    EXPECT_EQ(GWSettingFlagNotSet, 2147483647);
    EXPECT_EQ(GWSettingFlagForBool(false), 0);
    EXPECT_EQ(GWSettingFlagForBool(true), 1);
    EXPECT_EQ(GWSettingFlagIfYes(true), 1);
    EXPECT_EQ(GWSettingFlagIfYes(false), GWSettingFlagNotSet);
    for (GWSettingFlag flag : {GWSettingFlagNo, GWSettingFlagYes, GWSettingFlagNotSet}) {
        EXPECT_EQ(GWSettingFlagIsYes(flag), flag == 1) << flag;
        EXPECT_EQ(GWSettingFlagIsExplicitNo(flag), flag == 0) << flag;
    }
}

// Flags and objects live side by side per key; not set and null clear only their own half.
TEST(GWMutableSettings, FlagsAndObjectsAreIndependent)
{
    GWMutableSettings settings;
    EXPECT_TRUE(settings.isEmpty());
    EXPECT_EQ(settings.flagForSetting(3), GWSettingFlagNotSet);
    EXPECT_TRUE(settings.objectForSetting(3).isNull());

    settings.setFlagForSetting(GWSettingFlagNo, 41);
    settings.setObjectForSetting("payload", 41);
    EXPECT_EQ(settings.flagForSetting(41), GWSettingFlagNo);
    EXPECT_FALSE(settings.boolForSetting(41)) << "an explicit no reads NO";
    settings.setFlagForSetting(GWSettingFlagNotSet, 41);
    EXPECT_EQ(settings.objectForSetting(41), FNValue("payload"));
    EXPECT_FALSE(settings.isEmpty());
    settings.setObjectForSetting(FNValue(), 41);
    EXPECT_TRUE(settings.isEmpty());
}

// Applying copies what the source holds over the receiver and leaves the receiver's other keys alone.
TEST(GWMutableSettings, ApplyMergesOverTheReceiver)
{
    GWMutableSettings source;
    source.setObjectForSetting("http://x", 5);
    source.setFlagForSetting(GWSettingFlagYes, 25);
    GWMutableSettings receiver;
    receiver.setFlagForSetting(GWSettingFlagNo, 25);
    receiver.setFlagForSetting(GWSettingFlagYes, 1);
    receiver.setObjectForSetting(2.5, 25);
    receiver.applySettings(&source);
    receiver.applySettings(nullptr);
    EXPECT_TRUE(receiver.boolForSetting(1));
    EXPECT_TRUE(receiver.boolForSetting(25));
    EXPECT_EQ(receiver.objectForSetting(25), FNValue(2.5));
    EXPECT_EQ(receiver.objectForSetting(5), FNValue("http://x"));
    EXPECT_EQ(receiver.allSettings(), (std::vector<GWSettingKey>{1, 5, 25}));

    // Copies are equal and independent.
    auto copy = receiver.mutableCopy();
    EXPECT_TRUE(copy->isEqual(&receiver));
    EXPECT_EQ(copy->hash(), receiver.hash());
    copy->removeAllSettings();
    EXPECT_TRUE(copy->isEmpty());
    EXPECT_FALSE(receiver.isEmpty());
}

// The description names keys through the provider, by number otherwise.
TEST(GWMutableSettings, DescriptionUsesTheProvidersNames)
{
    Names names;
    GWMutableSettings settings;
    settings.setDescriptionProvider(&names);
    settings.setFlagForSetting(GWSettingFlagYes, 1);
    settings.setObjectForSetting("http://x", 5);
    settings.setFlagForSetting(GWSettingFlagNo, 9);
    const std::string head = FNFormat("<%s: %p>", settings.className(), static_cast<const void*>(&settings));
    EXPECT_EQ(settings.description(), head + " {\n\tnoAnimate = YES;\n\turl = http://x;\n\t9 = NO;\n}");
    EXPECT_EQ(settings.succinctDescription(), head);
    settings.removeAllSettings();
    EXPECT_EQ(settings.description(), head);
}

// A diff lists the keys whose flag or object changed, appearing and disappearing included.
TEST(GWSettingsDiff, ListsChangedKeys)
{
    GWMutableSettings from;
    from.setFlagForSetting(GWSettingFlagYes, 1);
    from.setFlagForSetting(GWSettingFlagNo, 2);
    from.setObjectForSetting("same", 3);
    from.setObjectForSetting("old", 4);
    GWMutableSettings to;
    to.setFlagForSetting(GWSettingFlagNo, 1);
    to.setFlagForSetting(GWSettingFlagNo, 2);
    to.setObjectForSetting("same", 3);
    to.setObjectForSetting("new", 4);
    to.setFlagForSetting(GWSettingFlagNo, 6);
    auto diff = GWSettingsDiff::diffFromSettingsToSettings(&from, &to);
    EXPECT_EQ(diff->changedSettings(), (std::vector<GWSettingKey>{1, 4, 6}));
    EXPECT_TRUE(diff->containsSetting(6));
    EXPECT_FALSE(diff->containsSetting(2));
    EXPECT_EQ(GWSettingsDiff::diffFromSettingsToSettings(nullptr, &from)->changedSettings(),
              (std::vector<GWSettingKey>{1, 2, 3, 4}));
    EXPECT_TRUE(GWSettingsDiff::diffFromSettingsToSettings(&to, to.copy().get())->isEmpty());
}
