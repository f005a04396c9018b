#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <gtest/gtest.h>

class HTLocalDefaultsTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
};

// Bound properties read their default until written, and a written value survives a new
// defaults object reading the same domain from disk.
TEST_F(HTLocalDefaultsTest, BoundPropertiesPersistWithTheirDefaults)
{
    {
        HTLocalDefaults defaults;
        auto boot = defaults.bootDefaults();
        EXPECT_EQ(boot->lastSystemBuildVersion(), "");
        EXPECT_FALSE(boot->restartForLanguageChanged());
        boot->setLastSystemBuildVersion("13A297");
        boot->setRestartForLanguageChanged(true);
        defaults.prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);
        EXPECT_EQ(defaults.bootDefaults(), boot);
        defaults.synchronizeDefaults();
    }
    auto store = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    EXPECT_EQ(store->objectForKey("LastSystemBuildVersion").stringValue(), "13A297");
    HTLocalDefaults reread;
    EXPECT_TRUE(reread.bootDefaults()->restartForLanguageChanged());
    EXPECT_TRUE(reread.prototypingDefaults()->prototypeSettingsNeedsMigration());
    reread.bootDefaults()->setUrlToRelaunchToAfterBoot("");
    EXPECT_TRUE(reread.store()->objectForKey("URLToRelaunchToAfterBoot").isNull());
}

// Keys that older shells wrote are dropped; the shell's current keys stay.
TEST_F(HTLocalDefaultsTest, MigrationRemovesLegacyKeysOnly)
{
    HTLocalDefaults defaults;
    auto store = defaults.store();
    store->setObjectForKey(FNValue(1), "OldKey");
    defaults.bootDefaults()->setLastSystemBuildVersion("12A1");
    HTLocalDefaults::setLegacyKeysForTesting({"OldKey"});
    defaults.migrateAndRemoveOldDefaults();
    EXPECT_TRUE(store->objectForKey("OldKey").isNull());
    EXPECT_EQ(defaults.bootDefaults()->lastSystemBuildVersion(), "12A1");
}

// Every key of the prototyping group begins with "HTPrototype", so a change of any of them
// reaches the tunable parameters' reload.
TEST_F(HTLocalDefaultsTest, PrototypingKeysBeginWithHTPrototype)
{
    HTLocalDefaults defaults;
    auto prototyping = defaults.prototypingDefaults();
    const FNValue before = defaults.store()->dictionaryRepresentation();
    prototyping->setAllowPrototypeSettings(true);
    prototyping->setPrototypeSettingsNeedsMigration(true);
    const FNValue after = defaults.store()->dictionaryRepresentation();
    std::vector<std::string> written;
    for (const auto& [key, value] : *after.asDictionary())
        if (before[key] != value)
            written.push_back(key);
    ASSERT_EQ(written.size(), 2u);
    for (const std::string& key : written)
        EXPECT_EQ(key.rfind("HTPrototype", 0), 0u) << key;
}

// A relaunch reason cleared with no reason is removed, not kept as an empty string.
TEST_F(HTLocalDefaultsTest, ClearedRelaunchReasonIsRemoved)
{
    HTLocalDefaults defaults;
    auto boot = defaults.bootDefaults();
    boot->setRelaunchReason("LanguageChange");
    EXPECT_EQ(defaults.store()->objectForKey("RelaunchReason").stringValue(), "LanguageChange");
    boot->setRelaunchReason(std::nullopt);
    EXPECT_TRUE(defaults.store()->objectForKey("RelaunchReason").isNull());
    EXPECT_EQ(boot->relaunchReason(), "");
}

// A property declared once is bound under its name with the key, default and options of its
// declaration, before anything reads it.
TEST_F(HTLocalDefaultsTest, DeclaredPropertiesBindTheirKeysDefaultsAndOptions)
{
    HTBootDefaults boot;
    EXPECT_EQ(boot.keyForProperty("recordBootTimeTillDidFinishLaunching"), "RecordBootTime");
    EXPECT_EQ(boot.optionsForProperty("recordBootTimeTillDidFinishLaunching"), 1);
    EXPECT_EQ(boot.keyForProperty("noSuchProperty"), "");
    HTWorkspaceDefaults workspace;
    EXPECT_EQ(workspace.keyForProperty("sideAppState"), "HTSideAppState");
    EXPECT_EQ(workspace.optionsForProperty("sideAppState"), 0);
    HTMiscellaneousDefaults miscellaneous;
    EXPECT_EQ(miscellaneous.backlightLevel(), 0.5);
    miscellaneous.setBacklightLevel(0.25);
    EXPECT_EQ(miscellaneous.store()->objectForKey("HTBacklightLevel").doubleValue(), 0.25);
}

// The accessibility settings live in the shell's domain: what another writer stores there is read
// after a synchronize and heard by an observer, and the reachability switch is written back.
TEST_F(HTLocalDefaultsTest, AccessibilitySettingsFollowAnotherWriter)
{
    HTLocalDefaults defaults;
    auto accessibility = defaults.accessibilityDefaults();
    EXPECT_EQ(defaults.accessibilityDefaults(), accessibility);
    EXPECT_TRUE(accessibility->allowReachability());
    EXPECT_FALSE(accessibility->reallyDisableReachability());
    EXPECT_FALSE(accessibility->isTTYEnabled());

    std::vector<std::string> heard;
    auto observation = accessibility->observeDefaultOnQueueWithBlock("isTTYEnabled", nullptr,
                                                                     [&heard] { heard.push_back("tty"); });
    auto other = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    other->setObjectForKey(FNValue(true), "tty-enabled");
    other->setObjectForKey(FNValue(true), "ReallyDisableReachability");
    ASSERT_TRUE(other->synchronize());
    defaults.synchronizeDefaults();
    EXPECT_TRUE(accessibility->isTTYEnabled());
    EXPECT_TRUE(accessibility->reallyDisableReachability());
    EXPECT_EQ(heard, std::vector<std::string>{"tty"});

    accessibility->setAllowReachability(false);
    defaults.synchronizeDefaults();
    ASSERT_TRUE(other->synchronize());
    EXPECT_EQ(other->objectForKey("ReachabilityEnabled"), FNValue(false));
}
