#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTUIAnimationFadeHomeToPluginAlert.h"
#include "animations/HTUIAnimationFadePluginAlertToHome.h"
#include "foundation/FNNotificationCenter.h"

#include <optional>

namespace {

using HTPluginAlertTransitionsTest = HTAlertTransitionTestCase;

} // namespace

// In: an opaque alert fades in over 0.3 s; a translucent one only turns its wallpaper tunnel on;
// one that has its tunnel and animates itself does not fade at all and ends when its own
// animation says so.
TEST_F(HTPluginAlertTransitionsTest, FadeInWaitsForTheAlertsOwnAnimation)
{
    struct Row {
        const char* name;
        bool translucent;
        bool tunnelBefore;
        bool animatingItself;
        double alphaHalfway;
        bool completeAfterFade;
    };
    const Row rows[] = {
        {"opaque", false, false, false, 0.5, true},
        {"translucent", true, false, false, 1, true},
        {"translucent, animating itself", true, true, true, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto alert = makeAlert();
        alert->plugin = true;
        alert->translucent = row.translucent;
        alert->animatingActivation = row.animatingItself;
        alert->setWallpaperTunnelActive(row.tunnelBefore);
        auto controller = run(std::make_shared<HTUIAnimationFadeHomeToPluginAlert>(alertRequest(alert, nullptr)));
        EXPECT_EQ(lastRecord().committedDuration, 0.3);
        EXPECT_TRUE(alert->isWallpaperTunnelActive() || !row.translucent);
        step(0.15);
        EXPECT_NEAR(alert->display()->presentationAlpha(), row.alphaHalfway, 0.2);
        step(0.2);
        EXPECT_EQ(controller->isComplete(), row.completeAfterFade);
        alert->animatingActivation = false;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTAlertAnimationInEndedNotification, alert);
        runUntilIdle();
        EXPECT_TRUE(controller->isComplete());
        EXPECT_EQ(alert->display()->alpha(), 1);
    }
}

// Out: the leaving alert's deactivation gives the duration and the delay, else 0.3 s after 0.75 s;
// the tunnel goes off with the fade.
TEST_F(HTPluginAlertTransitionsTest, FadeOutTakesTheDeactivationTiming)
{
    struct Row {
        const char* name;
        std::optional<double> duration;
        std::optional<double> delay;
        double expectedDuration;
        double expectedDelay;
    };
    const Row rows[] = {
        {"defaults", std::nullopt, std::nullopt, 0.3, 0.75},
        {"given", 0.2, 0.1, 0.2, 0.1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto alert = makeAlert();
        alert->plugin = true;
        alert->setWallpaperTunnelActive(true);
        auto entity = HTWorkspaceAlert::entityForAlert(alert);
        if (row.duration)
            entity->setObjectForDeactivationSetting(FNValue(*row.duration), 15);
        if (row.delay)
            entity->setObjectForDeactivationSetting(FNValue(*row.delay), 9);
        auto controller = run(std::make_shared<HTUIAnimationFadePluginAlertToHome>(alertRequest(nullptr, alert, entity)));
        EXPECT_EQ(lastRecord().committedDuration, row.expectedDuration);
        EXPECT_EQ(lastRecord().committedDelay, row.expectedDelay);
        step(row.expectedDelay + row.expectedDuration / 2);
        EXPECT_NEAR(alert->display()->presentationAlpha(), 0.5, 0.2);
        step(row.expectedDuration / 2 + 0.05);
        EXPECT_TRUE(controller->isComplete());
        EXPECT_FALSE(alert->isWallpaperTunnelActive());
    }
}

// The fade in is only for a plug-in's alert.
TEST_F(HTPluginAlertTransitionsTest, FadeInRefusesOtherAlerts)
{
    auto plain = makeAlert();
    const HTRefusalRow rows[] = {
        {[&] { HTUIAnimationFadeHomeToPluginAlert made(alertRequest(plain, nullptr)); },
         "[alert isKindOfClass:[HTUIFullscreenAlertAdapter class]]"},
    };
    HTExpectRefusals(rows);
}
