#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "assistant/HTAssistantController.h"
#include "applications/HTApplication.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBulletinWindowController.h"
#include "bulletins/HTDefaultBannerTextView.h"
#include "bulletins/HTDefaultBannerView.h"
#include "core/HTDefaults.h"
#include "core/HTVolumePressBandits.h"
#include "core/Hearth.h"
#include "foundation/FNClock.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

// The demo phone booted and unlocked on the home screen, where applications post bulletins to
// the in-process bulletin server as their data providers would.
class HTBulletinBannerShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        // Past the wait a new banner target gives itself.
        advance(HTBannerController::kReplaceInterval);
    }
    static std::shared_ptr<POBulletin> bulletin(const std::string& identifier, const std::string& section,
                                                const std::string& title, const std::string& message)
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID(identifier);
        made->setSectionID(section);
        made->setTitle(title);
        made->setMessage(message);
        return made;
    }
    void post(const std::shared_ptr<POBulletin>& posted)
    {
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(
            posted, HTBulletinFeedList | HTBulletinFeedBanners | HTBulletinFeedLockScreen, true);
        runUntilIdle();
    }
    static std::string shown()
    {
        auto banners = HTBannerController::sharedInstance();
        auto context = banners->isShowingBanner() ? banners->bannerViewController()->bannerContext() : nullptr;
        auto item = context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
        return item ? item->seedBulletin()->bulletinID() : "";
    }
    double now() const { return FNClock::current().uptime(); }
    void advanceTo(double time) { advance(time - now()); }
};

} // namespace

// A posted bulletin shows as a banner at once; a second one replaces it 2.375 s after it came;
// the last one goes by itself 6.375 s after it came.
TEST_F(HTBulletinBannerShellTest, PostedBulletinsShowAsBannersOnTheClock)
{
    ASSERT_NE(HTBulletinBannerController::sharedInstanceIfExists(), nullptr) << "made by the launch";
    post(bulletin("first", "com.varnel.Mailer", "Ada Marsh", "The quarterly figures are in: see the attached sheet."));
    advance(HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "first");
    // Its time counts from when it is in place.
    const double came = now();
    auto image = HTRenderScreenToTestImage("bulletin-banner-over-home-screen", 1);
    ASSERT_NE(image, nullptr);
    const double width = PWScreen::mainScreen()->bounds().size.width;
    const GXColor plate = image->pixelAt(int(width - 20), 40);
    EXPECT_LT(plate.red + plate.green + plate.blue, 0.9) << "the banner's charcoal backdrop across the top";
    // The icon slot at the leading edge shows the section's application icon (the mailer's blue).
    const GXColor icon = image->pixelAt(25, 12);
    EXPECT_GT(icon.blue - icon.red, 0.4) << "the mailer's icon in the banner";

    post(bulletin("second", "com.varnel.Messages", "Tom", "Running late, start without me"));
    advanceTo(came + HTBannerController::kReplaceInterval - 0.01);
    EXPECT_EQ(shown(), "first");
    advanceTo(came + HTBannerController::kReplaceInterval);
    runUntilIdle();
    EXPECT_EQ(shown(), "second");
    const double replaced = now();
    advanceTo(replaced + HTBannerController::kDismissInterval - 0.01);
    EXPECT_EQ(shown(), "second");
    advanceTo(replaced + HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "");
}

// A bulletin of the front application that asks to stay quiet while it is active never shows.
TEST_F(HTBulletinBannerShellTest, FrontApplicationSilencesItsOwnBulletins)
{
    launch("com.varnel.notes");
    runTransitions();
    advance(HTBannerController::kReplaceInterval);
    auto quiet = bulletin("quiet", "com.varnel.notes", "Notes", "Synced");
    quiet->setSuppressesAlertsWhenAppIsActive(true);
    post(quiet);
    post(bulletin("loud", "com.varnel.Mailer", "Mail", "New message"));
    advance(HTBannerController::kBannerAnimationDuration);
    ASSERT_NE(HTWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(HTWorkspaceFrontmostApplication()->bundleIdentifier(), "com.varnel.notes");
    EXPECT_EQ(shown(), "loud");
    EXPECT_TRUE(HTBulletinBannerController::sharedInstance()->queuedBulletins().empty());
}

// The contexts the front application names for a section keep bulletins of that section, or of
// a section under it, that carry one of them from showing; other contexts and sections show.
TEST_F(HTBulletinBannerShellTest, FrontApplicationContextsSilenceMatchingBulletins)
{
    launch("com.varnel.notes");
    runTransitions();
    advance(HTBannerController::kReplaceInterval);
    auto notes = app("com.varnel.notes");
    ASSERT_NE(notes, nullptr);
    notes->setAlertSuppressionContextsBySectionIdentifier({{"com.varnel.Mailer", {"meeting", "call"}}});
    struct Case {
        const char* section;
        const char* parentSection;
        const char* context;
        bool suppressed;
    };
    for (const Case& c : {Case{"com.varnel.Mailer", "", "meeting", true}, Case{"com.varnel.Mailer", "", "lunch", false},
                          Case{"com.varnel.Mailer.vip", "com.varnel.Mailer", "call", true},
                          Case{"com.varnel.Messages", "", "meeting", false}}) {
        auto carried = bulletin("b", c.section, "Mail", "Text");
        carried->setParentSectionID(c.parentSection);
        carried->setAlertSuppressionContexts({c.context});
        EXPECT_EQ(HTBulletinWindowController::shouldSuppressAlertForBulletin(carried), c.suppressed)
            << c.section << " " << c.context;
    }
    auto muted = bulletin("muted", "com.varnel.Mailer", "Mail", "Stand-up in five minutes");
    muted->setAlertSuppressionContexts({"meeting"});
    post(muted);
    advance(HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "");
}

// While the prototyping defaults ask for it, each volume press shows a numbered test meeting
// banner, every second one with its answers; switched off, the presses show nothing.
TEST_F(HTBulletinBannerShellTest, VolumeButtonsShowTestBanners)
{
    auto setDefault = [this](bool on) {
        HTDefaults::localDefaults()->prototypingDefaults()->setShouldVolumeButtonsDisplayBanner(on);
        hearth()->userDefaultsDidChange("HTVolumeButtonsDisplayBanner");
        runUntilIdle();
    };
    auto bandits = HTVolumePressBandits::sharedInstance();
    EXPECT_FALSE(bandits->_hasVolumeBandits());
    setDefault(true);
    auto shownItem = [] {
        auto banners = HTBannerController::sharedInstance();
        auto context = banners->isShowingBanner() ? banners->bannerViewController()->bannerContext() : nullptr;
        return context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
    };
    HTDefaults::localDefaults()->notificationCenterDefaults()->setShouldTestBannerPlayTextTone(true);
    struct Case {
        const char* title;
        std::vector<std::string> answers;
        bool marked;
    };
    for (const Case& c : {Case{"Meeting #1", {}, false}, Case{"Meeting #2", {"Accept", "Decline"}, true}}) {
        bandits->_sendBanditsVolumeIncreased();
        runUntilIdle();
        advance(HTBannerController::kReplaceInterval + HTBannerController::kBannerAnimationDuration);
        auto item = shownItem();
        ASSERT_NE(item, nullptr) << c.title;
        EXPECT_EQ(item->seedBulletin()->title(), c.title);
        EXPECT_EQ(item->seedBulletin()->sectionID(), "com.varnel.calendar");
        EXPECT_EQ(item->subActionLabels(), c.answers);
        EXPECT_NE(item->sound(), nullptr) << "the defaults ask for the text tone";
        // Every second one carries the bundle's mark after its title, tinted where it is drawn.
        EXPECT_EQ(item->accessoryIconMask() != nullptr, c.marked) << c.title;
        auto view = std::dynamic_pointer_cast<HTDefaultBannerView>(HTBannerController::sharedInstance()->bannerViewController()->bannerContentView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->textView()->primaryTextAccessoryImage() != nullptr, c.marked) << c.title;
        if (c.marked) {
            ASSERT_NE(HTRenderScreenToTestImage("volume-test-banner-with-its-mark", 1), nullptr);
        }
    }
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration);
    ASSERT_EQ(shownItem(), nullptr);
    setDefault(false);
    EXPECT_FALSE(bandits->_hasVolumeBandits());
    bandits->_sendBanditsVolumeDecreased();
    advance(HTBannerController::kReplaceInterval + HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shownItem(), nullptr);
}

// Removing the bulletin of a plain banner within 6 s of its application clearing its badge leaves
// the banner; later it is withdrawn.
TEST_F(HTBulletinBannerShellTest, BadgeClearKeepsAPlainBannerForSixSeconds)
{
    auto mail = app("com.varnel.Mailer");
    ASSERT_NE(mail, nullptr);
    post(bulletin("one", "com.varnel.Mailer", "Mail", "One"));
    advance(HTBannerController::kBannerAnimationDuration);
    mail->setBadge(FNValue(std::int64_t(2)));
    mail->setBadge(FNValue());
    advance(1.0);
    POServer::sharedInstance()->withdrawBulletinWithID("one");
    advance(HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "one");
    advance(HTBannerController::kReplaceInterval);
    post(bulletin("two", "com.varnel.Mailer", "Mail", "Two"));
    advance(HTBannerController::kBannerAnimationDuration);
    ASSERT_EQ(shown(), "two");
    advance(HTBulletinBannerController::kBadgeClearGrace);
    POServer::sharedInstance()->withdrawBulletinWithID("two");
    advance(HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "");
}

namespace {

// A full-screen alert brought up over the front application, occluding it unless told not to.
class HTBannerOcclusionTestAlert : public HTAlert {};

} // namespace

// An occluding alert over the front application hides its scene, so the application no longer
// keeps its own bulletins quiet; an alert that lets it show through changes nothing, and once the
// alert is gone the application silences them again.
TEST_F(HTBulletinBannerShellTest, AnOccludedApplicationSilencesNothing)
{
    launch("com.varnel.notes");
    runTransitions();
    auto notes = app("com.varnel.notes");
    ASSERT_NE(notes, nullptr);
    auto quiet = bulletin("quiet", "com.varnel.notes", "Notes", "Synced");
    quiet->setSuppressesAlertsWhenAppIsActive(true);
    auto occluded = [&] { return notes->mainScene() && notes->mainScene()->settings()->isOccluded(); };
    ASSERT_FALSE(occluded());
    EXPECT_TRUE(HTBulletinWindowController::shouldSuppressAlertForBulletin(quiet));

    auto alert = std::make_shared<HTBannerOcclusionTestAlert>();
    HTWorkspaceActivateAlert(alert);
    runTransitions();
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), notes) << "the application stays in front under the alert";
    EXPECT_TRUE(occluded());
    EXPECT_EQ(notes->activationState(), HTActivationStateDeactivatedEventsOnly);
    EXPECT_FALSE(HTBulletinWindowController::shouldSuppressAlertForBulletin(quiet));

    alert->_setOccluding(false);
    runUntilIdle();
    EXPECT_FALSE(occluded());
    EXPECT_TRUE(HTBulletinWindowController::shouldSuppressAlertForBulletin(quiet));
    alert->_setOccluding(true);
    runUntilIdle();
    EXPECT_TRUE(occluded());

    HTWorkspaceDeactivateAlert(alert);
    runTransitions();
    EXPECT_FALSE(occluded());
    EXPECT_TRUE(HTBulletinWindowController::shouldSuppressAlertForBulletin(quiet));
}

// A banner showing as the user holds the home button goes as the assistant comes (a bulletin's
// banner may not show over it), and the window stays busy until the assistant is on screen.
// While it shows, a new bulletin waits; once the assistant has gone its banner comes. The banner
// stayed over the assistant, and one posted while it showed came down over it.
TEST_F(HTBulletinBannerShellTest, TheAssistantTakesTheBannersPlace)
{
    post(bulletin("msg-1", "com.varnel.Messages", "Ada", "Are we still on for lunch?"));
    ASSERT_EQ(shown(), "msg-1");
    auto banners = HTBannerController::sharedInstance();
    auto windows = HTBulletinWindowController::sharedInstance();
    HTHoldHomeButtonForAssistant();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen));
    EXPECT_TRUE(banners->isAssistantVisible());
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(windows->_isBusyForReason("BusyForAssistantReveal"));
    EXPECT_TRUE(windows->isWindowAboveAssistant());

    post(bulletin("msg-2", "com.varnel.Messages", "Ada", "I'll book the table"));
    advance(HTBannerController::kReplaceInterval);
    runUntilIdle();
    EXPECT_EQ(shown(), "") << "no bulletin banner over the assistant";

    // The double-press window passes before the press that sends the assistant away.
    advance(1.0);
    runUntilIdle();
    HTClickHomeButton();
    for (int frame = 0; frame < 120; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    EXPECT_FALSE(banners->isAssistantVisible());
    EXPECT_FALSE(windows->isWindowAboveAssistant());
    EXPECT_FALSE(windows->_isBusyForReason("BusyForAssistantDismiss"));
    advance(HTBannerController::kEnableDelay);
    runUntilIdle();
    EXPECT_EQ(shown(), "msg-2");
}
