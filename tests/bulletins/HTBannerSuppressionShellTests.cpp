#include "workspace/HTUnlockedShellTestCase.h"

#include "bulletins/HTBannerController.h"
#include "device/HTPowerDownController.h"
#include "foundation/FNClock.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "support/HTTestBannerSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kSuppressionConsumerPage = 0x0C;
constexpr int kSuppressionLockUsage = 0x30;

// The demo phone unlocked on its home screen, with a banner source registered and the target's
// first wait over.
class HTBannerSuppressionShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        HTBannerController::sharedInstance()->registerSource(source_);
        advance(HTBannerController::kReplaceInterval);
    }
    void TearDown() override
    {
        HTBannerController::sharedInstance()->dismissBannerWithAnimationReason(false, 1);
        advance(1);
        runUntilIdle();
    }
    // The user holds the lock button until the power-down slider is up, then lets go.
    void holdLockButton()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(kSuppressionConsumerPage, kSuppressionLockUsage, "main");
        runUntilIdle();
        advance(2.6);
        runTransitions();
        input.injectButtonUp(kSuppressionConsumerPage, kSuppressionLockUsage, "main");
        runTransitions();
    }
    static double now() { return FNClock::current().uptime(); }

    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
};

} // namespace

// A full-screen alert that holds banners back (the power-down slider) keeps a banner off the
// screen however long it stays; once it has gone the banner comes 1.0 s later, not before.
TEST_F(HTBannerSuppressionShellTest, NextBannerComesOneSecondAfterSuppressionEnds)
{
    holdLockButton();
    ASSERT_TRUE(hearth()->isPowerDownAlertFrontmost());
    auto banners = HTBannerController::sharedInstance();
    source_->add("held");
    banners->signalSource(source_);
    runUntilIdle();
    advance(HTBannerController::kDismissInterval);
    runUntilIdle();
    EXPECT_FALSE(banners->isShowingBanner());

    const double cancelled = now();
    hearth()->powerDownController()->cancel();
    runUntilIdle();
    double gone = -1;
    double shown = -1;
    for (int tick = 0; tick < 500 && shown < 0; ++tick) {
        advance(0.01);
        runUntilIdle();
        if (gone < 0 && !hearth()->isPowerDownAlertFrontmost())
            gone = now();
        if (banners->isShowingBanner())
            shown = now();
    }
    ASSERT_GE(gone, 0);
    ASSERT_GE(shown, 0);
    EXPECT_GE(shown - cancelled, HTBannerController::kEnableDelay - 0.005);
    EXPECT_LE(shown - gone, HTBannerController::kEnableDelay + 0.02);
    advance(HTBannerController::kBannerAnimationDuration);
    runUntilIdle();
    EXPECT_EQ(source_->events_.front(), "held appeared");
}
