#include "foundation/FNTemporaryDevice.h"
#include "settings/HTHomeButtonSettings.h"
#include "settings/HTHomeButtonTimingSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "toolkit/_PWSettingsGroup.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSSwitchRow.h"

#include <gtest/gtest.h>

namespace {

class HTHomeButtonSettingsTest : public testing::Test {
protected:
    std::shared_ptr<HTHomeButtonSettings> homeButton() const { return tree_->homeButtonSettings(); }
    static std::shared_ptr<HTHomeButtonTimingSettings> point(const std::shared_ptr<_PWSettings>& member)
    {
        return std::dynamic_pointer_cast<HTHomeButtonTimingSettings>(member);
    }

    FNTemporaryDevice device_;
    std::shared_ptr<HTRootSettings> tree_ = _PWSettings::withDefaultValues<HTRootSettings>();
};

// The four control points in their order, a press waiting the delay of the shortest point at
// least as long as it (equality included); a press past every point keeps the handler's own wait.
TEST_F(HTHomeButtonSettingsTest, TapTimingTable)
{
    EXPECT_TRUE(homeButton()->doubleTapOnMenuDown());
    EXPECT_FALSE(homeButton()->useDynamicTapTiming());
    auto group = homeButton()->tapTimingGroup();
    ASSERT_EQ(group->count(), 4u);
    EXPECT_EQ(point(group->settingsAtIndex(0))->displayName(), "Duration: 100.000; Delay: 0.300");
    EXPECT_EQ(point(group->settingsAtIndex(3))->displayName(), "Duration: 0.085; Delay: 0.110");
    const struct {
        double press;
        std::optional<double> delay;
    } cases[] = {{0.0, 0.11}, {0.085, 0.11}, {0.09, 0.12}, {0.1, 0.12}, {0.12, 0.15}, {0.5, 0.3}, {100.0, 0.3}, {100.5, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(homeButton()->tapDelayForPressDuration(c.press), c.delay) << c.press;
}

// The control points show only with dynamic timing on, one drill-down each titled by its values;
// "Add Timing" adds a point that sorts in by its duration; the group survives the archive and
// "Restore Defaults" puts the four back.
TEST_F(HTHomeButtonSettingsTest, ScreenAddTimingArchiveAndRestore)
{
    auto screens = screensFor(homeButton());
    EXPECT_EQ(screens->title(), "Settings");
    EXPECT_EQ(seenSections(*screens), (std::vector<HTSeenSection>{{"", {"Double tap on menu down", "Dynamic Tap Timing"}},
                                                                  {"", {"Restore Defaults"}}}));
    screens->visibleRowWithTitle<TNSSwitchRow>("Dynamic Tap Timing")->setOn(true);
    auto sections = seenSections(*screens);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1], (HTSeenSection{"Tap Timing Control Points",
                                          {"Duration: 100.000; Delay: 0.300", "Duration: 0.120; Delay: 0.150",
                                           "Duration: 0.100; Delay: 0.120", "Duration: 0.085; Delay: 0.110", "Add Timing"}}));

    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Add Timing")));
    ASSERT_EQ(homeButton()->tapTimingGroup()->count(), 5u);
    auto added = screens->visibleRowWithTitle("Duration: 0.000; Delay: 0.000");
    ASSERT_TRUE(added);
    // The control points keep their places: their rows cannot be dragged.
    EXPECT_FALSE(screens->moveRowToIndex(added, 0));
    ASSERT_TRUE(screens->selectRow(added)) << added->valueKeyPath();
    EXPECT_EQ(screens->title(), "Tap Timing");
    auto duration = screens->visibleRowWithTitle<TNSEditFloatRow>("Tap Duration");
    ASSERT_TRUE(duration);
    EXPECT_TRUE(duration->enterText("0.2"));
    EXPECT_TRUE(screens->visibleRowWithTitle<TNSEditFloatRow>("Action Delay")->enterText("0.2"));
    screens->popScreen();
    EXPECT_EQ(homeButton()->tapDelayForPressDuration(0.15), 0.2);
    EXPECT_EQ(homeButton()->tapDelayForPressDuration(0.11), 0.15);

    ASSERT_TRUE(tree_->archiveToFile("RootSettings", nullptr));
    auto read = _PWSettings::settingsFromArchiveFile<HTRootSettings>("RootSettings", nullptr);
    ASSERT_TRUE(read);
    auto group = read->homeButtonSettings()->tapTimingGroup();
    ASSERT_EQ(group->count(), 5u);
    EXPECT_EQ(point(group->settingsAtIndex(4))->displayName(), "Duration: 0.200; Delay: 0.200");
    EXPECT_TRUE(read->homeButtonSettings()->useDynamicTapTiming());

    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_EQ(homeButton()->tapTimingGroup()->count(), 4u);
    EXPECT_EQ(homeButton()->tapDelayForPressDuration(0.15), 0.3);
}

} // namespace
