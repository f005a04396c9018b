#include "bulletins/HTBannerButtonView.h"
#include "bulletins/HTBannerButtonViewController.h"
#include "bulletins/HTBannerContainerView.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerTapGestureRecognizer.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTDefaultBannerTextView.h"
#include "bulletins/HTDefaultBannerView.h"
#include "foundation/FNClock.h"
#include "foundation/FNUserDefaults.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBannerAction.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthui/HTUIBannerContext.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "notificationui/NZNotificationActionTextInputViewController.h"
#include "notificationui/NZNotificationContentService.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestBannerTarget.h"
#include "support/HTTestMailContent.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWUserNotificationKeys.h"
#include "toolkit/_PWBackdropView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct PullDownTestDelegate : HTBannerContextViewControllerDelegate {
    std::vector<std::string>* log = nullptr;
    void bannerViewControllerWillSelectActionWithContext(const std::shared_ptr<PWViewController>&,
                                                         const std::shared_ptr<HTUIBannerAction>&,
                                                         const std::shared_ptr<FNObject>&) override
    {
        log->push_back("will select");
    }
    void bannerViewControllerDidSelectAction(const std::shared_ptr<PWViewController>&) override
    {
        log->push_back("did select");
    }
    void bannerViewControllerDidRequestSticky(const std::shared_ptr<PWViewController>&, bool sticky) override
    {
        if (onSticky)
            onSticky(sticky);
    }
    std::function<void(bool)> onSticky;
};

struct PullDownContentView : PWView {
    PullDownContentView() : PWView(FNRect{}) {}
    FNSize sizeThatFits(FNSize size) const override { return {size.width, 60}; }
};

// A banner view controller showing the banner of one bulletin with the sub-actions a test names;
// every action writes its name into the log when it runs.
class HTBannerPullDownContentTest : public testing::Test {
protected:
    ~HTBannerPullDownContentTest() override
    {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::resetForTesting();
    }

    std::shared_ptr<POAction> loggingAction(const std::string& name)
    {
        auto action = POAction::actionWithIdentifierTitle(name, name);
        action->setActivationMode(POActionActivationModeBackground);
        action->setBlock([this, name](const std::shared_ptr<FNObject>&) {
            log_.push_back(name);
            return true;
        });
        return action;
    }
    // A reply action taking typed text: it writes down the response's entries.
    std::shared_ptr<POAction> replyAction()
    {
        auto action = loggingAction("reply");
        action->setBehavior(1);
        action->setBehaviorParameters(FNValue::dictionary({{PWUserNotificationTextInputActionButtonTitleKey, FNValue("Send it")}}));
        action->setResponseBlock([this](const std::shared_ptr<FNObject>&, const FNValue& response) {
            log_.push_back("reply " + std::to_string(response.count()) + " " +
                           response[PWUserNotificationActionResponseTypedTextKey].stringValue());
            return true;
        });
        return action;
    }
    std::shared_ptr<POBulletin> bulletinWithActions(std::vector<std::shared_ptr<POAction>> actions,
                                                    const std::string& identifier = "b")
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID("com.varnel.Mailer");
        bulletin->setClearable(false);
        bulletin->setDefaultAction(loggingAction("default"));
        bulletin->setSupplementaryActions(std::move(actions));
        return bulletin;
    }
    // A bulletin whose default action's content the mail application's content service draws.
    std::shared_ptr<POBulletin> remoteBulletin(const std::string& identifier)
    {
        auto bulletin = bulletinWithActions({loggingAction("one")}, identifier);
        auto open = loggingAction("default");
        open->setRemoteServiceBundleIdentifier("com.varnel.Mailer.content");
        open->setRemoteViewControllerClassName("MessageViewController");
        bulletin->setDefaultAction(open);
        return bulletin;
    }
    // Hands the bulletin's banner to the controller; answers whether it was ready at once.
    void showBulletin(const std::shared_ptr<POBulletin>& bulletin)
    {
        source_->makeView_ = [this](const auto& context) -> std::shared_ptr<PWView> {
            if (defaultView_)
                return HTDefaultBannerView::withContext(context);
            return std::make_shared<PullDownContentView>();
        };
        delegate_->log = &log_;
        controller_->setDelegate(delegate_);
        auto item = HTBulletinBannerItem::itemWithBulletinAndObserver(bulletin, nullptr);
        controller_->setBannerContextWithReplaceReasonCompletion(std::make_shared<HTUIBannerContext>(item, source_, target_),
                                                                 0, [this] { log_.push_back("ready"); });
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    void show(const std::vector<std::string>& subActions)
    {
        std::vector<std::shared_ptr<POAction>> actions;
        for (const auto& name : subActions)
            actions.push_back(loggingAction(name));
        showBulletin(bulletinWithActions(actions));
        log_.clear();
    }
    std::shared_ptr<NZNotificationActionTextInputViewController> textInput() const
    {
        return std::dynamic_pointer_cast<NZNotificationActionTextInputViewController>(controller_->interactiveViewController());
    }
    static void scriptMailContent(double delay, bool provides = true)
    {
        NZNotificationContentService::sharedInstance()->setAnswerForBundleIdentifierName(
            "com.varnel.Mailer.content", "MessageViewController", {delay, provides, 150, "Re: figures", 320, {}, {}});
    }
    const std::shared_ptr<HTBannerButtonViewController>& row() const { return controller_->buttonViewController(); }

    FNVirtualClockScope clock_;
    // Banners show the default banner view instead of a plain one.
    bool defaultView_ = false;
    std::vector<std::string> log_;
    std::shared_ptr<HTTestBannerTarget> target_ = std::make_shared<HTTestBannerTarget>();
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
    std::shared_ptr<PullDownTestDelegate> delegate_ = std::make_shared<PullDownTestDelegate>();
    std::shared_ptr<HTBannerContainerViewController> controller_ = std::make_shared<HTBannerContainerViewController>();
};

} // namespace

// Five sub-actions give three buttons, in the chrome's pull-down area; the third button runs the
// third sub-action between the delegate's notes.
TEST_F(HTBannerPullDownContentTest, ShowsTheFirstThreeSubActions)
{
    show({"one", "two", "three", "four", "five"});
    ASSERT_TRUE(row());
    ASSERT_EQ(row()->buttons().size(), 3u);
    EXPECT_EQ(row()->buttons()[2]->titleForState(0), "three");
    EXPECT_EQ(controller_->bannerContextView()->pullDownView(), row()->view());
    const double rowHeight = row()->preferredContentSize().height;
    EXPECT_GT(rowHeight, 0);
    EXPECT_DOUBLE_EQ(controller_->preferredMaximumHeight(),
                     controller_->bannerContextView()->sizeThatFits(PWScreen::mainScreen()->bounds().size).height + rowHeight);
    row()->buttons()[2]->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(log_, (std::vector<std::string>{"will select", "three", "did select"}));
}

// Without sub-actions the row is empty and adds nothing to the banner's height.
TEST_F(HTBannerPullDownContentTest, WithoutSubActionsTheRowIsEmpty)
{
    show({});
    ASSERT_TRUE(row());
    EXPECT_TRUE(row()->buttons().empty());
    EXPECT_DOUBLE_EQ(row()->preferredContentSize().height, 0);
    EXPECT_DOUBLE_EQ(controller_->_pullDownViewHeight(), 0);
}

// A tap runs the default action once; the banner takes no tap after it. A new context gets a new
// row and the old one is detached.
TEST_F(HTBannerPullDownContentTest, TapRunsTheDefaultActionOnce)
{
    show({"one"});
    auto tap = controller_->tapGestureRecognizer();
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap->isEnabled());
    controller_->_handleBannerTapGesture();
    EXPECT_EQ(log_, (std::vector<std::string>{"will select", "default", "did select"}));
    EXPECT_FALSE(tap->isEnabled());
    auto oldRow = row();
    show({"two", "three"});
    EXPECT_NE(row(), oldRow);
    EXPECT_FALSE(oldRow->parentViewController());
    EXPECT_EQ(row()->buttons().size(), 2u);
}

// The quick reply needs exactly one sub-action taking text: it replaces the button row, with the
// action's button title; beside another sub-action the row shows, and its text button opens the
// reply and pulls the banner fully down.
TEST_F(HTBannerPullDownContentTest, QuickReplyNeedsOneSubAction)
{
    showBulletin(bulletinWithActions({replyAction()}));
    ASSERT_NE(textInput(), nullptr);
    EXPECT_EQ(controller_->buttonViewController(), nullptr);
    EXPECT_EQ(textInput()->buttonTitle(), std::optional<std::string>("Send it"));
    EXPECT_EQ(controller_->bannerContextView()->pullDownView(), textInput()->view());
    EXPECT_TRUE(controller_->showsKeyboard());

    showBulletin(bulletinWithActions({replyAction(), loggingAction("archive")}, "c"));
    EXPECT_EQ(textInput(), nullptr);
    ASSERT_NE(row(), nullptr);
    ASSERT_EQ(row()->buttons().size(), 2u);
    auto rowView = row()->view();
    row()->buttons()[0]->sendActionsForControlEvents(PWControlEventTouchUpInside);
    ASSERT_NE(textInput(), nullptr);
    EXPECT_EQ(controller_->bannerContextView()->pullDownView(), textInput()->view());
    // The reply fades in over the row, which goes when the fade ends.
    const double fade = HTBannerContextView::kPullDownCrossFadeDuration;
    FNRunLoopTesting::advanceTimeForTesting(fade / 2);
    EXPECT_EQ(rowView->superview(), controller_->bannerContextView()->pullDownContainerView());
    EXPECT_NEAR(rowView->presentationAlpha(), 0.5, 0.1);
    EXPECT_NEAR(textInput()->view()->presentationAlpha(), 0.5, 0.1);
    FNRunLoopTesting::advanceTimeForTesting(fade / 2);
    EXPECT_FALSE(rowView->superview());
    EXPECT_DOUBLE_EQ(textInput()->view()->presentationAlpha(), 1.0);
    FNRunLoopTesting::advanceTimeForTesting(HTBannerContainerViewController::kTextInputTransitionDuration);
    EXPECT_DOUBLE_EQ(controller_->bannerPullPercentage(), 1.0);
    EXPECT_DOUBLE_EQ(controller_->backgroundView()->alpha(), 1.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"ready", "ready"})) << "opening the reply runs no action";
}

// Under a banner opened on its quick reply the screen below is blurred at full graphics quality
// and tinted at the lowest, as the dimming is made for the quality in force. It was tinted at both.
TEST_F(HTBannerPullDownContentTest, TheDimmingUnderAReplyFollowsTheGraphicsQuality)
{
    for (const int quality : {100, 10}) {
        SCOPED_TRACE(quality);
        HTUIServicesDefaults()->setIntegerForKey(quality, kHTUIGraphicsQualityKey);
        // A banner's container is made for each banner the target shows.
        controller_ = std::make_shared<HTBannerContainerViewController>();
        showBulletin(bulletinWithActions({replyAction()}, quality == 100 ? "blurred" : "tinted"));
        ASSERT_TRUE(controller_->showsKeyboard());
        const auto& dimming = controller_->backgroundView();
        ASSERT_TRUE(dimming);
        auto backdrop = std::dynamic_pointer_cast<_PWBackdropView>(dimming);
        if (quality == 100) {
            ASSERT_TRUE(backdrop);
            EXPECT_EQ(backdrop->effectiveBlurRadius(), 10);
            EXPECT_EQ(backdrop->groupName(), "HTNotificationCenterBackdropGroupName");
        } else {
            EXPECT_FALSE(backdrop);
            ASSERT_TRUE(dimming->backgroundColor());
            EXPECT_TRUE(dimming->backgroundColor()->isEqual(PWColor::colorWithRedGreenBlueAlpha(0, 8.0 / 255, 21.0 / 255, 0.638).get()));
        }
    }
    HTUIServicesDefaults()->removeObjectForKey(kHTUIGraphicsQualityKey);
}

// What was typed goes to the reply action as a one-entry dictionary, between the delegate's
// notes; an empty line sends nothing.
TEST_F(HTBannerPullDownContentTest, TypedTextComesInAOneEntryDictionary)
{
    showBulletin(bulletinWithActions({replyAction()}));
    log_.clear();
    auto input = textInput();
    ASSERT_NE(input, nullptr);
    input->sendButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_TRUE(log_.empty());
    input->textField()->becomeFirstResponder();
    input->textField()->insertText("On my way");
    input->sendButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(log_, (std::vector<std::string>{"will select", "reply 1 On my way", "did select"}));
}

struct RemoteLoadCase {
    const char* name;
    double delay;
    bool provides;
    // When the banner is handed on, and whether it then has the content.
    double readyAfter;
    bool hasContent;
};

class HTBannerRemoteContentTest : public HTBannerPullDownContentTest, public testing::WithParamInterface<RemoteLoadCase> {};

// A banner whose content another process draws waits for it, at most 10 s, then goes on without
// it; content that comes later installs itself; a service without it leaves no pull-down content.
TEST_P(HTBannerRemoteContentTest, WaitsAtMostTenSeconds)
{
    const auto c = GetParam();
    scriptMailContent(c.delay, c.provides);
    showBulletin(remoteBulletin("r"));
    EXPECT_EQ(controller_->buttonViewController(), nullptr) << "no row while the content loads";
    if (c.readyAfter > 0) {
        FNRunLoopTesting::advanceTimeForTesting(c.readyAfter - 0.01);
        EXPECT_TRUE(log_.empty()) << c.name;
        FNRunLoopTesting::advanceTimeForTesting(0.01);
    }
    EXPECT_EQ(log_, std::vector<std::string>{"ready"}) << c.name;
    EXPECT_EQ(controller_->interactiveViewController() != nullptr, c.hasContent) << c.name;
    FNRunLoopTesting::advanceTimeForTesting(c.delay);
    EXPECT_EQ(controller_->interactiveViewController() != nullptr, c.provides) << c.name << ": later content installs itself";
    if (c.provides) {
        EXPECT_DOUBLE_EQ(controller_->_preferredPullDownViewHeight(), 150);
        EXPECT_TRUE(controller_->canPullDown());
    }
}

// The content another process draws may turn off putting the banner away by a tap beside it,
// and on again; content of a banner already replaced changes nothing.
TEST_F(HTBannerPullDownContentTest, HostedContentTurnsTheTapBesideOffAndOn)
{
    const std::string key = "com.varnel.Mailer.content/MessageViewController";
    auto service = NZNotificationContentService::sharedInstance();
    scriptMailContent(0);
    showBulletin(remoteBulletin("first"));
    FNRunLoopTesting::advanceTimeForTesting(0);
    ASSERT_NE(controller_->interactiveViewController(), nullptr);
    EXPECT_TRUE(controller_->isManualDismissalEnabled());
    ASSERT_TRUE(service->sendDismissalEnabledForKey(key, false));
    EXPECT_FALSE(controller_->isManualDismissalEnabled());
    ASSERT_TRUE(service->sendDismissalEnabledForKey(key, true));
    EXPECT_TRUE(controller_->isManualDismissalEnabled());
    showBulletin(bulletinWithActions({loggingAction("one")}, "second"));
    EXPECT_FALSE(service->sendDismissalEnabledForKey(key, false)) << "its host is disconnected";
    EXPECT_TRUE(controller_->isManualDismissalEnabled());
}

INSTANTIATE_TEST_SUITE_P(Loads, HTBannerRemoteContentTest,
                         testing::Values(RemoteLoadCase{"quick", 0, true, 0, true}, RemoteLoadCase{"slow", 4, true, 4, true},
                                         RemoteLoadCase{"too slow", 25, true, 10, false},
                                         RemoteLoadCase{"none", 0, false, 0, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// Content that comes for an earlier banner is disconnected and dropped, never shown in the
// banner that replaced it; the later banner's own content stays.
TEST_F(HTBannerPullDownContentTest, ContentForAnEarlierBannerIsDropped)
{
    auto service = NZNotificationContentService::sharedInstance();
    scriptMailContent(5);
    showBulletin(remoteBulletin("first"));
    FNRunLoopTesting::advanceTimeForTesting(1);
    showBulletin(bulletinWithActions({loggingAction("archive")}, "second"));
    EXPECT_EQ(log_, std::vector<std::string>{"ready"}) << "the first never became ready";
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_EQ(controller_->interactiveViewController(), nullptr);
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(controller_->bannerContextView()->pullDownView(), row()->view());
    EXPECT_EQ(service->disconnections(), std::vector<std::string>{"com.varnel.Mailer.content/MessageViewController"});

    // A remote banner's content is disconnected when the next banner replaces it.
    scriptMailContent(0);
    showBulletin(remoteBulletin("third"));
    ASSERT_NE(controller_->interactiveViewController(), nullptr);
    showBulletin(bulletinWithActions({}, "fourth"));
    EXPECT_EQ(service->disconnections().size(), 2u);
}

// Content shown in the pull-down area (another process's, or the quick reply itself) fades out
// under the reply that replaces it, as the button row does; content of another process is
// disconnected once, when it is replaced.
TEST_F(HTBannerPullDownContentTest, ReplacedContentFadesUnderTheReply)
{
    auto service = NZNotificationContentService::sharedInstance();
    scriptMailContent(0);
    auto bulletin = remoteBulletin("remote");
    bulletin->setSupplementaryActions({replyAction(), loggingAction("archive")});
    showBulletin(bulletin);
    FNRunLoopTesting::advanceTimeForTesting(0);
    auto remote = controller_->interactiveViewController();
    ASSERT_NE(remote, nullptr);
    ASSERT_EQ(textInput(), nullptr);
    auto remoteView = remote->view();
    ASSERT_EQ(controller_->bannerContextView()->pullDownView(), remoteView);

    const double fade = HTBannerContextView::kPullDownCrossFadeDuration;
    controller_->transitionToActionWithIdentifier("reply");
    ASSERT_NE(textInput(), nullptr);
    EXPECT_EQ(controller_->bannerContextView()->pullDownView(), textInput()->view());
    EXPECT_EQ(service->disconnections().size(), 1u);
    FNRunLoopTesting::advanceTimeForTesting(fade / 2);
    EXPECT_EQ(remoteView->superview(), controller_->bannerContextView()->pullDownContainerView());
    EXPECT_NEAR(remoteView->presentationAlpha(), 0.5, 0.1);
    FNRunLoopTesting::advanceTimeForTesting(fade / 2);
    EXPECT_FALSE(remoteView->superview());
    EXPECT_EQ(remote->parentViewController(), nullptr);

    // The quick reply fades out under a new one the same way.
    auto firstInput = textInput();
    auto firstView = firstInput->view();
    controller_->transitionToActionWithIdentifier("reply");
    ASSERT_NE(textInput(), firstInput);
    FNRunLoopTesting::advanceTimeForTesting(fade / 2);
    EXPECT_NEAR(firstView->presentationAlpha(), 0.5, 0.1);
    FNRunLoopTesting::advanceTimeForTesting(fade / 2);
    EXPECT_FALSE(firstView->superview());
    EXPECT_DOUBLE_EQ(textInput()->view()->presentationAlpha(), 1.0);
    EXPECT_EQ(service->disconnections().size(), 1u);
}

// A bulletin that names an accessory: its banner is handed on at once, while the accessory is
// still asked for; the accessory shows at the banner's trailing edge when it comes, the content
// narrower by it; the next banner's content replaces it and it is disconnected. An accessory that
// comes for a banner already replaced is disconnected and never shown.
TEST_F(HTBannerPullDownContentTest, TheAccessoryShowsWhenItComes)
{
    const std::string key = "com.varnel.Mailer.content/FlagAccessory";
    auto service = NZNotificationContentService::sharedInstance();
    HTScriptMailView("FlagAccessory", 2, 40, 30, "flag");
    auto bulletin = bulletinWithActions({loggingAction("one")}, "flagged");
    bulletin->setBannerAccessoryRemoteViewControllerClassNameServiceBundleIdentifier("FlagAccessory", "com.varnel.Mailer.content");
    showBulletin(bulletin);
    EXPECT_EQ(log_, std::vector<std::string>{"ready"}) << "not held for the accessory";
    EXPECT_EQ(controller_->accessoryViewController(), nullptr);
    FNRunLoopTesting::advanceTimeForTesting(2);
    auto accessory = controller_->accessoryViewController();
    ASSERT_NE(accessory, nullptr);
    auto chrome = controller_->bannerContextView();
    EXPECT_EQ(chrome->accessoryView(), accessory->view());
    EXPECT_FALSE(accessory->view()->isHidden());
    chrome->setFrame({{0, 0}, {320, 80}});
    chrome->layoutIfNeeded();
    const FNRect container = chrome->contentContainerView()->bounds();
    EXPECT_DOUBLE_EQ(accessory->view()->frame().size.width, 40);
    EXPECT_DOUBLE_EQ(accessory->view()->frame().maxX(), container.size.width);
    EXPECT_DOUBLE_EQ(controller_->bannerContentView()->frame().size.width, container.size.width - 60);
    int stickies = 0;
    delegate_->onSticky = [&](bool sticky) { stickies += sticky ? 1 : 0; };
    EXPECT_TRUE(service->sendAccessoryStickyRequestForKey(key));
    EXPECT_EQ(stickies, 1) << "the accessory keeps its banner up";

    showBulletin(bulletinWithActions({loggingAction("two")}, "plain"));
    EXPECT_EQ(controller_->accessoryViewController(), nullptr);
    EXPECT_EQ(chrome->accessoryView(), nullptr);
    EXPECT_FALSE(accessory->isConnected());
    EXPECT_EQ(service->disconnections(), std::vector<std::string>{key});
    EXPECT_FALSE(service->sendAccessoryStickyRequestForKey(key)) << "a disconnected accessory speaks for nothing";
    EXPECT_EQ(stickies, 1);

    showBulletin(bulletin);
    FNRunLoopTesting::advanceTimeForTesting(1);
    showBulletin(bulletinWithActions({}, "after"));
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(controller_->accessoryViewController(), nullptr);
    EXPECT_EQ(chrome->accessoryView(), nullptr);
    EXPECT_EQ(service->disconnections().size(), 2u) << "the late accessory is disconnected";
    delegate_->onSticky = nullptr;
}

// A bulletin naming secondary content for its banner is handed on at once; the content shows
// when it comes, inside the default banner view below the title (in place of the message), the
// content growing by its height; the next banner's loading takes it away and disconnects it.
// Content that comes for a banner already replaced is disconnected and never shown.
TEST_F(HTBannerPullDownContentTest, SecondaryContentShowsInTheBannerView)
{
    defaultView_ = true;
    const std::string key = "com.varnel.Mailer.content/ScoreView";
    auto service = NZNotificationContentService::sharedInstance();
    HTScriptMailView("ScoreView", 2, 200, 30, "3 - 1");
    auto bulletin = bulletinWithActions({loggingAction("one")}, "scored");
    bulletin->setTitle("Match");
    bulletin->setMessage("Full time");
    bulletin->setSecondaryContentRemoteViewControllerClassNameServiceBundleIdentifier("ScoreView", "com.varnel.Mailer.content");
    showBulletin(bulletin);
    EXPECT_EQ(log_, std::vector<std::string>{"ready"}) << "not held for the secondary content";
    EXPECT_EQ(controller_->secondaryContentViewController(), nullptr);
    auto chrome = controller_->bannerContextView();
    chrome->setFrame({{0, 0}, {320, 80}});
    chrome->layoutIfNeeded();
    const double plainHeight = chrome->sizeThatFits({320, 568}).height;

    FNRunLoopTesting::advanceTimeForTesting(2);
    auto content = controller_->secondaryContentViewController();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isConnected());
    EXPECT_EQ(content->notificationContext(), bulletin->context());
    auto view = content->view();
    EXPECT_EQ(chrome->secondaryContentView(), view);
    auto bannerView = std::dynamic_pointer_cast<HTDefaultBannerView>(controller_->bannerContentView());
    ASSERT_NE(bannerView, nullptr);
    EXPECT_EQ(view->superview(), bannerView);
    EXPECT_FALSE(view->isHidden());
    chrome->layoutIfNeeded();
    bannerView->layoutIfNeeded();
    EXPECT_EQ(bannerView->textView()->secondaryText(), std::nullopt) << "the content takes the message's place";
    const FNRect text = bannerView->textView()->frame();
    EXPECT_DOUBLE_EQ(view->frame().minX(), text.minX());
    EXPECT_DOUBLE_EQ(view->frame().minY(), bannerView->textView()->sizeThatFits(text.size).height + 4);
    EXPECT_DOUBLE_EQ(view->frame().size.height, 30);
    EXPECT_DOUBLE_EQ(view->frame().size.width, bannerView->bounds().size.width - text.minX());
    EXPECT_GT(chrome->sizeThatFits({320, 568}).height, plainHeight);

    showBulletin(bulletinWithActions({loggingAction("two")}, "plain"));
    EXPECT_EQ(controller_->secondaryContentViewController(), nullptr);
    EXPECT_EQ(chrome->secondaryContentView(), nullptr);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_FALSE(content->isConnected());
    EXPECT_EQ(service->disconnections(), std::vector<std::string>{key});

    showBulletin(bulletin);
    FNRunLoopTesting::advanceTimeForTesting(1);
    showBulletin(bulletinWithActions({}, "after"));
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(controller_->secondaryContentViewController(), nullptr);
    EXPECT_EQ(chrome->secondaryContentView(), nullptr);
    EXPECT_EQ(service->disconnections(), (std::vector<std::string>{key, key})) << "the late content is disconnected";
}

// Secondary content is asked for only when the bulletin names both its view controller and its
// service; a service that has none shows the banner without it.
TEST_F(HTBannerPullDownContentTest, SecondaryContentNeedsBothNames)
{
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> bundle;
        bool asked;
    };
    auto service = NZNotificationContentService::sharedInstance();
    const std::vector<Case> cases{{"ScoreView", std::nullopt, false},
                                  {std::nullopt, "com.varnel.Mailer.content", false},
                                  {"MissingView", "com.varnel.Mailer.content", true}};
    for (const auto& entry : cases) {
        const std::size_t before = service->requests().size();
        auto bulletin = bulletinWithActions({}, "named " + entry.name.value_or("-") + entry.bundle.value_or("-"));
        bulletin->setSecondaryContentRemoteViewControllerClassNameServiceBundleIdentifier(entry.name, entry.bundle);
        showBulletin(bulletin);
        EXPECT_EQ(service->requests().size() - before, entry.asked ? 1u : 0u) << entry.name.value_or("-");
        EXPECT_EQ(controller_->secondaryContentViewController(), nullptr);
        EXPECT_EQ(controller_->bannerContextView()->secondaryContentView(), nullptr);
    }
}

// Interactive content may name a view service for below its banner: the inlay is asked for once
// the content is in, the banner waits for it too, and it sits in the dimming view below the
// banner in a screen-sized container centred in the space under the banner. The next banner
// takes it away and disconnects it; content that names no service gets none.
TEST_F(HTBannerPullDownContentTest, TheInteractiveContentsInlayShowsBelowTheBanner)
{
    const std::string inlayKey = kHTTestMailInlayKey;
    auto service = NZNotificationContentService::sharedInstance();
    HTScriptMailContentWithInlay(1, 2, 100);
    const std::size_t before = service->requests().size();
    auto bulletin = remoteBulletin("inlaid");
    showBulletin(bulletin);
    EXPECT_TRUE(log_.empty());
    FNRunLoopTesting::advanceTimeForTesting(1);
    ASSERT_NE(controller_->interactiveViewController(), nullptr);
    EXPECT_TRUE(log_.empty()) << "still waiting for the inlay";
    EXPECT_EQ(std::vector<std::string>(service->requests().begin() + before, service->requests().end()),
              (std::vector<std::string>{"com.varnel.Mailer.content/MessageViewController", inlayKey}));
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(log_, std::vector<std::string>{"ready"});
    auto inlay = controller_->inlayContentViewController();
    ASSERT_NE(inlay, nullptr);
    EXPECT_TRUE(inlay->isConnected());
    EXPECT_EQ(inlay->notificationContext(), bulletin->context());
    auto container = std::dynamic_pointer_cast<HTBannerContainerView>(controller_->view());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->inlayView(), inlay->view());
    ASSERT_NE(container->inlayContainerView(), nullptr);
    EXPECT_EQ(container->inlayContainerView()->superview(), controller_->backgroundView());

    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    container->setFrame({{0, 0}, screen});
    container->setMaximumHeight(screen.height);
    controller_->bannerContextView()->setFrame({{0, 0}, {screen.width, 80}});
    container->layoutIfNeeded();
    const FNRect placed = container->inlayContainerView()->convertRectToView(container->inlayContainerView()->bounds(), container.get());
    const double below = screen.height - 80;
    EXPECT_DOUBLE_EQ(placed.size.width, screen.width);
    EXPECT_DOUBLE_EQ(placed.size.height, screen.height);
    EXPECT_DOUBLE_EQ(placed.minX(), 0);
    EXPECT_DOUBLE_EQ(placed.minY(), std::floor(80 + (below - screen.height) / 2));
    EXPECT_EQ(inlay->view()->frame(), container->inlayContainerView()->bounds());

    showBulletin(bulletinWithActions({loggingAction("two")}, "plain"));
    EXPECT_EQ(controller_->inlayContentViewController(), nullptr);
    EXPECT_EQ(container->inlayView(), nullptr);
    EXPECT_EQ(inlay->view()->superview(), nullptr);
    EXPECT_FALSE(inlay->isConnected());
    EXPECT_EQ(std::count(service->disconnections().begin(), service->disconnections().end(), inlayKey), 1);

    // Content that names no inlay service asks for none.
    service->setAnswerForBundleIdentifierName("com.varnel.Mailer.content", "MessageViewController", {0, true, 150, "Re: figures", 320, {}, {}});
    const std::size_t plain = service->requests().size();
    showBulletin(remoteBulletin("no inlay"));
    ASSERT_NE(controller_->interactiveViewController(), nullptr);
    EXPECT_EQ(service->requests().size() - plain, 1u);
    EXPECT_EQ(controller_->inlayContentViewController(), nullptr);
}

// A remote banner whose hosts have not all come after ten seconds goes on without its
// interactive, inlay, accessory and secondary content; what comes later installs itself.
TEST_F(HTBannerPullDownContentTest, LoadingTimeOutGoesOnWithoutAnyHostedContent)
{
    defaultView_ = true;
    HTScriptMailContentWithInlay(1, 2, 100);
    HTScriptMailView("FlagAccessory", 2, 40, 30, "flag");
    HTScriptMailView("ScoreView", 14, 200, 30, "3 - 1");
    auto bulletin = remoteBulletin("slow");
    bulletin->setBannerAccessoryRemoteViewControllerClassNameServiceBundleIdentifier("FlagAccessory", "com.varnel.Mailer.content");
    bulletin->setSecondaryContentRemoteViewControllerClassNameServiceBundleIdentifier("ScoreView", "com.varnel.Mailer.content");
    showBulletin(bulletin);
    FNRunLoopTesting::advanceTimeForTesting(3);
    ASSERT_NE(controller_->interactiveViewController(), nullptr);
    ASSERT_NE(controller_->inlayContentViewController(), nullptr);
    ASSERT_NE(controller_->accessoryViewController(), nullptr);
    auto interactive = controller_->interactiveViewController();
    auto inlay = controller_->inlayContentViewController();
    auto accessory = controller_->accessoryViewController();
    EXPECT_TRUE(log_.empty());
    FNRunLoopTesting::advanceTimeForTesting(7);
    EXPECT_EQ(log_, std::vector<std::string>{"ready"});
    EXPECT_EQ(controller_->interactiveViewController(), nullptr);
    EXPECT_EQ(controller_->inlayContentViewController(), nullptr);
    EXPECT_EQ(controller_->accessoryViewController(), nullptr);
    EXPECT_EQ(controller_->secondaryContentViewController(), nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<NZRemoteInteractiveNotificationViewController>(interactive)->isConnected());
    EXPECT_FALSE(inlay->isConnected());
    EXPECT_FALSE(accessory->isConnected());
    FNRunLoopTesting::advanceTimeForTesting(4);
    ASSERT_NE(controller_->secondaryContentViewController(), nullptr) << "late content installs itself";
    EXPECT_EQ(controller_->bannerContextView()->secondaryContentView(), controller_->secondaryContentViewController()->view());
}

// Secondary content that comes while a remote banner still waits to replace the one shown stays
// hidden in the old banner's view, and moves into the new view, shown, as that view slides in.
TEST_F(HTBannerPullDownContentTest, SecondaryContentWaitsHiddenForItsBannerToSlideIn)
{
    defaultView_ = true;
    showBulletin(bulletinWithActions({loggingAction("one")}, "shown"));
    auto oldView = controller_->bannerContentView();
    scriptMailContent(3);
    HTScriptMailView("ScoreView", 1, 200, 30, "3 - 1");
    auto bulletin = remoteBulletin("next");
    bulletin->setSecondaryContentRemoteViewControllerClassNameServiceBundleIdentifier("ScoreView", "com.varnel.Mailer.content");
    log_.clear();
    showBulletin(bulletin);
    FNRunLoopTesting::advanceTimeForTesting(1);
    auto content = controller_->secondaryContentViewController();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(controller_->bannerContentView(), oldView);
    EXPECT_EQ(content->view()->superview(), oldView);
    EXPECT_TRUE(content->view()->isHidden());
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(log_, std::vector<std::string>{"ready"});
    ASSERT_NE(controller_->bannerContentView(), oldView);
    EXPECT_EQ(content->view()->superview(), controller_->bannerContentView());
    EXPECT_FALSE(content->view()->isHidden());
}
