#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "bulletins/HTBulletinModalController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "callcontrol/TWCallCenter.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "device/HTSoundController.h"
#include "incallservice/TWInCallService.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "postwall/POAccessoryIcon.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "postwall/POSound.h"
#include "support/HTAlertTaps.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo phone unlocked on the home screen, where a reminders provider posts bulletins to the
// modal-alert feed with a sound.
class HTBulletinModalAlertShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
    }
    static std::shared_ptr<HTBulletinModalAlert> shownAlert()
    {
        auto alerts = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>();
        return alerts.empty() ? nullptr : std::static_pointer_cast<HTBulletinModalAlert>(alerts.back());
    }
    // With a picture (PNG data) when given, shaped further by the test.
    std::shared_ptr<POBulletin> post(FNData picture = {}, const std::function<void(POBulletin&)>& shape = {})
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("reminder");
        bulletin->setSectionID("com.varnel.reminders");
        bulletin->setTitle("Reminder");
        bulletin->setMessage("Water the plants before the trip");
        auto sound = POSound::withToneAlert(5);
        sound->setToneIdentifier("reminder-tone");
        bulletin->setSound(sound);
        auto open = POAction::actionWithLaunchBundleIDCallblock("com.varnel.reminders", [this](const std::shared_ptr<FNObject>&) {
            ran_.push_back("open");
            return true;
        });
        bulletin->setDefaultAction(open);
        auto later = POAction::actionWithIdentifierTitle("later", "Remind Me Later");
        later->setActivationMode(POActionActivationModeBackground);
        later->setBlock([this](const std::shared_ptr<FNObject>&) {
            ran_.push_back("later");
            return true;
        });
        bulletin->setSupplementaryActions({later});
        if (!picture.empty()) {
            bulletin->setPrimaryAttachmentType(1);
            bulletin->setAttachmentImageData(std::move(picture));
        }
        if (shape)
            shape(*bulletin);
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinModalController::kModalFeed,
                                                                              true);
        runUntilIdle();
        advance(1.0);
        return bulletin;
    }

    std::vector<std::string> ran_;
};

} // namespace

// A reminder posted to the modal feed comes up as an alert that sounds, offering close and the
// options; a finger on the options shows them, and one on an action runs it, ends the sound and
// takes the alert away.
TEST_F(HTBulletinModalAlertShellTest, FingerAnswersAModalBulletinAlert)
{
    auto bulletin = post();
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    auto sheet = alert->alertSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Reminder");
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), std::optional<std::string>("Close"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), std::optional<std::string>("Options"));
    EXPECT_TRUE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(bulletin));
    HTRenderScreenToTestImage("modal-bulletin-alert", PWScreen::mainScreen()->scale());
    HTTapAlertButtonTitled(sheet, "Options");
    runUntilIdle();
    advance(1.0);
    alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    sheet = alert->alertSheet();
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), std::optional<std::string>("Remind Me Later"));
    HTRenderScreenToTestImage("modal-bulletin-alert-with-options", PWScreen::mainScreen()->scale());
    HTTapAlertButtonTitled(sheet, "Remind Me Later");
    runUntilIdle();
    advance(1.0);
    EXPECT_EQ(ran_, std::vector<std::string>{"later"});
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_FALSE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(bulletin));
}

// The controller answers a bulletin no registered handler claims itself and records itself as its
// handler: a shell ended with that bulletin still up frees the controller with the rest.
TEST_F(HTBulletinModalAlertShellTest, AShellEndedWithAnAlertUpFreesTheController)
{
    post();
    ASSERT_NE(shownAlert(), nullptr);
    std::weak_ptr<HTBulletinModalController> controller = HTBulletinModalController::sharedInstanceIfExists();
    ASSERT_FALSE(controller.expired());
    // The system ends the shell as it stands and starts it again.
    endShell();
    boot();
    EXPECT_TRUE(controller.expired()) << "the modal controller outlived its shell";
}

// A reminder with a picture shows it above its two buttons, as a thumbnail 124 points high; once
// the options make three buttons the sheet shows none.
TEST_F(HTBulletinModalAlertShellTest, ThePictureShowsAboveTwoButtonsOnly)
{
    GXContext context({200, 100}, 1);
    context.fillRect(FNRect::make(0, 0, 200, 100), GXColor{0.2, 0.7, 0.3, 1});
    post(context.image()->pngData());
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    auto sheet = alert->alertSheet();
    ASSERT_EQ(sheet->numberOfButtons(), 2);
    auto picture = std::dynamic_pointer_cast<PWImageView>(sheet->accessoryView());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame().size, (FNSize{186, 124})) << "the modal height, the aspect held to 1.5";
    const auto shown = HTRenderScreenToTestImage("modal-bulletin-alert-with-picture", PWScreen::mainScreen()->scale());
    ASSERT_TRUE(shown);
    const double scale = PWScreen::mainScreen()->scale();
    const FNRect onScreen = picture->convertRectToView(picture->bounds(), nullptr);
    const GXColor middle = shown->pixelAt(int(onScreen.midX() * scale), int(onScreen.midY() * scale));
    EXPECT_GT(middle.green, middle.red + 0.3) << "the green picture shows on the sheet";

    HTTapAlertButtonTitled(sheet, "Options");
    runUntilIdle();
    advance(1.0);
    alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->alertSheet()->numberOfButtons(), 3);
    EXPECT_EQ(alert->alertSheet()->accessoryView(), nullptr);
}

// The sheet's texts: the bulletin's title, subtitle and message, or its own modal texts where it
// has them; a picture takes the subtitle's place.
TEST_F(HTBulletinModalAlertShellTest, SheetShowsTheModalTextsAndSubtitle)
{
    struct Case {
        const char* what;
        bool picture;
        std::function<void(POBulletin&)> shape;
        std::string title, subtitle, message;
    };
    GXContext context({200, 100}, 1);
    context.fillRect(FNRect::make(0, 0, 200, 100), GXColor{0.2, 0.7, 0.3, 1});
    const std::vector<Case> cases = {
        {"subtitle", false, [](POBulletin& b) { b.setSubtitle("Balcony"); }, "Reminder", "Balcony",
         "Water the plants before the trip"},
        {"modal texts", false,
         [](POBulletin& b) {
             b.setSubtitle("Balcony");
             b.setModalAlertContent(POContent{"Plants", "Before Friday", "Both pots, and the basil"});
         },
         "Plants", "Before Friday", "Both pots, and the basil"},
        {"picture", true, [](POBulletin& b) { b.setSubtitle("Balcony"); }, "Reminder", "",
         "Water the plants before the trip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        post(c.picture ? context.image()->pngData() : FNData{}, c.shape);
        auto alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        auto sheet = alert->alertSheet();
        EXPECT_EQ(sheet->title(), c.title);
        EXPECT_EQ(sheet->subtitle(), c.subtitle);
        EXPECT_EQ(sheet->message(), c.message);
        if (std::string(c.what) == "modal texts") {
            ASSERT_TRUE(HTRenderScreenToTestImage("modal-bulletin-alert-subtitle", PWScreen::mainScreen()->scale()));
        }
        HTTapAlertButtonTitled(sheet, "Close");
        runUntilIdle();
        advance(1.0);
        ASSERT_EQ(shownAlert(), nullptr);
    }
}

// A bulletin with buttons of its own offers them instead of its actions, in their order; a finger
// on one runs that button's action.
TEST_F(HTBulletinModalAlertShellTest, OwnButtonsStandInForTheActions)
{
    post({}, [this](POBulletin& b) {
        auto snooze = POAction::actionWithIdentifierTitle("snooze", "Snooze");
        snooze->setActivationMode(POActionActivationModeBackground);
        snooze->setBlock([this](const std::shared_ptr<FNObject>&) {
            ran_.push_back("snooze");
            return true;
        });
        auto show = POAction::actionWithLaunchBundleIDCallblock("com.varnel.reminders", [this](const std::shared_ptr<FNObject>&) {
            ran_.push_back("show");
            return true;
        });
        b.setButtons({POButton::buttonWithTitleAction("Snooze", snooze), POButton::buttonWithTitleAction("Show", show),
                      POButton::buttonWithTitleAction("Dismiss", POAction::action())});
    });
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    auto sheet = alert->alertSheet();
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), std::optional<std::string>("Snooze"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), std::optional<std::string>("Show"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), std::optional<std::string>("Dismiss"));
    ASSERT_TRUE(alert->bulletinButtonIndices());
    EXPECT_EQ(*alert->bulletinButtonIndices(), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_TRUE(alert->actions().empty()) << "no actions behind own buttons";
    HTTapAlertButtonTitled(sheet, "Snooze");
    runUntilIdle();
    advance(1.0);
    EXPECT_EQ(ran_, std::vector<std::string>{"snooze"});
    EXPECT_EQ(shownAlert(), nullptr);
}

// A bulletin's accessory mark follows its title on the sheet, drawn black after a no-break space.
TEST_F(HTBulletinModalAlertShellTest, AccessoryMarkFollowsTheTitle)
{
    GXContext mark({12, 12}, 1);
    mark.fillRect(FNRect::make(0, 0, 12, 12), GXColor{1, 1, 1, 1});
    post({}, [&](POBulletin& b) {
        auto icon = std::make_shared<POAccessoryIcon>();
        icon->setImageForContentSizeCategory({mark.image()->pngData(), {}, {}, {}}, PWContentSizeCategoryLarge);
        b.setAccessoryIconMask(icon);
    });
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    auto sheet = alert->alertSheet();
    ASSERT_TRUE(sheet->attributedTitle());
    EXPECT_EQ(sheet->attributedTitle()->string(), std::string("Reminder\u00A0") + PWAttributedString::kAttachmentCharacter);
    const auto shown = HTRenderScreenToTestImage("modal-bulletin-alert-with-mark", 1);
    ASSERT_TRUE(shown);
    // The mark's black square lies on the title's line, right of the centre where the title ends.
    const FNRect panel = sheet->convertRectToView(sheet->bounds(), nullptr);
    int black = 0;
    for (int x = int(panel.midX()); x < int(panel.maxX()); ++x)
        for (int y = int(panel.minY()) + 16; y < int(panel.minY()) + 44; ++y) {
            const GXColor pixel = shown->pixelAt(x, y);
            black += pixel.red < 0.1 && pixel.green < 0.1 && pixel.blue < 0.1 ? 1 : 0;
        }
    EXPECT_GT(black, 100) << "the mark's square shows after the title";
}

// An action that asks for a typed answer is not run from the sheet: a banner is pulled down for it.
TEST_F(HTBulletinModalAlertShellTest, TypedAnswerActionOpensAModalBanner)
{
    post({}, [this](POBulletin& b) {
        b.setDefaultAction(nullptr);
        auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
        reply->setActivationMode(POActionActivationModeBackground);
        reply->setBehavior(1);
        reply->setBlock([this](const std::shared_ptr<FNObject>&) {
            ran_.push_back("reply");
            return true;
        });
        b.setSupplementaryActions({reply});
    });
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    auto sheet = alert->alertSheet();
    ASSERT_EQ(sheet->numberOfButtons(), 2);
    HTTapAlertButtonTitled(sheet, "Reply");
    runUntilIdle();
    advance(1.0);
    EXPECT_TRUE(ran_.empty()) << "the banner collects the answer first";
    EXPECT_EQ(shownAlert(), nullptr);
    auto banners = HTBannerController::sharedInstance();
    EXPECT_TRUE(banners->isShowingBanner() && banners->isShowingModalBanner());
}

// A withdrawn bulletin takes its alert away with the queue's reason for an alert that ends of itself.
TEST_F(HTBulletinModalAlertShellTest, WithdrawnBulletinEndsItsAlertOfItself)
{
    struct Observer : HTAlertItemsControllerObserver {
        std::vector<HTAlertItemDeactivationReason> reasons;
        void alertItemsControllerWillActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                       const std::shared_ptr<HTAlertItem>&) override
        {
        }
        void alertItemsControllerDidActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                      const std::shared_ptr<HTAlertItem>&) override
        {
        }
        void alertItemsControllerDidDeactivateAlertItemForReason(const std::shared_ptr<HTAlertItemsController>&,
                                                                 const std::shared_ptr<HTAlertItem>& item,
                                                                 HTAlertItemDeactivationReason reason) override
        {
            if (std::dynamic_pointer_cast<HTBulletinModalAlert>(item))
                reasons.push_back(reason);
        }
    };
    auto observer = std::make_shared<Observer>();
    HTAlertItemsController::sharedInstance()->addObserver(observer);
    auto bulletin = post();
    ASSERT_NE(shownAlert(), nullptr);
    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID(bulletin->bulletinID()));
    runUntilIdle();
    advance(1.0);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(observer->reasons, std::vector<HTAlertItemDeactivationReason>{HTAlertItemDeactivationReasonAutoDismiss});
    EXPECT_FALSE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(bulletin));
    HTAlertItemsController::sharedInstance()->removeObserver(observer);
}

namespace {

// The demo phone with the passcode "1234", unlocked once with it and locked again by its lock
// button, which brings the passcode lock back; the in-call service runs beside the shell. A reminders provider posts
// bulletins to the modal feed, some also to the lock screen's.
class HTBulletinModalPasscodeLockedShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        bootPasscodeLocked("1234");
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
        service_ = TWInCallService::start();
        ASSERT_TRUE(service_);
        runUntilIdle();
    }
    void post(const std::string& identifier, std::uint32_t feed)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID("com.varnel.reminders");
        bulletin->setTitle("Reminder");
        bulletin->setMessage(identifier);
        bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.reminders", nullptr));
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, feed, true);
        runUntilIdle();
    }
    static std::vector<std::string> alerted()
    {
        std::vector<std::string> identifiers;
        for (const auto& item : HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>())
            identifiers.push_back(std::static_pointer_cast<HTBulletinModalAlert>(item)->bulletin()->bulletinID());
        return identifiers;
    }

    std::shared_ptr<TWInCallService> service_;
};

} // namespace

// On the lock screen every modal bulletin waits. With a call's screen in front of it the device
// is still passcode-locked: a bulletin for the modal feed alone waits, one that is also for the
// lock screen comes up at once.
TEST_F(HTBulletinModalPasscodeLockedShellTest, OverACallOnlyLockScreenBulletinsComeUp)
{
    auto modal = HTBulletinModalController::sharedInstance();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert()));
    post("on the lock screen", HTBulletinModalController::kModalFeed);
    EXPECT_EQ(modal->queuedEventCount(), 1u);
    EXPECT_TRUE(alerted().empty());

    TWCallCenter::sharedInstance()->receiveCall("555-0142");
    runTransitions();
    ASSERT_TRUE(HTWorkspaceActiveAlert());
    ASSERT_FALSE(std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert()));
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    post("modal only", HTBulletinModalController::kModalFeed);
    EXPECT_EQ(modal->queuedEventCount(), 2u) << "feed 4 alone waits past the passcode";
    EXPECT_TRUE(alerted().empty());
    post("for the lock screen too", HTBulletinModalController::kModalFeed | HTBulletinModalController::kLockScreenFeed);
    EXPECT_EQ(alerted(), std::vector<std::string>{"for the lock screen too"});
}
