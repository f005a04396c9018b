#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSBacklight.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/tests/KLSServerTest.h"

#include <cmath>

namespace {

class KLSBacklightTest : public KLSServerTest {
protected:
    std::shared_ptr<KLSBacklight> backlight = server->backlight();
};

} // namespace

// A fade moves the factor in a straight line and lands exactly on the target when it ends.
TEST_F(KLSBacklightTest, FadeReachesTheTargetWhenItEnds)
{
    EXPECT_FLOAT_EQ(KLSHIDServicesGetBacklightFactor(), 1.0f);
    KLSHIDServicesSetBacklightFactorWithFadeDuration(0.0f, 0.5f, 1);
    EXPECT_TRUE(backlight->isFading());
    FNRunLoopTesting::advanceTimeForTesting(0.25);
    EXPECT_FLOAT_EQ(KLSHIDServicesGetBacklightFactor(), 0.5f);
    FNRunLoopTesting::advanceTimeForTesting(0.25);
    EXPECT_EQ(KLSHIDServicesGetBacklightFactor(), 0.0f);
    EXPECT_FALSE(backlight->isFading());
}

// A new factor during a fade starts from the factor shown at that moment, not from the old target.
TEST_F(KLSBacklightTest, NewFactorDuringAFadeStartsWhereTheLightIs)
{
    KLSHIDServicesSetBacklightFactorWithFadeDuration(0.0f, 1.0f, 1);
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    KLSHIDServicesSetBacklightFactorWithFadeDurationSilently(1.0f, 1.0f, 1);
    EXPECT_FLOAT_EQ(backlight->factor(), 0.5f);
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    EXPECT_FLOAT_EQ(backlight->factor(), 0.75f);
    EXPECT_FLOAT_EQ(backlight->targetFactor(), 1.0f);
}

// Factors outside [0, 1] are clamped, with or without a fade; one that is not a number is refused.
TEST_F(KLSBacklightTest, FactorsAreClampedAndNaNIsRefused)
{
    struct Case {
        float requested;
        float fade;
        float shown;
    };
    const Case cases[] = {{1.5f, 0, 1.0f}, {-0.2f, 0, 0.0f}, {0.3f, 0, 0.3f}, {-3.0f, 2, 0.0f}, {0.05f, 0.5f, 0.05f}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.requested << " over " << test.fade << " s");
        KLSHIDServicesSetBacklightFactorWithFadeDuration(test.requested, test.fade, 1);
        FNRunLoopTesting::advanceTimeForTesting(test.fade);
        EXPECT_FLOAT_EQ(KLSHIDServicesGetBacklightFactor(), test.shown);
    }
    FNLogCapture log;
    KLSHIDServicesSetBacklightFactorWithFadeDuration(std::nanf(""), 0, 1);
    EXPECT_TRUE(log.contains("Refusing backlight factor"));
    EXPECT_FLOAT_EQ(KLSHIDServicesGetBacklightFactor(), 0.05f);
}

// Both setters and the pending flag are recorded with their arguments, in order.
TEST_F(KLSBacklightTest, SettersAndPendingFlagAreRecorded)
{
    KLSHIDServicesSetBacklightFactorPending(true);
    EXPECT_TRUE(backlight->isFactorPending());
    KLSHIDServicesSetBacklightFactorWithFadeDuration(0.05f, 0.5f, 1);
    KLSHIDServicesSetBacklightFactorWithFadeDurationSilently(0.01f, 0.0f, 0);
    KLSHIDServicesSetBacklightFactorPending(false);
    EXPECT_FALSE(backlight->isFactorPending());
    EXPECT_EQ(server->callsForTesting(),
              (std::vector<KLSServerCall>{
                  {"KLSHIDServicesSetBacklightFactorPending", {true}},
                  {"KLSHIDServicesSetBacklightFactorWithFadeDuration", {0.05f, 0.5f, 1}},
                  {"KLSHIDServicesSetBacklightFactorWithFadeDurationSilently", {0.01f, 0.0f, 0}},
                  {"KLSHIDServicesSetBacklightFactorPending", {false}},
              }));
}

// The architecture version says whether the backlight ramps; a device that switches answers 0.
TEST_F(KLSBacklightTest, ArchitectureVersionTellsWhetherTheBacklightRamps)
{
    EXPECT_NE(KLSHIDServicesGetDeviceBacklightArchitectureVersion(), 0);
    backlight->setArchitectureVersion(0);
    EXPECT_EQ(KLSHIDServicesGetDeviceBacklightArchitectureVersion(), 0);
}
