/*
 * Checks that a whole settings tree survives being written to an archive and read back, and that
 * damaged entries in the archive cost only themselves. Trees are compared by flattening them into
 * maps from key path to printed value, so a difference anywhere in the nesting shows. Both tests
 * change a default tree, archive it and read it again under the same name; the second edits the
 * file between the two steps.
 */
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "settings/HTHomeButtonSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/_PWSettingsGroup.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every value of a tree by its key path.
void collect(const _PWSettings& settings, const std::string& prefix, std::map<std::string, std::string>& values)
{
    // A key is a child object, a group of objects or a plain value, tried in that order. Group
    // members get their index in the path, as in "key.0.", and an empty group leaves no entry at
    // all.
    for (const std::string& key : settings.keys()) {
        // The second condition stops endless recursion should the lookup give back the object it
        // was asked on.
        if (auto child = settings.settingsAtKeyPath(key); child && child.get() != &settings)
            collect(*child, prefix + key + ".", values);
        else if (auto group = settings.groupForKey(key))
            for (std::size_t i = 0; i < group->count(); ++i)
                collect(*group->settingsAtIndex(i), prefix + key + "." + std::to_string(i) + ".", values);
        else
            values[prefix + key] = settings.valueForKey(key).description();
    }
}

// Values are kept as their descriptions, so two trees are equal here when they print alike under
// the same paths.
std::map<std::string, std::string> everything(const _PWSettings& settings)
{
    std::map<std::string, std::string> values;
    collect(settings, "", values);
    return values;
}

// Changes one number or switch of every settings object of the tree, so a round trip shows.
void touchEveryObject(_PWSettings& settings, int& changed)
{
    // Local to one object, so each object gets its own change, while the count in changed runs
    // over the whole tree.
    bool touched = false;
    for (const std::string& key : settings.keys()) {
        if (auto child = settings.settingsAtKeyPath(key); child && child.get() != &settings) {
            touchEveryObject(*child, changed);
            continue;
        }
        const FNValue value = settings.valueForKey(key);
        // After the first change the loop still goes on, because later keys may hold children that
        // need a visit.
        if (touched || !value.isNumber())
            continue;
        // A switch is flipped and a number raised by 3, so 2 becomes 5; either way the new value
        // differs from the old.
        settings.setValueForKey(value.isBoolean() ? FNValue(!value.boolValue()) : FNValue(value.doubleValue() + 3), key);
        touched = true;
        ++changed;
    }
}

class HTSettingsTreeArchiveTest : public testing::Test {
protected:
    // The test framework builds a new fixture for each test, and with it a new device.
    FNTemporaryDevice device_;
};

// The whole tree, every child included, reads back from its archive as it was written.
TEST_F(HTSettingsTreeArchiveTest, TreeSurvivesARoundTrip)
{
    auto tree = _PWSettings::withDefaultValues<HTRootSettings>();
    int changed = 0;
    touchEveryObject(*tree, changed);
    // Guards the test itself: had the walk reached only a few objects, the comparison below would
    // prove little.
    EXPECT_GT(changed, 40);
    ASSERT_TRUE(tree->archiveToFile("RootSettings", nullptr));
    auto read = _PWSettings::settingsFromArchiveFile<HTRootSettings>("RootSettings", nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(everything(*read), everything(*tree));
    // If the setters had done nothing, the check above would pass on two default trees; this one
    // would not.
    EXPECT_NE(everything(*read), everything(*_PWSettings::withDefaultValues<HTRootSettings>()));
}

// A wrong-typed or unknown archived key keeps its default, with a log line each; nothing else of
// the archive is lost.
TEST_F(HTSettingsTreeArchiveTest, WrongTypedAndUnknownKeysKeepTheirDefaults)
{
    auto tree = _PWSettings::withDefaultValues<HTRootSettings>();
    // One good value sits in the same dictionary that gets damaged below and one at the root, to
    // show that both outlive their bad neighbours.
    tree->lockScreenSettings()->setUnlockSwipeWallpaperAlpha(0.75f);
    tree->setSettingsAlpha(0.5f);
    ASSERT_TRUE(tree->archiveToFile("RootSettings", nullptr));
    const std::string path = _PWSettings::archivePathForName("RootSettings");
    auto archive = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
    ASSERT_TRUE(archive);
    FNValue settings = (*archive)["settings"];
    FNValue lockScreen = settings["lockScreenSettings"];
    // Text where a switch belongs; further down, text also takes the place of a whole group.
    lockScreen.set("killsInsecureDrawingApps", "sometimes");
    lockScreen.set("retiredKey", 12);
    // Each edited dictionary is put back into its parent, inner before outer, so that the file
    // written at the end carries the changes.
    settings.set("lockScreenSettings", lockScreen);
    settings.set("retiredChild", FNValue::dictionary({{"x", 1}}));
    FNValue homeButton = settings["homeButtonSettings"];
    homeButton.set("tapTimingGroup", "four points");
    settings.set("homeButtonSettings", homeButton);
    archive->set("settings", settings);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(*archive, path, FNPropertyListFormat::Binary));

    // Has to exist before the read, as the log lines counted below are written during it.
    FNLogCapture log;
    auto read = _PWSettings::settingsFromArchiveFile<HTRootSettings>("RootSettings", nullptr);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->lockScreenSettings()->killsInsecureDrawingApps());
    EXPECT_FLOAT_EQ(read->lockScreenSettings()->unlockSwipeWallpaperAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(read->settingsAlpha(), 0.5f);
    EXPECT_EQ(log.countContaining("Ignoring the archived killsInsecureDrawingApps"), 1u);
    EXPECT_EQ(log.countContaining("Ignoring the archived retiredKey"), 1u);
    EXPECT_EQ(log.countContaining("Ignoring the archived retiredChild"), 1u);
    EXPECT_EQ(log.countContaining("Ignoring the archived tapTimingGroup"), 1u);
    auto readAgain = everything(*read);
    auto expected = everything(*tree);
    // The tree was archived before the file was edited and held defaults under the damaged keys,
    // so falling back to defaults must give exactly this tree again.
    EXPECT_EQ(readAgain, expected);
}

} // namespace
