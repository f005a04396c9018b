#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "bulletins/HTBannerButtonViewController.h"
#include "bulletins/HTBannerContainerView.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBulletinWindowController.h"
#include "bulletins/HTDefaultBannerTextView.h"
#include "bulletins/HTDefaultBannerView.h"
#include "device/HTMotionGestureController.h"
#include "motion/MOGestureManager.h"
#include "motion/MOMotionSimulation.h"
#include "core/HTUserAgent.h"
#include "foundation/FNClock.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "support/HTTestImages.h"
#include "support/HTTestMailContent.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "toolkit/PWButton.h"
#include "notificationui/NZNotificationActionTextInputViewController.h"
#include "notificationui/NZNotificationContentService.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWUserNotificationKeys.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Step = PWTouchInjector::Step;
using Touch = PWTouchInjector::Action;

// The demo phone unlocked on the home screen; bulletins come as a mail application's provider
// would post them, its actions writing down that they ran.
class HTBannerGesturesShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        advance(HTBannerController::kReplaceInterval);
    }
    std::shared_ptr<POAction> action(const std::string& name)
    {
        auto made = POAction::actionWithIdentifierTitle(name, name);
        made->setActivationMode(POActionActivationModeBackground);
        made->setBlock([this, name](const std::shared_ptr<FNObject>&) {
            ran_.push_back(name);
            return true;
        });
        return made;
    }
    void post(const std::string& identifier, const std::vector<std::string>& subActions)
    {
        std::vector<std::shared_ptr<POAction>> actions;
        for (const auto& name : subActions)
            actions.push_back(action(name));
        postWithActions(identifier, std::move(actions));
    }
    // With remote content, the default action names the mail application's content view, which
    // its content service draws.
    void postWithActions(const std::string& identifier, std::vector<std::shared_ptr<POAction>> actions, bool remoteContent = false)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID("com.varnel.Mailer");
        bulletin->setTitle("Ada Marsh");
        bulletin->setMessage("The quarterly figures are in: see the attached sheet.");
        // Opening the bulletin opens its application, as the mail provider's action does.
        auto open = POAction::actionWithLaunchBundleIDCallblock("com.varnel.notes", [this](const std::shared_ptr<FNObject>&) {
            ran_.push_back("open");
            return HTUserAgent::sharedUserAgent()->launchFromSourceWithURLBundleIDAllowUnlock(1, std::nullopt,
                                                                                            "com.varnel.notes", false);
        });
        if (remoteContent) {
            open->setRemoteServiceBundleIdentifier("com.varnel.Mailer.content");
            open->setRemoteViewControllerClassName("MessageViewController");
        }
        bulletin->setDefaultAction(open);
        bulletin->setSupplementaryActions(std::move(actions));
        bulletin->setRaiseAction(raiseAction_);
        if (withSecondaryContent_)
            bulletin->setSecondaryContentRemoteViewControllerClassNameServiceBundleIdentifier("ScoreView",
                                                                                        "com.varnel.Mailer.content");
        if (withAccessory_)
            bulletin->setBannerAccessoryRemoteViewControllerClassNameServiceBundleIdentifier("FlagAccessory",
                                                                                       "com.varnel.Mailer.content");
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedBanners, true);
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration);
    }
    static std::shared_ptr<HTBannerContainerViewController> banner()
    {
        auto banners = HTBannerController::sharedInstance();
        return banners->isShowingBanner() ? banners->bannerViewController() : nullptr;
    }
    static std::string shown()
    {
        auto controller = banner();
        auto item = controller ? std::dynamic_pointer_cast<HTBulletinBannerItem>(controller->bannerContext()->item()) : nullptr;
        return item ? item->seedBulletin()->bulletinID() : "";
    }
    // A finger dragged down the middle of the banner from y to y + distance over the time.
    static std::vector<Step> drag(double y, double distance, double seconds)
    {
        const double x = PWScreen::mainScreen()->bounds().size.width / 2;
        std::vector<Step> steps{{0, Touch::Down, {x, y}}};
        const int moves = 10;
        for (int i = 1; i <= moves; ++i)
            steps.push_back({seconds * i / moves, Touch::Move, {x, y + distance * i / moves}});
        steps.push_back({seconds + 0.01, Touch::Up, {x, y + distance}});
        return steps;
    }
    void settle() { advance(_PWDynamicValueAnimation::kMaximumDuration); }
    static void tapView(const std::shared_ptr<PWView>& view)
    {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    }

    // The device lifted towards the user.
    void raiseThePhone()
    {
        MOMotionSimulation::sharedInstance()->reportGesture(kMOGestureTypeRaise);
        runUntilIdle();
    }

    std::vector<std::string> ran_;
    std::shared_ptr<POAction> raiseAction_;
    bool withAccessory_ = false;
    bool withSecondaryContent_ = false;
};

} // namespace

// A finger tapping a banner runs its default action, which opens its application, and the
// banner goes.
TEST_F(HTBannerGesturesShellTest, TapOpensTheBannersApplication)
{
    post("tapped", {});
    ASSERT_EQ(shown(), "tapped");
    PWTouchInjector().tapAtPoint({PWScreen::mainScreen()->bounds().size.width / 2, 30});
    runTransitions();
    EXPECT_EQ(ran_, std::vector<std::string>{"open"});
    ASSERT_NE(HTWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(HTWorkspaceFrontmostApplication()->bundleIdentifier(), "com.varnel.notes");
    advance(1);
    EXPECT_EQ(shown(), "");
}

// A banner pulled down by a finger opens fully on release and shows its three action buttons;
// a tap on one runs its action and the banner goes.
TEST_F(HTBannerGesturesShellTest, PullDownShowsTheActionButtons)
{
    post("pulled", {"Reply", "Mark as Read", "Delete"});
    ASSERT_EQ(shown(), "pulled");
    PWTouchInjector().perform(drag(30, 150, 0.3));
    settle();
    auto controller = banner();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->bannerContextView()->isPulledDown());
    auto row = controller->buttonViewController();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->buttons().size(), 3u);
    auto image = HTRenderScreenToTestImage("banner-pulled-down-with-three-buttons", 1);
    ASSERT_NE(image, nullptr);
    // Still there after the time a banner stays: a pulled-down banner is sticky.
    advance(HTBannerController::kDismissInterval + 1);
    ASSERT_EQ(shown(), "pulled");
    const auto& reply = row->buttons().front();
    const FNRect frame = reply->convertRectToView(reply->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    runUntilIdle();
    EXPECT_EQ(ran_, std::vector<std::string>{"Reply"});
    advance(1);
    EXPECT_EQ(shown(), "");
}

// A banner flicked up goes at once (reason 1) without its action running.
TEST_F(HTBannerGesturesShellTest, FlickUpSendsTheBannerAway)
{
    post("flicked", {"Reply"});
    ASSERT_EQ(shown(), "flicked");
    PWTouchInjector().perform(drag(50, -40, 0.05));
    settle();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(ran_.empty());
}

// A finger that starts just below a banner and goes up takes the banner's swipe; carried on far
// down the screen it gives the swipe up, and the banner stays, at rest: nothing keeps the window
// busy, the banner goes in its own time and the next one shows.
TEST_F(HTBannerGesturesShellTest, ASwipeGivenUpLeavesTheBannerAtRest)
{
    post("first", {});
    ASSERT_EQ(shown(), "first");
    const double x = PWScreen::mainScreen()->bounds().size.width / 2;
    std::vector<Step> steps{{0, Touch::Down, {x, 90}}, {0.02, Touch::Move, {x, 80}}, {0.04, Touch::Move, {x, 70}}};
    for (int i = 1; i <= 8; ++i)
        steps.push_back({0.04 + 0.03 * i, Touch::Move, {x, 70 + 45.0 * i}});
    steps.push_back({0.4, Touch::Up, {x, 430}});
    PWTouchInjector().perform(steps);
    settle();
    EXPECT_EQ(shown(), "first");
    EXPECT_TRUE(HTBulletinWindowController::sharedInstance()->busyReasons().empty());
    EXPECT_EQ(banner()->bannerContextView()->frame().origin.y, 0) << "back at rest";
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "");
    post("second", {});
    EXPECT_EQ(shown(), "second");
}

// The mail application's content below a banner may keep the banner up past its time and let
// it go again, when the banner then goes after its usual time; once gone, the content speaks for
// nothing.
TEST_F(HTBannerGesturesShellTest, HostedContentKeepsTheBannerUpAndLetsItGo)
{
    const std::string content = "com.varnel.Mailer.content/MessageViewController";
    auto service = NZNotificationContentService::sharedInstance();
    service->setAnswerForBundleIdentifierName("com.varnel.Mailer.content", "MessageViewController", {0, true, 150, "Re: figures", 320, {}, {}});
    postWithActions("kept", {action("Archive")}, true);
    ASSERT_EQ(shown(), "kept");
    ASSERT_TRUE(banner()->interactiveViewController());
    EXPECT_TRUE(service->sendStickyRequestForKey(content, true));
    advance(HTBannerController::kDismissInterval + 1);
    EXPECT_EQ(shown(), "kept") << "held by its content";
    EXPECT_TRUE(service->sendStickyRequestForKey(content, false));
    advance(HTBannerController::kDismissInterval - 0.5);
    EXPECT_EQ(shown(), "kept");
    advance(1 + HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(service->sendStickyRequestForKey(content, true)) << "its host is disconnected";
    advance(HTBannerController::kDismissInterval);
    EXPECT_EQ(shown(), "");
}

// With the quick reply open the pulled-down banner takes the whole screen; a finger tapping
// beside it puts it away without running its action.
TEST_F(HTBannerGesturesShellTest, ATapBesideAPulledDownBannerPutsItAway)
{
    auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
    reply->setActivationMode(POActionActivationModeBackground);
    reply->setBehavior(1);
    reply->setBlock([this](const std::shared_ptr<FNObject>&) {
        ran_.push_back("reply");
        return true;
    });
    postWithActions("tapped away", {reply});
    ASSERT_EQ(shown(), "tapped away");
    PWTouchInjector().perform(drag(30, 150, 0.3));
    settle();
    ASSERT_TRUE(banner() && banner()->isPulledDown());
    ASSERT_TRUE(banner()->isManualDismissalEnabled());
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    PWTouchInjector().tapAtPoint({screen.width / 2, screen.height - 60});
    runUntilIdle();
    advance(HTBannerController::kBannerAnimationDuration);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(ran_.empty());
}

// Beside another action the reply is a button of the row; a finger on it fades the row out and
// the reply field in, and the field stays.
TEST_F(HTBannerGesturesShellTest, TheReplyButtonFadesToTheReplyField)
{
    auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
    reply->setActivationMode(POActionActivationModeBackground);
    reply->setBehavior(1);
    reply->setBehaviorParameters(FNValue::dictionary({{PWUserNotificationTextInputActionButtonTitleKey, FNValue("Send")}}));
    postWithActions("faded", {reply, action("Archive")});
    ASSERT_EQ(shown(), "faded");
    PWTouchInjector().perform(drag(30, 150, 0.3));
    settle();
    auto controller = banner();
    ASSERT_NE(controller, nullptr);
    auto row = controller->buttonViewController();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->buttons().size(), 2u);
    auto rowView = row->view();
    tapView(row->buttons().front());
    auto input = std::dynamic_pointer_cast<NZNotificationActionTextInputViewController>(controller->interactiveViewController());
    ASSERT_NE(input, nullptr);
    const double fade = HTBannerContextView::kPullDownCrossFadeDuration;
    advance(fade / 2);
    EXPECT_TRUE(rowView->superview());
    EXPECT_GT(rowView->presentationAlpha(), 0.2);
    EXPECT_LT(rowView->presentationAlpha(), 0.8);
    auto mid = HTRenderScreenToTestImage("banner-reply-fading-in", 1);
    ASSERT_NE(mid, nullptr);
    advance(fade);
    EXPECT_FALSE(rowView->superview());
    EXPECT_DOUBLE_EQ(input->view()->presentationAlpha(), 1.0);
    EXPECT_EQ(controller->bannerContextView()->pullDownView(), input->view());
    EXPECT_TRUE(controller->bannerContextView()->isPulledDown());
    EXPECT_TRUE(ran_.empty()) << "opening the reply runs no action";
    auto image = HTRenderScreenToTestImage("banner-reply-after-the-fade", 1);
    ASSERT_NE(image, nullptr);
}

// A banner whose one action takes text opens onto the quick reply when pulled down; a finger
// types into it and sends, and the reply's action gets what was typed.
TEST_F(HTBannerGesturesShellTest, PullDownOffersTheQuickReply)
{
    auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
    reply->setActivationMode(POActionActivationModeBackground);
    reply->setBehavior(1);
    reply->setBehaviorParameters(FNValue::dictionary({{PWUserNotificationTextInputActionButtonTitleKey, FNValue("Send")}}));
    reply->setResponseBlock([this](const std::shared_ptr<FNObject>&, const FNValue& response) {
        ran_.push_back("reply " + response[PWUserNotificationActionResponseTypedTextKey].stringValue());
        return true;
    });
    postWithActions("replied", {reply});
    ASSERT_EQ(shown(), "replied");
    PWTouchInjector().perform(drag(30, 150, 0.3));
    settle();
    auto controller = banner();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->bannerContextView()->isPulledDown());
    auto input = std::dynamic_pointer_cast<NZNotificationActionTextInputViewController>(controller->interactiveViewController());
    ASSERT_NE(input, nullptr);
    tapView(input->textField());
    runUntilIdle();
    ASSERT_TRUE(input->textField()->isEditing());
    input->textField()->insertText("Ten minutes");
    runUntilIdle();
    auto image = HTRenderScreenToTestImage("banner-pulled-down-with-quick-reply", 1);
    ASSERT_NE(image, nullptr);
    tapView(input->sendButton());
    runUntilIdle();
    EXPECT_EQ(ran_, std::vector<std::string>{"reply Ten minutes"});
}

// A bulletin that answers a raise: while its banner shows, lifting the phone opens the banner
// fully, keeps it up past its time, tells the server the bulletin was answered with its raise
// action and holds the notification window until the next banner comes. A banner whose bulletin
// has no raise action does not listen, and nothing listens once the banner is gone.
TEST_F(HTBannerGesturesShellTest, RaisingThePhoneOpensTheBanner)
{
    auto gestures = HTMotionGestureController::sharedInstance();
    auto window = HTBulletinWindowController::sharedInstance();
    post("plain", {"Reply"});
    ASSERT_EQ(shown(), "plain");
    EXPECT_FALSE(banner()->isObservingRaiseGestures());
    EXPECT_FALSE(gestures->isListeningForGestures());
    raiseThePhone();
    EXPECT_FALSE(banner()->isPulledDown());
    advance(HTBannerController::kDismissInterval + 1);
    ASSERT_EQ(shown(), "");
    advance(HTBannerController::kReplaceInterval);

    raiseAction_ = POAction::actionWithIdentifierTitle("raise", "Look");
    post("raised", {"Reply", "Archive"});
    ASSERT_EQ(shown(), "raised");
    auto controller = banner();
    EXPECT_TRUE(controller->isObservingRaiseGestures());
    EXPECT_TRUE(gestures->isListeningForGestures());
    EXPECT_FALSE(controller->isPulledDown());
    raiseThePhone();
    EXPECT_TRUE(controller->isPulledDown());
    EXPECT_DOUBLE_EQ(controller->bannerPullPercentage(), 1.0);
    EXPECT_TRUE(controller->bannerContextView()->isPulledDown());
    const auto& responses = POServer::sharedInstance()->responses();
    EXPECT_EQ(std::count(responses.begin(), responses.end(), POServer::Response{"raised", "raise"}), 1);
    EXPECT_TRUE(window->_isBusyForReason("HTBusyReasonRaiseGesture"));
    auto image = HTRenderScreenToTestImage("banner-opened-by-a-raise", 1);
    ASSERT_NE(image, nullptr);
    advance(HTBannerController::kDismissInterval + 1);
    EXPECT_EQ(shown(), "raised") << "a raised banner stays up";
    EXPECT_TRUE(ran_.empty()) << "a raise runs none of the banner's actions";

    tapView(controller->buttonViewController()->buttons().back());
    runUntilIdle();
    advance(1);
    EXPECT_EQ(ran_, std::vector<std::string>{"Archive"});
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(window->_isBusyForReason("HTBusyReasonRaiseGesture")) << "cleared by the banner's going";
    EXPECT_FALSE(gestures->isListeningForGestures());
}

// A raise that comes while the banner is already going holds nothing once it has gone.
TEST_F(HTBannerGesturesShellTest, ARaiseAsTheBannerGoesLeavesTheWindowFree)
{
    auto window = HTBulletinWindowController::sharedInstance();
    raiseAction_ = POAction::actionWithIdentifierTitle("raise", "Look");
    post("raised", {"Reply"});
    ASSERT_EQ(shown(), "raised");
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration / 4);
    ASSERT_TRUE(window->_isBusyForReason("BannerTransition")) << "the banner is on its way out";
    raiseThePhone();
    advance(HTBannerController::kBannerAnimationDuration * 2);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(window->_isBusyForReason("HTBusyReasonRaiseGesture"));
    EXPECT_FALSE(window->isBusy());
}

// A bulletin whose application draws an accessory for its banner: the banner shows it at its
// trailing edge, beside the text.
TEST_F(HTBannerGesturesShellTest, TheBannerShowsItsApplicationsAccessory)
{
    HTScriptMailView("FlagAccessory", 0, 44, 30, "Flag");
    withAccessory_ = true;
    post("flagged", {"Reply"});
    ASSERT_EQ(shown(), "flagged");
    auto controller = banner();
    auto accessory = controller->accessoryViewController();
    ASSERT_NE(accessory, nullptr);
    auto view = accessory->view();
    EXPECT_EQ(controller->bannerContextView()->accessoryView(), view);
    ASSERT_TRUE(view->window());
    EXPECT_FALSE(view->isHidden());
    const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(frame.size.width, 44);
    const FNRect text = controller->bannerContentView()->convertRectToView(controller->bannerContentView()->bounds(), nullptr);
    EXPECT_LE(text.maxX() + 20, frame.minX() + 1e-6);
    auto image = HTRenderScreenToTestImage("banner-with-accessory", 1);
    ASSERT_NE(image, nullptr);
}

// A bulletin whose application draws content for its banner: the banner shows it inside its
// view below the title, in place of the message, and the content is disconnected when the
// banner goes.
TEST_F(HTBannerGesturesShellTest, TheBannerShowsItsApplicationsSecondaryContent)
{
    auto service = NZNotificationContentService::sharedInstance();
    HTScriptMailView("ScoreView", 0, 240, 22, "Home 3 - 1 Away, 90+2'");
    withSecondaryContent_ = true;
    post("scored", {"Reply"});
    ASSERT_EQ(shown(), "scored");
    auto controller = banner();
    auto content = controller->secondaryContentViewController();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isConnected());
    auto view = content->view();
    auto bannerView = std::dynamic_pointer_cast<HTDefaultBannerView>(controller->bannerContentView());
    ASSERT_NE(bannerView, nullptr);
    EXPECT_EQ(view->superview(), bannerView);
    ASSERT_TRUE(view->window());
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(bannerView->textView()->secondaryText(), std::nullopt);
    const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
    const FNRect chrome = controller->bannerContextView()->convertRectToView(controller->bannerContextView()->bounds(), nullptr);
    const FNRect text = bannerView->textView()->convertRectToView(bannerView->textView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(frame.minX(), text.minX());
    EXPECT_GT(frame.minY(), text.minY());
    EXPECT_LE(frame.maxY(), chrome.maxY()) << "inside the banner";
    auto image = HTRenderScreenToTestImage("banner-with-secondary-content", 1);
    ASSERT_NE(image, nullptr);
    // The banner's going frees its controller, which lets its hosts go.
    controller.reset();
    bannerView.reset();
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration + 1);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(content->isConnected());
    EXPECT_EQ(service->disconnections(), std::vector<std::string>{"com.varnel.Mailer.content/ScoreView"});
}

// The mail application's content below a banner names an inlay service: the inlay is connected
// while its banner shows, in the dimming view below it, and disconnected when the banner goes.
TEST_F(HTBannerGesturesShellTest, TheInlayComesAndGoesWithItsBanner)
{
    const std::string inlayKey = kHTTestMailInlayKey;
    auto service = NZNotificationContentService::sharedInstance();
    HTScriptMailContentWithInlay(0, 0, 200);
    postWithActions("inlaid", {action("Archive")}, true);
    ASSERT_EQ(shown(), "inlaid");
    auto controller = banner();
    auto inlay = controller->inlayContentViewController();
    ASSERT_NE(inlay, nullptr);
    EXPECT_TRUE(inlay->isConnected());
    EXPECT_EQ(std::count(service->requests().begin(), service->requests().end(), inlayKey), 1);
    auto container = std::dynamic_pointer_cast<HTBannerContainerView>(controller->view());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->inlayView(), inlay->view());
    ASSERT_TRUE(inlay->view()->window());
    EXPECT_TRUE(inlay->view()->isDescendantOfView(controller->backgroundView().get()));
    const FNRect placed = inlay->view()->convertRectToView(inlay->view()->bounds(), nullptr);
    EXPECT_EQ(placed.size, PWScreen::mainScreen()->bounds().size);
    const FNRect chrome = controller->bannerContextView()->convertRectToView(controller->bannerContextView()->bounds(), nullptr);
    EXPECT_NEAR(placed.midY(), (chrome.maxY() + container->maximumHeight()) / 2, 1);
    EXPECT_TRUE(service->disconnections().empty());
    controller.reset();
    container.reset();
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration + 1);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(inlay->isConnected());
    EXPECT_EQ(std::count(service->disconnections().begin(), service->disconnections().end(), inlayKey), 1);
}
