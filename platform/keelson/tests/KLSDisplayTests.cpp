#include "keelson/KLSDisplayBrightness.h"
#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSDisplayServices.h"
#include "keelson/tests/KLSServerTest.h"

namespace {

using KLSDisplayTest = KLSServerTest;

} // namespace

// An announced unblank holds until the screen is unblanked; blanking again drops it too.
TEST_F(KLSDisplayTest, AnnouncedUnblankHoldsUntilTheScreenChanges)
{
    KLSDisplayServicesSetScreenBlanked(true);
    KLSDisplayServicesWillUnblank(0);
    EXPECT_TRUE(server->display()->isScreenBlanked());
    EXPECT_TRUE(server->display()->isUnblankAnnounced());
    KLSDisplayServicesSetScreenBlanked(false);
    EXPECT_FALSE(server->display()->isScreenBlanked());
    EXPECT_FALSE(server->display()->isUnblankAnnounced());
    KLSDisplayServicesWillUnblank(0);
    KLSDisplayServicesSetScreenBlanked(true);
    EXPECT_FALSE(server->display()->isUnblankAnnounced());
}

// While a brightness key is held the level follows each step at once, but becomes the user's only
// when the last transaction ends; a restore goes back to the user's level.
TEST_F(KLSDisplayTest, BrightnessIsSavedWhenTheLastTransactionEnds)
{
    KLSDisplayBrightnessSet(0.5f, 1);
    auto first = KLSDisplayBrightnessTransactionCreate();
    auto second = KLSDisplayBrightnessTransactionCreate();
    EXPECT_EQ(server->display()->openBrightnessTransactionCount(), 2);
    KLSDisplayBrightnessSet(0.5625f, 1);
    KLSDisplayBrightnessSet(0.625f, 1);
    EXPECT_FLOAT_EQ(KLSDisplayBrightnessGetCurrent(), 0.625f);
    EXPECT_FLOAT_EQ(server->display()->systemBrightness(), 0.5f);
    first.reset();
    EXPECT_FLOAT_EQ(server->display()->systemBrightness(), 0.5f);
    second.reset();
    EXPECT_EQ(server->display()->openBrightnessTransactionCount(), 0);
    EXPECT_FLOAT_EQ(server->display()->systemBrightness(), 0.625f);

    KLSDisplayBrightnessSet(0.1f, 0); // a temporary level
    KLSDisplayBrightnessRestoreSystemBrightness();
    EXPECT_FLOAT_EQ(KLSDisplayBrightnessGetCurrent(), 0.625f);
}

// Levels outside [0, 1] are clamped; a transaction from before a reset ends without effect.
TEST_F(KLSDisplayTest, BrightnessClampsAndSurvivesAReset)
{
    KLSDisplayBrightnessSet(1.4f, 1);
    EXPECT_FLOAT_EQ(KLSDisplayBrightnessGetCurrent(), 1.0f);
    KLSDisplayBrightnessSet(-1.0f, 1);
    EXPECT_FLOAT_EQ(KLSDisplayBrightnessGetCurrent(), 0.0f);
    auto stale = KLSDisplayBrightnessTransactionCreate();
    server->resetForTesting();
    stale.reset();
    EXPECT_EQ(server->display()->openBrightnessTransactionCount(), 0);
}

// The overlay left from a user switch is found by display and name; dismissing it (animated or not)
// takes it off at once and is recorded with its duration.
TEST_F(KLSDisplayTest, OverlayIsFoundAndDismissed)
{
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    server->display()->showRenderOverlay("login", "main");
    std::shared_ptr<KLSDisplayRenderOverlay> overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "login");
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("external"), nullptr);

    overlay->dismissWithAnimation(0.5);
    EXPECT_TRUE(overlay->isDismissed());
    EXPECT_DOUBLE_EQ(overlay->dismissalDuration(), 0.5);
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    overlay->dismiss(); // already gone: recorded, nothing changes
    EXPECT_DOUBLE_EQ(overlay->dismissalDuration(), 0.5);
    EXPECT_EQ(server->callsNamedForTesting("KLSDisplayRenderOverlay::dismissWithAnimation"),
              (std::vector<KLSServerCall>{{"KLSDisplayRenderOverlay::dismissWithAnimation", {"login", "main", 0.5}}}));
    EXPECT_EQ(server->callsNamedForTesting("KLSDisplayRenderOverlay::dismiss").size(), 1u);
}

// A new overlay replaces the one on its display; dismissing all clears every display.
TEST_F(KLSDisplayTest, OverlaysReplaceAndDismissAll)
{
    auto logout = server->display()->showRenderOverlay("logout", "main");
    auto login = server->display()->showRenderOverlay("login", "main");
    auto external = server->display()->showRenderOverlay("RelaunchingHearth:test", "external");
    EXPECT_TRUE(logout->isDismissed());
    EXPECT_EQ(server->display()->existingOverlayForDisplay("main"), login);
    KLSDisplayRenderOverlay::dismissAllOverlays();
    EXPECT_TRUE(login->isDismissed());
    EXPECT_TRUE(external->isDismissed());
    EXPECT_EQ(server->display()->existingOverlayForDisplay("external"), nullptr);
}
