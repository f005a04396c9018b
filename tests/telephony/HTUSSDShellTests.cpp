#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/SoundServices.h"
#include "callcontrol/TWCallCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "incallservice/TWInCallService.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSystemServiceClient.h"
#include "telephony/HTUSSDAlert.h"
#include "telephony/HTUSSDAlertDisplay.h"
#include "telephony/TYRegistration.h"
#include "telephony/TYSIMSupport.h"
#include "telephony/TYTelephonyCenter.h"
#include "telephony/TYUSSD.h"
#include "telephonyui/TJButton.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWTextView.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The demo phone booted with the carrier's USSD filter patterns, and a finger on its screen.
class HTUSSDShellTest : public HTShellTestCase {
protected:
    explicit HTUSSDShellTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void bootWithFilters(const FNValue& always = FNValue::array(), const FNValue& sometimes = FNValue::array())
    {
        writePlist("/home/Library/Preferences/com.varnel.carrier.plist",
                   FNValue::dictionary({{"USSDFilterPatterns", always}, {"USSDFilterSometimesPatterns", sometimes}}));
        boot();
        runTransitions();
        advance(0.25);
        runUntilIdle();
    }
    static std::shared_ptr<TYSimulatedRadio> radio() { return TYSimulatedRadio::sharedInstance(); }
    static std::shared_ptr<HTUSSDAlert> activeAlert() { return std::dynamic_pointer_cast<HTUSSDAlert>(HTWorkspaceActiveAlert()); }
    static std::shared_ptr<HTUSSDAlertDisplay> display()
    {
        auto alert = activeAlert();
        return alert ? std::dynamic_pointer_cast<HTUSSDAlertDisplay>(alert->display()) : nullptr;
    }
    void tap(const std::shared_ptr<PWView>& view)
    {
        ASSERT_TRUE(view);
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        runUntilIdle();
    }
    // The network opens a session and asks a question; the alert shows it.
    void openSessionAsking(const std::string& question)
    {
        radio()->reportUSSDSessionBegin();
        runTransitions();
        radio()->reportUSSDString(question, true, false);
        runTransitions();
        ASSERT_TRUE(display());
    }
    // The finger taps "Reply" under the message; the reply page comes with its field editing.
    void openReplyPage()
    {
        tap(display()->replyButton());
        ASSERT_TRUE(display()->replyView()->superview());
        ASSERT_TRUE(display()->responseField()->isEditing());
    }
    std::size_t played(SystemSoundID sound) const
    {
        std::size_t count = 0;
        for (const auto& call : SoundServicesPlayedSounds())
            count += call.name == "play" && !call.arguments.empty() && call.arguments[0] == FNValue(static_cast<int>(sound));
        return count;
    }
    // Each network text sent outside a session: whether it came up as an alert.
    bool shownOutsideSession(const std::string& text)
    {
        const auto before = HTUSSDAlert::throttledAlert();
        const auto activeBefore = HTWorkspaceActiveAlert();
        radio()->reportUSSDString(text, false);
        runTransitions();
        auto active = activeAlert();
        const bool shown = active && active != activeBefore && active->objectForKey(HTUSSDStringKey) == FNValue(text);
        (void)before;
        return shown;
    }
};

// The same on the demo tablet.
class HTUSSDTabletShellTest : public HTUSSDShellTest {
protected:
    // A tablet with a cellular radio.
    HTUSSDTabletShellTest() : HTUSSDShellTest("demo-tablet")
    {
        for (const char* capability : {"CellularTelephonyCapability", "cellular-telephony", "contains-cellular-radio", "cellular-data"})
            setDeviceAnswer(capability, true);
    }
    // The reply page stands on the keyboard that came up with its field: the keyboard's backdrop
    // where the keyboard is, the field 68 points above it and the counter under the field.
    void expectReplyPageOverKeyboard(double keyboardHeight)
    {
        advance(0.3);
        runUntilIdle();
        ASSERT_TRUE(PWKeyboardIsOrderedIn());
        EXPECT_EQ(PWKeyboardFrame().size.height, keyboardHeight);
        const FNRect page = display()->bounds();
        const auto& field = display()->responseField();
        const FNRect frame = field->convertRectToView(field->bounds(), display().get());
        EXPECT_NEAR(frame.minY(), page.size.height - keyboardHeight - 68, 0.5);
        const auto& counter = display()->charsRemainingView();
        EXPECT_NEAR(counter->convertRectToView(counter->bounds(), display().get()).minY(), frame.maxY(), 0.5);
    }
};

// A session that asks: the waiting page, the question with its two buttons and the incoming tone;
// a reply typed on the reply page and sent with the bar's "Reply" goes to the network once, the
// alert goes, and nothing cancels the session.
TEST_F(HTUSSDShellTest, TypedReplyIsSentOnceWithNoCancel)
{
    bootWithFilters();
    radio()->reportUSSDSessionBegin();
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_EQ(HTUSSDAlert::sessionAlerts().size(), 1u);
    EXPECT_EQ(display()->textView()->text(), "Please wait");
    ASSERT_TRUE(display()->progressIndicator());
    EXPECT_TRUE(display()->progressIndicator()->isAnimating());

    radio()->reportUSSDString("Balance 4.20\n1 Top up\n2 Offers", true, false);
    runTransitions();
    EXPECT_FALSE(display()->progressIndicator());
    EXPECT_EQ(display()->textView()->text(), "Balance 4.20\n1 Top up\n2 Offers");
    ASSERT_TRUE(display()->replyButton());
    EXPECT_EQ(display()->dismissButton()->titleForState(PWControlStateNormal), "OK");
    EXPECT_EQ(played(1050), 1u) << "an incoming network text plays its sound";
    HTRenderScreenToTestImage("ussd-question", 1);

    openReplyPage();
    EXPECT_EQ(display()->charsRemainingView()->text(), "182 characters remaining");
    display()->responseField()->insertText("1");
    EXPECT_EQ(display()->charsRemainingView()->text(), "181 characters remaining");
    auto reply = HTRenderScreenToTestImage("ussd-reply", 1);
    ASSERT_TRUE(reply);
    {
        // The field spans the page 3 points in from either edge, with its text in the middle of
        // its height, not at the top.
        const auto& field = display()->responseField();
        const FNRect frame = field->convertRectToView(field->bounds(), nullptr);
        const double width = reply->size().width;
        EXPECT_NEAR(frame.minX(), 3, 0.5);
        EXPECT_NEAR(frame.maxX(), width - 3, 0.5);
        const double fill = HTLightestLightnessInRect(*reply, {{frame.maxX() - 12, frame.midY()}, {2, 1}});
        EXPECT_NEAR(fill, HTLightestLightnessInRect(*reply, {{frame.minX() + 40, frame.midY()}, {2, 1}}), 0.02);
        const FNRect text = FNRect::make(frame.minX() + 3, frame.minY(), 16, frame.size.height);
        // Past the rounded corner and below the edge.
        EXPECT_LT(HTLightestLightnessInRect(*reply, {{frame.minX() + 9, frame.minY() + 2}, {12, 5}}), fill + 0.05)
            << "no text at the top";
        EXPECT_GT(HTLightestLightnessInRect(*reply, {{text.minX(), frame.midY() - 3}, {text.size.width, 6}}), 0.9);
        // A white line of one point edges the field, its rounded corners outside it left clear.
        EXPECT_GT(HTLightestLightnessInRect(*reply, {{frame.minX(), frame.midY()}, {1, 1}}), 0.95);
        EXPECT_GT(HTLightestLightnessInRect(*reply, {{frame.midX(), frame.maxY() - 1}, {1, 1}}), 0.95);
        EXPECT_LT(HTLightestLightnessInRect(*reply, {{frame.minX() + 2, frame.midY()}, {1, 1}}), fill + 0.05);
        EXPECT_LT(HTLightestLightnessInRect(*reply, {frame.origin, {1, 1}}), 0.5);
    }

    tap(display()->replyBar()->rightButton());
    runTransitions();
    EXPECT_EQ(radio()->USSDResponses(), std::vector<std::string>{"1"});
    EXPECT_EQ(radio()->USSDCancels(), 0);
    EXPECT_FALSE(activeAlert());
    radio()->reportUSSDSessionEnd();
    runTransitions();
    EXPECT_EQ(radio()->USSDCancels(), 0) << "a sent reply leaves nothing to cancel";
    EXPECT_TRUE(HTUSSDAlert::sessionAlerts().empty());
    EXPECT_FALSE(activeAlert());
}

// The home button on a session that waits for an answer cancels it once; the page's own
// "Cancel" does the same, once.
TEST_F(HTUSSDShellTest, LeavingAnOpenSessionCancelsItOnce)
{
    bootWithFilters();
    openSessionAsking("Reply 1 for yes");
    HTClickHomeButton();
    advance(0.5);
    runTransitions();
    EXPECT_FALSE(activeAlert());
    EXPECT_EQ(radio()->USSDCancels(), 1);
    EXPECT_TRUE(radio()->USSDResponses().empty());
    radio()->reportUSSDSessionEnd();
    runTransitions();
    EXPECT_EQ(radio()->USSDCancels(), 1);

    openSessionAsking("Reply 2 for no");
    openReplyPage();
    tap(display()->replyBar()->leftButton());
    runTransitions();
    EXPECT_FALSE(activeAlert());
    EXPECT_EQ(radio()->USSDCancels(), 2);
}

// An application another program opens takes the reply page away with the keyboard it typed on:
// no keyboard is left over the application.
TEST_F(HTUSSDShellTest, AnApplicationTakingTheReplyPageTakesItsKeyboard)
{
    bootWithFilters();
    openSessionAsking("Reply 1 for yes");
    openReplyPage();
    ASSERT_TRUE(PWKeyboardIsOrderedIn());
    SHSystemServiceClient(HTStartEntitledDaemon("com.example.opener", {})).openURL("maps:?q=harbour", std::nullopt, FNValue::dictionary(),
                                                                                  [](int) {});
    runTransitions();
    ASSERT_FALSE(activeAlert());
    ASSERT_TRUE(HTWorkspaceCurrentApplication());
    EXPECT_EQ(HTWorkspaceCurrentApplication()->bundleIdentifier(), "com.varnel.Maps");
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
    EXPECT_FALSE(PWTextField::_editingTextField());
}

// A second session over the reply page takes its keyboard away; back in front once the second
// is answered, the page edits again with the keyboard.
TEST_F(HTUSSDShellTest, ASessionOverTheReplyPageTakesItsKeyboardUntilItIsBack)
{
    bootWithFilters();
    openSessionAsking("Reply 1 for yes");
    openReplyPage();
    auto page = display();
    radio()->reportUSSDSessionBegin();
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_NE(display(), page) << "the second session's alert is in front";
    EXPECT_FALSE(page->responseField()->isEditing());
    EXPECT_FALSE(PWKeyboardIsOrderedIn());

    radio()->reportUSSDString("Thank you", false, false);
    runTransitions();
    tap(display()->dismissButton());
    runTransitions();
    ASSERT_EQ(display(), page) << "the first session's page is back";
    EXPECT_TRUE(page->responseField()->isEditing());
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
}

// Over an incoming call's screen, "Dismiss" sends the network's question back to the call; a
// finger that touched "Reply" as it faded and lifts once its alert has let the page go begins no
// reply there, which nothing would end: no keyboard is left up for a page that no longer shows.
TEST_F(HTUSSDShellTest, ReplyLiftedAsTheDismissedQuestionGoesBringsNoKeyboard)
{
    bootWithFilters();
    const auto pass = [this](double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.1) {
            advance(std::min(left, 0.1));
            runUntilIdle();
        }
    };
    // The in-call service runs beside the shell, as it does on the phone.
    auto service = TWInCallService::start();
    ASSERT_TRUE(service);
    TWCallCenter::sharedInstance()->receiveCall("+1 555 0142");
    pass(2);
    ASSERT_TRUE(HTWorkspaceActiveAlert() && HTWorkspaceActiveAlert()->matchesInCallUIService());
    radio()->reportUSSDSessionBegin();
    radio()->reportUSSDString("Reply 1 for yes", true, false);
    pass(0.35);
    auto session = activeAlert();
    // The page, as whatever still holds it after its alert lets it go.
    auto page = display();
    ASSERT_TRUE(session && page);
    const auto centre = [](const std::shared_ptr<PWView>& view) {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        return FNPoint{frame.midX(), frame.midY()};
    };
    ASSERT_TRUE(page->replyButton());
    const FNPoint reply = centre(page->replyButton());
    PWTouchInjector finger;
    const int dismissing = finger.touchDownAtPoint(centre(page->dismissButton()));
    pass(0.2);
    finger.liftTouch(dismissing);
    pass(0.39);
    ASSERT_TRUE(session->displayLayoutElement()->isActive()) << "the question went at once, before a finger could reach it";
    const int replying = finger.touchDownAtPoint(reply);
    for (int frames = 0; frames < 120 && session->displayLayoutElement()->isActive(); ++frames)
        pass(1.0 / 60);
    ASSERT_FALSE(session->displayLayoutElement()->isActive()) << "the dismissed question never went";
    finger.liftTouch(replying);
    runTransitions();
    EXPECT_NE(activeAlert(), session);
    EXPECT_FALSE(page->responseField()->isEditing());
    page = nullptr;
    EXPECT_FALSE(PWTextField::_editingTextField());
    EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "the keyboard stayed up for the page that went";
}

// A session that ends with no text closes its alert at once when the alert is up, and 1.5 s after
// it becomes active when the session ended before that.
TEST_F(HTUSSDShellTest, EndWithNoStringClosesTheAlert)
{
    bootWithFilters();
    radio()->reportUSSDSessionBegin();
    runTransitions();
    ASSERT_TRUE(activeAlert());
    radio()->reportUSSDSessionEnd();
    runTransitions();
    EXPECT_FALSE(activeAlert());
    EXPECT_TRUE(HTUSSDAlert::sessionAlerts().empty());

    // A session that begins and ends while an application is opening ends before its alert could
    // show: the alert goes 1.5 s after it becomes active.
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    radio()->reportUSSDSessionBegin();
    radio()->reportUSSDSessionEnd();
    runUntilIdle();
    ASSERT_TRUE(HTUSSDAlert::sessionAlerts().empty());
    // Steps of 50 ms until the session's alert is up.
    std::shared_ptr<HTUSSDAlert> alert;
    for (int step = 0; step < 100 && !alert; ++step) {
        advance(0.05);
        runUntilIdle();
        alert = activeAlert();
    }
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->dismissOnActivate());
    advance(1.3);
    runUntilIdle();
    EXPECT_EQ(activeAlert(), alert) << "it stays up for 1.5 s";
    advance(0.3);
    runTransitions();
    EXPECT_FALSE(activeAlert());
    EXPECT_EQ(radio()->USSDCancels(), 0);
}

// The reply holds at most 182 characters: the counter says "1 character remaining" at one left,
// typing and pasting past the limit are refused, deleting always works.
TEST_F(HTUSSDShellTest, ReplyStopsAt182Characters)
{
    bootWithFilters();
    openSessionAsking("Your name?");
    openReplyPage();
    auto field = display()->responseField();
    field->paste(std::string(181, 'a'));
    EXPECT_EQ(display()->charsRemainingView()->text(), "1 character remaining");
    field->insertText("b");
    EXPECT_EQ(field->text().size(), 182u);
    EXPECT_EQ(display()->charsRemainingView()->text(), "0 characters remaining");
    field->insertText("c");
    EXPECT_EQ(field->text().size(), 182u) << "typing past the limit is refused";
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(display()->charsRemainingView()->text(), "2 characters remaining");
    field->paste("xyz");
    EXPECT_EQ(field->text().size(), 180u) << "a paste past the limit is refused whole";
    field->paste("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(display()->charsRemainingView()->text(), "0 characters remaining") << "characters, not bytes, count";
}

// The carrier's filter of texts outside a session: an always-pattern drops its text (shown in a
// session); the throttled pattern's captures decide by the time since the last one let through.
TEST_F(HTUSSDShellTest, CarrierFilterDropsAndThrottles)
{
    bootWithFilters(FNValue::array({"Promo.*"}), FNValue::array({"Used ([0-9.]+) of ([0-9.]+) GB", "(broken"}));
    EXPECT_FALSE(shownOutsideSession("Promo of the day"));
    EXPECT_TRUE(shownOutsideSession("Hello from your network")) << "a text no pattern covers is shown";

    EXPECT_TRUE(shownOutsideSession("Used 3 of 4 GB")) << "the first throttled text always comes";
    auto first = HTUSSDAlert::throttledAlert();
    ASSERT_TRUE(first);
    EXPECT_FALSE(shownOutsideSession("Used 3 of 4 GB")) << "dropped within 180 s";
    advance(120);
    runUntilIdle();
    EXPECT_FALSE(shownOutsideSession("Used 3 of 4 GB"));
    EXPECT_TRUE(shownOutsideSession("Used 6 of 4 GB")) << "a first capture over 4.99 always comes";
    EXPECT_TRUE(shownOutsideSession("Used 1 of 1.5 GB")) << "a second capture under 2 always comes";
    EXPECT_NE(HTUSSDAlert::throttledAlert(), first) << "the next throttled alert replaces the last";
    EXPECT_FALSE(HTWorkspaceIsAlertActiveOrPending(first));
    EXPECT_FALSE(shownOutsideSession("Used 1 of 9 GB")) << "a large second capture waits 300 s";
    advance(181);
    runUntilIdle();
    EXPECT_TRUE(shownOutsideSession("Used 3 of 4 GB")) << "shown again after 180 s";
    advance(299);
    runUntilIdle();
    EXPECT_FALSE(shownOutsideSession("Used 1 of 9 GB"));
    advance(2);
    runUntilIdle();
    EXPECT_TRUE(shownOutsideSession("Used 1 of 9 GB"));

    // A new SIM starts the throttle as at start-up.
    EXPECT_FALSE(shownOutsideSession("Used 1 of 9 GB"));
    radio()->reportNewSIMInserted(kTYSIMSupportSIMStatusReady);
    runTransitions();
    EXPECT_TRUE(shownOutsideSession("Used 1 of 9 GB"));

    openSessionAsking("Menu");
    radio()->reportUSSDString("Promo of the day", false);
    runTransitions();
    EXPECT_EQ(display()->textView()->text(), "Promo of the day") << "a session's texts are never filtered";
}

// Settings answers during a session come with its end; an error shows its code's text, a
// termination its own text.
TEST_F(HTUSSDShellTest, SessionEndsShowSettingsAnswersAndErrors)
{
    bootWithFilters();
    radio()->reportUSSDSessionBegin();
    runTransitions();
    radio()->reportSettingResult(kTYSettingSaveSuccessNotification,
                                 FNValue::dictionary({{kTYSettingType, kTYSettingTypeCallWaiting},
                                                      {kTYSettingCallClass, kTYSettingCallClassVoice},
                                                      {kTYSettingEnabled, true},
                                                      {kTYSettingMMIProcedure, kTYSettingMMIProcedureActivation}}));
    radio()->reportUSSDSessionEnd();
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_EQ(display()->textView()->text(), "Setting Activation SucceededVoice Call Waiting\nEnabled");
    tap(display()->dismissButton());
    runTransitions();
    EXPECT_FALSE(activeAlert());

    radio()->reportUSSDSessionBegin();
    runTransitions();
    radio()->reportUSSDSessionError(std::string("%@%n<bad>"));
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_EQ(display()->textView()->text().rfind("\n%@%n<bad>"), display()->textView()->text().size() - 10)
        << "an unknown code shows as itself, as text";
    tap(display()->dismissButton());
    runTransitions();

    radio()->reportUSSDSessionBegin();
    runTransitions();
    radio()->reportUSSDSessionTerminated();
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_FALSE(display()->textView()->text().empty());
    EXPECT_FALSE(display()->replyButton());
}

// A network text longer than any USSD message is cut at a character before it is kept or shown.
TEST_F(HTUSSDShellTest, LongNetworkTextIsBounded)
{
    bootWithFilters();
    radio()->reportUSSDString(std::string(HTUSSDMaximumStringLength - 1, 'x') + "\xC3\xA9" + std::string(5000, 'y'), false);
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_EQ(display()->textView()->text(), std::string(HTUSSDMaximumStringLength - 1, 'x'));
}

} // namespace

// Upright and turned on its side, the tablet's reply field stands over the keyboard that comes
// up, which is lower in landscape.
TEST_F(HTUSSDTabletShellTest, ReplyFieldStandsOverTheKeyboard)
{
    bootWithFilters();
    ASSERT_NO_FATAL_FAILURE(openSessionAsking("Reply 1 to confirm"));
    ASSERT_NO_FATAL_FAILURE(openReplyPage());
    expectReplyPageOverKeyboard(216);
    tap(display()->replyBar()->leftButton());
    runTransitions();
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "the keyboard goes with the cancelled page";
    radio()->reportUSSDSessionEnd();
    runTransitions();

    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runTransitions();
    ASSERT_NO_FATAL_FAILURE(openSessionAsking("Reply 2 to confirm"));
    ASSERT_NO_FATAL_FAILURE(openReplyPage());
    expectReplyPageOverKeyboard(162);
    ASSERT_TRUE(HTRenderScreenToTestImage("ussd-reply-tablet-landscape", 1));
}

// A forwarded call is told over a session's alert at once, not held back until the session ends,
// and the notice goes by itself after five seconds, leaving the session's alert up.
TEST_F(HTUSSDShellTest, ACallForwardedNoticeShowsOverTheSession)
{
    bootWithFilters();
    ASSERT_NO_FATAL_FAILURE(openSessionAsking("Balance 4.20"));
    auto session = activeAlert();
    TYTelephonyCenterGetDefault()->postNotification(kTYCallForwardedNotification, FNValue::dictionary({{"outgoing", true}}));
    runUntilIdle();
    auto notice = std::dynamic_pointer_cast<HTDismissOnlyAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Outgoing Call Forwarded");
    EXPECT_EQ(activeAlert(), session);
    advance(1);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("ussd-call-forwarded", 1));

    advance(5);
    runTransitions();
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    EXPECT_EQ(activeAlert(), session);
}
