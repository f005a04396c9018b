#include "statusbar/HTAppStatusBarManager.h"

#include "foundation/FNAssert.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWStatusBarWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

std::shared_ptr<HTAppStatusBarManager> manager()
{
    return HTAppStatusBarManager::sharedInstance();
}

double barAlpha()
{
    return PWStatusBarWindow::sharedStatusBarWindow()->statusBar()->alpha();
}

// Steps of a case: make a named settings assertion (hidden or shown at a level) or drop one, then
// the status bar's alpha and the level of the manager's hiding assertion (-1 for none).
struct SettingsStep {
    std::string name;
    bool make;
    bool hidden;
    unsigned level;
    double alpha;
    int baseLevel;
};

struct SettingsCase {
    const char* title;
    std::vector<SettingsStep> steps;
};

class HTAppStatusBarSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// Settings assertions combine by level, the newest within a level; hiding is an alpha-0 assertion
// at the highest live level, showing drops it.
TEST_P(HTAppStatusBarSettingsTest, CombinesByLevel)
{
    std::map<std::string, std::shared_ptr<HTAppStatusBarSettingsAssertion>> held;
    for (const auto& step : GetParam().steps) {
        if (step.make)
            held[step.name] = std::make_shared<HTAppStatusBarSettingsAssertion>(step.hidden, step.level, step.name);
        else
            held.at(step.name)->invalidate();
        EXPECT_DOUBLE_EQ(barAlpha(), step.alpha) << step.name;
        const auto& base = manager()->_baseSettingsAlphaAssertion();
        EXPECT_EQ(base ? static_cast<int>(base->level()) : -1, step.baseLevel) << step.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HTAppStatusBarSettingsTest,
    ::testing::Values(
        SettingsCase{"HiddenUnderAShownHigherLevel",
                     {{"zoom", true, true, 4, 0, 4}, {"passcode", true, false, 6, 1, -1}, {"passcode", false, false, 6, 0, 4}}},
        SettingsCase{"TwoHiddenAtOneLevel",
                     {{"a", true, true, 6, 0, 6}, {"b", true, true, 6, 0, 6}, {"a", false, false, 6, 0, 6}, {"b", false, false, 6, 1, -1}}},
        SettingsCase{"TheNewestOfALevelDecides", {{"hide", true, true, 3, 0, 3}, {"show", true, false, 3, 1, -1}}},
        SettingsCase{"AHigherHidingReplacesTheBase", {{"low", true, true, 4, 0, 4}, {"high", true, true, 6, 0, 4}}}),
    [](const auto& info) { return std::string(info.param.title); });

// A level past 9, missing settings or a missing reason are programming errors.
TEST(HTAppStatusBarSettingsAssertionTest, RefusesWhatIsInvalid)
{
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { HTAppStatusBarSettingsAssertion(true, 10, "far"); }, "invalid status bar settings level"},
        {[] { HTAppStatusBarSettingsAssertion(nullptr, 1, "none"); }, "invalid status bar settings"},
        {[] { HTAppStatusBarSettingsAssertion(true, 1, ""); }, "invalid reason"},
    };
    for (const auto& [make, text] : cases) {
        try {
            make();
            ADD_FAILURE() << text;
        } catch (const FNInternalInconsistencyException& error) {
            EXPECT_EQ(std::string(error.what()), text);
        }
    }
    EXPECT_TRUE(HTAppStatusBarSettingsAssertion::validAssertions().empty());
    EXPECT_EQ(HTAppStatusBarSettingsAssertion::nameForLevel(6), "fullscreen alert animation");
    EXPECT_EQ(HTAppStatusBarSettingsAssertion::nameForLevel(9), "invalid");
}

// The bar shows the newest alpha of the highest level, full opacity when none is left.
TEST(HTStatusBarAlphaChangeAssertionTest, TheHighestLevelDecides)
{
    auto lockScreen = HTStatusBarAlphaChangeAssertion::assertionWithLevelAlpha(5, 0.5);
    EXPECT_DOUBLE_EQ(barAlpha(), 0.5);
    auto fade = HTStatusBarAlphaChangeAssertion::assertionWithLevelAlpha(6, 0);
    EXPECT_DOUBLE_EQ(barAlpha(), 0);
    lockScreen->setAlpha(0.7);
    EXPECT_DOUBLE_EQ(barAlpha(), 0);
    fade->invalidate();
    EXPECT_DOUBLE_EQ(barAlpha(), 0.7);
    auto newer = HTStatusBarAlphaChangeAssertion::assertionWithLevelAlpha(5, 0.2);
    EXPECT_DOUBLE_EQ(barAlpha(), 0.2);
    lockScreen->setAlpha(0.9);
    EXPECT_DOUBLE_EQ(barAlpha(), 0.2);
    newer.reset();
    lockScreen->invalidate();
    lockScreen->invalidate();
    EXPECT_DOUBLE_EQ(barAlpha(), 1.0);
    EXPECT_EQ(manager()->_activeAssertion(), nullptr);
}

// While a freeze is held, changes are dropped for good: releasing it does not apply them.
TEST(HTStatusBarChangeAssertionTest, AFreezeDropsChanges)
{
    {
        auto freeze = HTStatusBarChangeAssertion::assertionWithReason<HTDisableAppStatusBarAlphaChangesAssertion>("fade");
        HTAppStatusBarSettingsAssertion hide(true, 4, "zoom");
        EXPECT_DOUBLE_EQ(barAlpha(), 1.0);
        EXPECT_NE(freeze->description().find("reason:fade"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(barAlpha(), 1.0);
    auto touches = HTStatusBarChangeAssertion::assertionWithReason<HTDisableAppStatusBarUserInteractionChangesAssertion>("grabber");
    manager()->setStatusBarUserInteractionEnabled(false);
    EXPECT_TRUE(manager()->isStatusBarUserInteractionEnabled());
    touches->invalidate();
    manager()->setStatusBarUserInteractionEnabled(false);
    EXPECT_FALSE(manager()->isStatusBarUserInteractionEnabled());
}

// The earliest override reason still held sets the window's level, else the default.
TEST(HTAppStatusBarManagerTest, WindowLevelFollowsTheEarliestOverride)
{
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    manager()->setDefaultWindowLevel(999);
    manager()->setWindowLevelForOverrideReason(1000, "A");
    manager()->setWindowLevelForOverrideReason(2000, "B");
    EXPECT_DOUBLE_EQ(window->windowLevel(), 1000);
    manager()->removeWindowLevelOverrideReason("A");
    EXPECT_DOUBLE_EQ(window->windowLevel(), 2000);
    manager()->removeWindowLevelOverrideReason("B");
    EXPECT_DOUBLE_EQ(window->windowLevel(), 999);
    EXPECT_THROW(manager()->setWindowLevelForOverrideReason(1, ""), FNInternalInconsistencyException);
}

// A layer's insets frame the window only while it is the topmost active layer; the home screen's
// layer cannot be removed.
TEST(HTAppStatusBarManagerTest, InsetsFollowTheTopmostLayer)
{
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    const FNRect standard = window->interfaceFrame();
    manager()->setStatusBarEdgeInsetsForLayoutLayer({0, 0, 0, 40}, 0);
    manager()->setStatusBarEdgeInsetsForLayoutLayer({0, 10, 0, 0}, 2);
    EXPECT_DOUBLE_EQ(window->frame().size.width, standard.size.width - 40);
    manager()->addActiveLayoutLayer(2);
    EXPECT_EQ(manager()->topmostActiveLayoutLayer(), 2);
    EXPECT_DOUBLE_EQ(window->frame().origin.x, 10);
    EXPECT_DOUBLE_EQ(window->frame().size.width, standard.size.width - 10);
    manager()->removeActiveLayoutLayer(2);
    EXPECT_DOUBLE_EQ(window->frame().size.width, standard.size.width - 40);
    EXPECT_THROW(manager()->removeActiveLayoutLayer(0), FNInternalInconsistencyException);
}

// Showing the bar for the shell's own surfaces keeps the alpha it had.
TEST(HTAppStatusBarManagerTest, ShowingKeepsTheAlpha)
{
    HTAppStatusBarSettingsAssertion hide(true, 5, "alert");
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    manager()->willTransitionToHearth();
    EXPECT_FALSE(window->isHidden());
    EXPECT_DOUBLE_EQ(barAlpha(), 0);
    EXPECT_TRUE(manager()->isStatusBarHidden());
    manager()->didTransitionFromHearth();
    EXPECT_TRUE(window->isHidden());
}

} // namespace
