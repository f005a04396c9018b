/*
 * Posts user notification requests to the shell as a client daemon would, then checks the alert
 * sheet that comes up and the reply bytes that come back. A test builds a request from flags and a
 * dictionary, sends it under a daemon's audit token, acts on the visible alert and takes the reply
 * from the pending send. Posting runs the shell until it is idle, so the alert can be inspected at
 * once, but a tap, a cancel or a dropped client needs another run before its effect can be seen.
 * Parameterised suites put button answers, dying clients and malformed bytes through the same
 * fixture. The parser tests call the request reader directly, and the passcode test boots a locked
 * device and sends its message itself.
 */
#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTTestLockState.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTUserNotificationAlert.h"
#include "alerts/HTUserNotificationCenter.h"
#include "audio/AQController.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "applications/HTApplication.h"
#include "device/HTSoundController.h"
#include "hearthui/HTAlertItem.h"
#include "hearthuiservices/HTUISound.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "lockscreen/HTDeviceLockController.h"
#include "ports/MPClient.h"
#include "services/HTServicePeers.h"
#include "support/HTAlertTaps.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "support/HTUserNotificationRequest.h"
#include "support/HTViewShows.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Strings = std::vector<std::string>;

// The reply's fields as the client reads them.
struct HTUserNotificationReplySeen {
    // The transport stamps the port words as the client receives them.
    std::uint32_t bits = 0, size = 0, localPort = 0, response = 0, descriptors = 0;
    std::size_t length = 0;
    // Stays a null value when the reply is no longer than its header or its payload does not
    // parse, so a comparison with an expected dictionary fails instead of reading stale data.
    FNValue payload;
};

// Splits a raw reply into its header words and its decoded payload. The size word and the real
// byte count are kept apart, so that a test can check that they agree.
HTUserNotificationReplySeen readUserNotificationReply(const MPReply& reply)
{
    // The words are read at byte offsets 0, 4, 12, 20 and 24. The last one ends at byte 28, the
    // whole length of a reply without payload.
    HTUserNotificationReplySeen seen{MPReadWord(reply.bytes, 0), MPReadWord(reply.bytes, 4), MPReadWord(reply.bytes, 12),
                                     MPReadWord(reply.bytes, 20), MPReadWord(reply.bytes, 24), reply.bytes.size(), {}};
    if (reply.bytes.size() > kFCUserNotificationHeaderSize) {
        FNData payload(reply.bytes.begin() + kFCUserNotificationHeaderSize, reply.bytes.end());
        // The payload is padded with zero bytes up to a whole word, and the padding is no part of
        // the property list. An XML list ends in text, so stripping the zeros takes nothing from
        // it.
        while (!payload.empty() && payload.back() == 0)
            payload.pop_back();
        seen.payload = FNPropertyListSerialization::propertyListWithData(payload).value_or(FNValue());
    }
    return seen;
}

// The fixture for tests on an unlocked shell. Its helpers cover the round trip: peer makes a
// sender, post or postBytes delivers a request, visible finds the resulting alert and buttons
// reads its sheet.
class HTUserNotificationCenterTest : public HTUnlockedShellTestCase {
protected:
    // A running daemon that holds the entitlement (or, unentitled, does not).
    std::shared_ptr<GWAuditToken> peer(const std::string& identifier, bool entitled = true)
    {
        // Without the entitlement the daemon still runs, with an empty list, so a refusal can be
        // put down to the missing entitlement and not to an unknown process.
        return HTStartEntitledDaemon(identifier, entitled ? Strings{HTUserNotificationEntitlement} : Strings{})
            ->auditToken();
    }
    // Keep the returned pending value for as long as the client should count as alive: letting it
    // go ends the client's reply port, and some alerts go with it.
    MPClient::Pending post(const std::shared_ptr<GWAuditToken>& sender, std::uint32_t flags, const FNValue& dictionary)
    {
        return postBytes(sender, HTUserNotificationRequestBytes(flags, dictionary));
    }
    // Takes finished bytes, so that malformed messages can be sent past the request builder. The
    // shell has handled the message by the time this returns.
    MPClient::Pending postBytes(const std::shared_ptr<GWAuditToken>& sender, FNData bytes)
    {
        auto pending = MPClient(sender).send(kFCUserNotificationPortName, MPMessage{std::move(bytes), {}, {}, nullptr, nullptr});
        // Sending succeeds even for a request that the shell goes on to refuse or drop. That
        // outcome shows in the reply, or in its absence, and not here.
        EXPECT_EQ(pending.sendResult, kMPSuccess);
        runUntilIdle();
        return pending;
    }
    // Null both when no alert is up and when the visible item is of another kind, so tests assert
    // the result before using it.
    static std::shared_ptr<HTUserNotificationAlert> visible()
    {
        return std::dynamic_pointer_cast<HTUserNotificationAlert>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    }
    // Lists the titles in the sheet's own index order, so comparing the result checks the placing
    // of the buttons as well as their texts.
    static Strings buttons(const std::shared_ptr<PWAlertView>& sheet)
    {
        Strings titles;
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            titles.push_back(*sheet->buttonTitleAtIndex(index));
        return titles;
    }

    // Initialised while the fixture is being constructed, before googletest calls SetUp, so peer
    // must not depend on anything that a SetUp prepares or on members of this class.
    std::shared_ptr<GWAuditToken> sender_ = peer("com.varnel.test.notifier");
};

// A sender without the entitlement hears one 28-byte cancel at once, with the log line; no
// alert shows.
TEST_F(HTUserNotificationCenterTest, AnUnentitledSenderIsRefused)
{
    auto stranger = peer("com.varnel.test.stranger", false);
    auto pending = post(stranger, 0, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Hello"}}));
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    const auto seen = readUserNotificationReply(*reply);
    EXPECT_EQ(seen.bits, 18u);
    EXPECT_EQ(seen.size, 28u);
    EXPECT_EQ(seen.length, 28u);
    EXPECT_EQ(seen.descriptors, 0u);
    EXPECT_EQ(seen.response, kFCUserNotificationCancelResponse);
    // Taking a reply removes it, so an empty second take shows that the refusal was answered once.
    EXPECT_FALSE(pending.take());
    // The expected text stops right before the process number, which the test does not know in
    // advance.
    EXPECT_TRUE(log_.contains("Authentication failure: <daemon process com.varnel.test.stranger: pid"));
    EXPECT_TRUE(log_.contains("is not permitted to send FCUserNotifications"));
    EXPECT_TRUE(HTUserNotificationCenter::activeAlerts().empty());
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
    // A forged token of no running process fares the same.
    auto forged = post(GWAuditToken::tokenWithFields({.pid = 4242}), 0, FNValue::dictionary());
    // The refusal is answered even though the token matches no running process, and the log can
    // then name the sender by its number alone.
    ASSERT_TRUE(forged.take());
    EXPECT_TRUE(log_.contains("Authentication failure: <unknown process: pid 4242>"));
}

// Cancelling and updating reach the first alert of the token that the same sender made; 0x18
// cancels; a token without an alert, or another sender's, changes nothing.
TEST_F(HTUserNotificationCenterTest, CancelAndUpdateByToken)
{
    // Both alerts get token 7, so each later message that names 7 has two candidates and the test
    // can tell which one is chosen.
    const auto request = [](const char* header) {
        return FNValue::dictionary({{kFCUserNotificationTokenKey, 7}, {kFCUserNotificationAlertHeaderKey, header}});
    };
    auto first = post(sender_, 0, request("First"));
    auto second = post(sender_, 0, request("Second"));
    ASSERT_EQ(HTUserNotificationCenter::activeAlerts().size(), 2u);
    auto firstAlert = HTUserNotificationCenter::activeAlerts().front();

    // Two near misses. The first message has the right token from the wrong sender, the second the
    // right sender with token 8. Neither may end an alert or cause a reply, so both alerts must
    // still be active afterwards.
    auto other = peer("com.varnel.test.other");
    post(other, kFCUserNotificationCancelFlag, request("First"));
    post(sender_, kFCUserNotificationCancelFlag, FNValue::dictionary({{kFCUserNotificationTokenKey, 8}}));
    EXPECT_EQ(HTUserNotificationCenter::activeAlerts().size(), 2u);
    EXPECT_FALSE(first.take());

    post(sender_, kFCUserNotificationUpdateFlag, request("First, again"));
    // The title is read through the alert object fetched before the update, which shows that the
    // update changes that alert in place and does not put a new one up.
    EXPECT_EQ(firstAlert->alertSheet()->title(), "First, again");

    // With both flags set, cancelling wins over updating. Token 7 still matches two alerts, and
    // the earlier one goes.
    post(sender_, kFCUserNotificationCancelFlag | kFCUserNotificationUpdateFlag, request("ignored"));
    // The cancel answer arrives on the send that created the alert, not on the message that asked
    // for the cancelling.
    auto reply = first.take();
    ASSERT_TRUE(reply);
    EXPECT_EQ(readUserNotificationReply(*reply).response, kFCUserNotificationCancelResponse);
    EXPECT_EQ(readUserNotificationReply(*reply).length, 28u);
    EXPECT_FALSE(second.take());
    ASSERT_EQ(HTUserNotificationCenter::activeAlerts().size(), 1u);
    EXPECT_EQ(HTUserNotificationCenter::activeAlerts().front()->alertSheet()->title(), "Second");

    // An update for a token whose alert has finished creates nothing.
    post(sender_, kFCUserNotificationCancelFlag, request("Second"));
    // The same token now finds the second alert, because the first has left the active list.
    ASSERT_TRUE(second.take());
    post(sender_, kFCUserNotificationUpdateFlag, request("Third"));
    EXPECT_TRUE(HTUserNotificationCenter::activeAlerts().empty());
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
}

// One row of the button table: what to send, the full list of titles expected in sheet order, the
// title to tap and the response code the client must then receive.
struct UserNotificationButtonCase {
    const char* name;
    std::uint32_t flags;
    FNValue request;
    Strings buttons;
    std::string tap;
    std::uint32_t response;
};

// Googletest finds this by argument-dependent lookup and prints the case's name in its messages.
// Without it a failing case would be shown as a dump of raw bytes.
void PrintTo(const UserNotificationButtonCase& test, std::ostream* out)
{
    *out << test.name;
}

class HTUserNotificationButtonsTest : public HTUserNotificationCenterTest,
                                      public testing::WithParamInterface<UserNotificationButtonCase> {};

// Each button answers its response code, once; a request without a default title gets "OK"
// unless it asks for no default button.
TEST_P(HTUserNotificationButtonsTest, TheTappedButtonAnswers)
{
    const auto& c = GetParam();
    auto pending = post(sender_, c.flags, c.request);
    auto alert = visible();
    ASSERT_TRUE(alert);
    EXPECT_EQ(buttons(alert->alertSheet()), c.buttons);
    HTTapAlertButtonTitled(alert->alertSheet(), c.tap);
    // The tap is handled on the run loop, so the reply can be taken only after this run.
    runUntilIdle();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    const auto seen = readUserNotificationReply(*reply);
    EXPECT_EQ(seen.response, c.response);
    EXPECT_EQ(seen.length, 28u);
    // The alert has left the screen and the active list, and no second answer follows the first.
    EXPECT_FALSE(pending.take());
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
    EXPECT_TRUE(HTUserNotificationCenter::activeAlerts().empty());
}

// The order on the sheet and the response codes differ. The sheet shows alternate, other, default,
// while the codes are 0 for default, 1 for alternate and 2 for other. So "Yes", last at index 2,
// answers 0, and "No", at index 0, answers 1.
const FNValue kThreeButtons = FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Three"},
                                                   {kFCUserNotificationDefaultButtonTitleKey, "Yes"},
                                                   {kFCUserNotificationAlternateButtonTitleKey, "No"},
                                                   {kFCUserNotificationOtherButtonTitleKey, "Later"}});

// The code goes with the button's role and not its position: in the last case "Close" is the sole
// button, at index 0, and still answers 1. The case names become part of the test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, HTUserNotificationButtonsTest,
    testing::Values(UserNotificationButtonCase{"Default", 0, kThreeButtons, {"No", "Later", "Yes"}, "Yes", 0},
                    UserNotificationButtonCase{"Alternate", 0, kThreeButtons, {"No", "Later", "Yes"}, "No", 1},
                    UserNotificationButtonCase{"Other", 0, kThreeButtons, {"No", "Later", "Yes"}, "Later", 2},
                    UserNotificationButtonCase{"PlainOK", 3, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Plain"}}), {"OK"},
                               "OK", 0},
                    UserNotificationButtonCase{"NoDefaultWithAlternate", kFCUserNotificationNoDefaultButtonFlag,
                               FNValue::dictionary({{kFCUserNotificationAlternateButtonTitleKey, "Close"}}), {"Close"},
                               "Close", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two fields, the second secure, typed into and answered with the default button: id 0 and both
// texts in an XML property list, the size 28 plus the payload rounded up to a word.
TEST_F(HTUserNotificationCenterTest, TextFieldsAnswerTheirTexts)
{
    // The argument counts fields from zero, so 1 makes the second field, "Password", the secure
    // one and leaves "Name" in plain text.
    auto pending = post(sender_, FCUserNotificationSecureTextField(1),
                        FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Sign In"},
                                             {kFCUserNotificationTextFieldTitlesKey, FNValue::array({"Name", "Password"})},
                                             {kFCUserNotificationDefaultButtonTitleKey, "Sign In"},
                                             {kFCUserNotificationAlternateButtonTitleKey, "Cancel"}}));
    auto alert = visible();
    ASSERT_TRUE(alert);
    const auto& fields = alert->alertSheet()->textFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_FALSE(fields[0]->isSecureTextEntry());
    EXPECT_TRUE(fields[1]->isSecureTextEntry());
    EXPECT_EQ(fields[0]->placeholder(), "Name");
    // Field 0 gets "a" and field 1 gets "b". Different texts let the payload check prove that the
    // values come back in field order.
    for (std::size_t index = 0; index < 2; ++index) {
        fields[index]->becomeFirstResponder();
        fields[index]->insertText(index ? "b" : "a");
    }
    // The secure field draws a bullet in place of the letter, yet the payload checked below
    // carries the real "b".
    EXPECT_EQ(fields[1]->displayedText(), "\u2022");
    HTTapAlertButtonTitled(alert->alertSheet(), "Sign In");
    runUntilIdle();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    const auto seen = readUserNotificationReply(*reply);
    EXPECT_EQ(seen.response, 0u);
    EXPECT_EQ(seen.payload, FNValue::dictionary({{kFCUserNotificationTextFieldValuesKey, FNValue::array({"a", "b"})}}));
    // The size word counts the padding too, so it equals the number of bytes received, and that
    // number is a multiple of four.
    EXPECT_EQ(seen.size, seen.length);
    EXPECT_EQ(seen.length % 4, 0u);
    EXPECT_GT(seen.length, 28u);
    FNData body(reply->bytes.begin() + 28, reply->bytes.end());
    while (!body.empty() && body.back() == 0)
        body.pop_back();
    // Adding 3 and clearing the two low bits rounds up to a multiple of four. A body of 201 bytes
    // gives 204 and a reply of 232 bytes, while one of 200 bytes stays 200 and gives 228.
    EXPECT_EQ(seen.length, 28 + ((body.size() + 3) & ~std::size_t(3)));
    EXPECT_EQ(std::string(body.begin(), body.begin() + 5), "<?xml");

    // One field answers its text as a string; a cancel carries no payload.
    auto single = post(sender_, 0,
                       FNValue::dictionary({{kFCUserNotificationTextFieldTitlesKey, "Code"},
                                            {kFCUserNotificationTextFieldValuesKey, "42"},
                                            {kFCUserNotificationAlternateButtonTitleKey, "Cancel"}}));
    // The titles came as a plain string instead of an array, which makes one field. Nothing is
    // typed here: the "42" from the request is already the field's value and is what the reply
    // returns.
    ASSERT_TRUE(visible());
    HTTapAlertButtonTitled(visible()->alertSheet(), "OK");
    runUntilIdle();
    auto singleReply = single.take();
    ASSERT_TRUE(singleReply);
    EXPECT_EQ(readUserNotificationReply(*singleReply).payload,
              FNValue::dictionary({{kFCUserNotificationTextFieldValuesKey, "42"}}));
    auto cancelled = post(sender_, 0, FNValue::dictionary({{kFCUserNotificationTextFieldTitlesKey, "Code"}}));
    ASSERT_TRUE(visible());
    // The alert is cancelled from the shell's side, without a button or a message from the client.
    // The client still hears 3, and the field's text is left out of the reply.
    visible()->cancel();
    runUntilIdle();
    auto cancelReply = cancelled.take();
    ASSERT_TRUE(cancelReply);
    EXPECT_EQ(readUserNotificationReply(*cancelReply).length, 28u);
    EXPECT_EQ(readUserNotificationReply(*cancelReply).response, 3u);
}

// A field's button shows its text in the body in place of the fields and retitles the default
// button; another button brings the fields back and the sheet stays, unanswered; the default
// button then opens the text's link and answers cancel.
TEST_F(HTUserNotificationCenterTest, AFieldButtonShowsItsText)
{
    GXContext context({22, 22}, PWScreen::mainScreen()->scale());
    context.fill({0.1, 0.4, 0.9, 1});
    context.fillRect(FNRect::make(9, 4, 4, 14), {1, 1, 1, 1});
    // The picture must be on disk before the request is posted, since the request carries only its
    // path and the field's button is expected as soon as the alert is up.
    ASSERT_TRUE(context.image()->writePNGToFile("/home/Library/Caches/field-info.png"));
    auto pending = post(
        sender_, 0,
        FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Redeem"},
                             {kFCUserNotificationAlertMessageKey, "Enter the code from your card."},
                             {kFCUserNotificationTextFieldTitlesKey, "Code"},
                             {kFCUserNotificationDefaultButtonTitleKey, "Redeem"},
                             {kFCUserNotificationAlternateButtonTitleKey, "Cancel"},
                             {HTUserNotificationTextFieldButtonImagePath, "/home/Library/Caches/field-info.png"},
                             {HTUserNotificationTextFieldButtonDisplayTitle, "The code is printed on the back of the card."},
                             {HTUserNotificationTextFieldButtonDisplayDefaultButtonTitle, "Show Map"},
                             {HTUserNotificationTextFieldButtonDisplayDefaultButtonURL, "maps://stores"}}));
    auto alert = visible();
    ASSERT_TRUE(alert);
    auto sheet = alert->alertSheet();
    ASSERT_EQ(sheet->textFields().size(), 1u);
    auto field = sheet->textFields()[0];
    ASSERT_TRUE(field->rightView());
    // Adds up the origins of the sheet and the field and the button's middle to get a screen
    // point. With the sheet at (20, 100), the field at (12, 60) and the button's middle at (230,
    // 15), the tap lands at (262, 175). The frames are read again on each call, so a sheet that
    // was laid out anew in between is still hit.
    const auto tapFieldButton = [&] {
        const FNRect button = field->rightView()->frame();
        PWTouchInjector().tapAtPoint({sheet->frame().origin.x + field->frame().origin.x + button.midX(),
                                      sheet->frame().origin.y + field->frame().origin.y + button.midY()});
        runUntilIdle();
    };
    // The sheet pops up over a moment.
    advance(1.0);
    // Picture and tap both need the sheet at rest, because the tap point is worked out from its
    // final frames.
    HTRenderScreenToTestImage("UserNotificationFieldButton", 1);
    tapFieldButton();
    EXPECT_EQ(sheet->message(), "The code is printed on the back of the card.");
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(buttons(sheet), (Strings{"Cancel", "Show Map"}));
    // Index 0 stands for the first field, here the sheet's only one, whose text has taken the
    // message's place.
    EXPECT_EQ(alert->currentTextFieldButtonDisplayIndex(), 0);
    HTRenderScreenToTestImage("UserNotificationFieldButtonText", 1);

    HTTapAlertButtonTitled(sheet, "Cancel");
    runUntilIdle();
    // While the text is showing, "Cancel" is just the way back: no reply is sent, the same alert
    // stays visible, and its message, field and default title return.
    EXPECT_FALSE(pending.take());
    EXPECT_EQ(visible(), alert);
    EXPECT_EQ(sheet->message(), "Enter the code from your card.");
    EXPECT_FALSE(field->isHidden());
    EXPECT_EQ(buttons(sheet), (Strings{"Cancel", "Redeem"}));
    EXPECT_FALSE(alert->currentTextFieldButtonDisplayIndex());

    tapFieldButton();
    HTTapAlertButtonTitled(sheet, "Show Map");
    // Opening the link brings an application forward, so the workspace transitions have to finish
    // before the current application is checked.
    runTransitions();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    // The default button was tapped, but in this state it answers 3 with no payload, not 0. The
    // client therefore never takes the opened link for a submitted code.
    EXPECT_EQ(readUserNotificationReply(*reply).response, 3u);
    EXPECT_EQ(readUserNotificationReply(*reply).length, 28u);
    auto current = HTWorkspaceCurrentApplication();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->bundleIdentifier(), kMaps);
}

// The time-out cancels an alert nobody answers, counted from its activation; 0 never does.
TEST_F(HTUserNotificationCenterTest, TheTimeoutCancels)
{
    auto timed = post(sender_, 0, FNValue::dictionary({{kFCUserNotificationTimeoutKey, 10}}));
    // The two steps bracket the limit of 10 seconds: at 9.5 there is no reply yet, and at 10.1 the
    // cancel has arrived.
    advance(9.5);
    EXPECT_FALSE(timed.take());
    advance(0.6);
    auto reply = timed.take();
    ASSERT_TRUE(reply);
    EXPECT_EQ(readUserNotificationReply(*reply).response, 3u);
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());

    auto untimed = post(sender_, 0, FNValue::dictionary({{kFCUserNotificationTimeoutKey, 0}}));
    // An hour passes without an answer, which shows that 0 means no limit and not an immediate
    // time-out.
    advance(3600);
    EXPECT_FALSE(untimed.take());
    EXPECT_TRUE(visible());
}

// Texts: an array message without a delimiter joins with spaces, with one with it; no titles and
// no default button give no buttons at all.
TEST_F(HTUserNotificationCenterTest, MessagesAndButtonlessAlerts)
{
    // The pending value is not kept, so the client's port is gone right after the post. An alert
    // with flags 0 and a button outlives that, which is why it can still be inspected and
    // cancelled below.
    post(sender_, 0,
         FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Joined"},
                              {kFCUserNotificationAlertMessageKey, FNValue::array({"one", "two", "three"})}}));
    ASSERT_TRUE(visible());
    EXPECT_EQ(visible()->alertSheet()->message(), "one two three");
    // Each alert is cleared before the next request, so that visible finds the new alert and not
    // an older one.
    visible()->cancel();
    runUntilIdle();
    post(sender_, 0,
         FNValue::dictionary({{kFCUserNotificationAlertMessageKey, FNValue::array({"one", "two"})},
                              {HTUserNotificationAlertMessageDelimiterKey, " / "}}));
    ASSERT_TRUE(visible());
    EXPECT_EQ(visible()->alertSheet()->message(), "one / two");
    visible()->cancel();
    runUntilIdle();
    post(sender_, kFCUserNotificationNoDefaultButtonFlag,
         FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Working"}}));
    // This client is gone too, and a buttonless alert does not survive its client once the shell
    // runs again. The alert must be looked at before any further run.
    ASSERT_TRUE(visible());
    EXPECT_EQ(visible()->alertSheet()->numberOfButtons(), 0);
}

// Texts of megabytes (a request's keys into its localization table; once 10 s of the main thread
// to lay out) are cut where they arrive to what a sheet shows: on a whole character, ending in an
// ellipsis, their start kept; a message in pieces is cut once joined. The sheet shows as any other.
TEST_F(HTUserNotificationCenterTest, HugeTextsAreCutToWhatASheetShows)
{
    // The repeated word takes 6 bytes in UTF-8, as its accented letter needs two. The loop stops
    // at 233334 words, or 1400004 bytes, which fits the "1400" looked for in the log. The two-byte
    // letter also means that a cut by bytes can fall inside a character.
    std::string huge;
    while (huge.size() < 1400000)
        huge += "Caf\u00e9 ";
    // The long text sits in the sender's localization table, and the request carries just the key
    // "HUGE". A small message can thus turn into megabytes after it has arrived.
    writePlist("/Library/Notifier.bundle/en.lproj/Localizable.strings", FNValue::dictionary({{"HUGE", huge}}));
    const std::string ellipsis = "\u2026";
    // Accepts a text that is at most the limit and less than 8 bytes short of it. The ellipsis
    // takes 3 bytes, and stepping back from a split two-byte letter takes one more. The suffix is
    // asserted before its length is subtracted, but a failed assertion leaves only this lambda, so
    // the test itself goes on.
    const auto expectCut = [&](const std::string& shown, const std::string& from, std::size_t limit = kHTAlertItemMaximumTextLength) {
        EXPECT_LE(shown.size(), limit);
        EXPECT_GT(shown.size(), limit - 8);
        ASSERT_TRUE(shown.ends_with(ellipsis));
        EXPECT_EQ(shown.substr(0, shown.size() - ellipsis.size()), from.substr(0, shown.size() - ellipsis.size()));
    };
    FNLogCapture log;
    post(sender_, 0,
         FNValue::dictionary({{kFCUserNotificationLocalizationPathKey, "/Library/Notifier.bundle"},
                              {kFCUserNotificationAlertHeaderKey, "HUGE"},
                              {kFCUserNotificationAlertMessageKey, "HUGE"},
                              {kFCUserNotificationDefaultButtonTitleKey, "HUGE"}}));
    ASSERT_TRUE(visible());
    auto sheet = visible()->alertSheet();
    // The title and the button are held to the title limit, while the message has a limit of its
    // own.
    expectCut(sheet->title(), huge, kHTAlertItemMaximumTitleLength);
    expectCut(sheet->message(), huge);
    ASSERT_EQ(buttons(sheet).size(), 1u);
    expectCut(buttons(sheet)[0], huge, kHTAlertItemMaximumTitleLength);
    EXPECT_TRUE(log.contains("An alert text of 1400"));
    HTWaitUntilTouchable(sheet);
    ASSERT_TRUE(HTRenderScreenToTestImage("user-notification-huge-text", 2));
    visible()->cancel();
    runUntilIdle();

    // Pieces that fit one message but not one sheet.
    const std::string piece = huge.substr(0, 996); // whole words of whole characters
    post(sender_, 0, FNValue::dictionary({{kFCUserNotificationAlertMessageKey, FNValue(FNValue::Array(40, FNValue(piece)))}}));
    ASSERT_TRUE(visible());
    // Forty pieces are sent, but two are enough to compare with, as the sheet shows only the
    // start. They make 996 + 1 + 996 = 1993 bytes, so this check works only while the text kept
    // before the ellipsis is no longer than that. A higher message limit would need more pieces
    // here.
    expectCut(visible()->alertSheet()->message(), piece + " " + piece);
}

// A system sound plays as the alert shows and stops when it is answered; a request without one
// has no sound.
TEST_F(HTUserNotificationCenterTest, TheSoundPlaysWhileTheAlertShows)
{
    auto sounds = HTSoundController::sharedInstance();
    auto pending = post(sender_, 0,
                        FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Ring"},
                                             {HTUserNotificationSystemSoundIDKey, 1007},
                                             {HTUserNotificationSystemSoundBehaviorKey, 2}}));
    auto alert = visible();
    ASSERT_TRUE(alert);
    auto sound = alert->sound();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->systemSoundID(), 1007u);
    // The behaviour is kept as a generic value, so it is compared with one made from an integer of
    // explicit width.
    EXPECT_EQ(sound->soundBehavior(), FNValue(std::int64_t(2)));
    EXPECT_TRUE(sounds->isPlaying(sound));
    HTTapAlertButtonTitled(alert->alertSheet(), "OK");
    runUntilIdle();
    // Answering the alert is what ends the sound; no time is advanced in between.
    EXPECT_FALSE(sounds->isPlaying(sound));
    ASSERT_TRUE(pending.take());

    post(sender_, 0, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Quiet"}}));
    ASSERT_TRUE(visible());
    EXPECT_EQ(visible()->sound(), nullptr);
}

// A recorded sound plays as a media item with the request's attributes (an unknown item attribute
// is logged and skipped), repeats for the whole seconds asked and no longer, while the alert stays;
// a file that is not there gives no sound and a log line.
TEST_F(HTUserNotificationCenterTest, ARecordedSoundRepeatsForItsDuration)
{
    const std::string file = "/home/Library/Caches/chime.caf";
    // The file only has to exist for the media item to be made: its content is 64 equal bytes and
    // no recording.
    ASSERT_TRUE(FNDataWriteToFile(FNData(64, 1), file));
    auto sounds = HTSoundController::sharedInstance();
    post(sender_, 0,
         FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Timer"},
                              {kFCUserNotificationSoundPathKey, file},
                              {HTUserNotificationSoundRepeatDurationKey, 30.9},
                              {HTUserNotificationSoundAQItemAttributesDictionaryKey,
                               FNValue::dictionary({{"AQItem_Volume", 0.5}, {"Loudness", 11}})},
                              {HTUserNotificationSoundAQControllerAttributesDictionaryKey,
                               FNValue::dictionary({{AQController_AudioCategoryAttribute, "Alarm"}})}}));
    auto alert = visible();
    ASSERT_TRUE(alert);
    auto sound = alert->sound();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->soundType(), 2);
    ASSERT_TRUE(sound->avItem());
    EXPECT_EQ(sound->avItem()->path(), file);
    EXPECT_EQ(sound->avItem()->attributeForKey("AQItem_Volume"), FNValue(0.5));
    // The unknown attribute does not spoil the rest: the volume next to it was still set on the
    // item.
    EXPECT_TRUE(log_.contains("Unable to set attribute key 'Loudness' to '11' on AQItem: unknown attribute"));
    EXPECT_TRUE(sound->isRepeating());
    // The requested 30.9 seconds are cut down to 30, not rounded up to 31.
    EXPECT_EQ(sound->maxDuration(), 30);
    EXPECT_EQ(sound->controllerAttributes()[AQController_AudioCategoryAttribute], FNValue("Alarm"));
    EXPECT_TRUE(sounds->isPlaying(sound));
    advance(29.5);
    EXPECT_TRUE(sounds->isPlaying(sound));
    // This reaches 30.5 seconds, past the whole 30 but short of the 30.9 asked for, so silence
    // here proves that the fraction was dropped.
    advance(1);
    EXPECT_FALSE(sounds->isPlaying(sound));
    // The end of the sound does not end the alert, which still waits for an answer.
    EXPECT_EQ(visible(), alert);
    alert->cancel();
    runUntilIdle();

    post(sender_, 0,
         FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Lost"},
                              {kFCUserNotificationSoundPathKey, "/home/Library/Caches/none.caf"}}));
    ASSERT_TRUE(visible());
    // The missing file costs the alert its sound but not its showing.
    EXPECT_EQ(visible()->sound(), nullptr);
    EXPECT_TRUE(log_.contains("Error creating AQItem: no file at /home/Library/Caches/none.caf"));
}

// A request together with whether its alert is expected to go once the client is gone.
struct UserNotificationDeathCase {
    const char* name;
    std::uint32_t flags;
    FNValue request;
    bool cancelled;
};

void PrintTo(const UserNotificationDeathCase& test, std::ostream* out)
{
    *out << test.name;
}

class HTUserNotificationDeathTest : public HTUserNotificationCenterTest, public testing::WithParamInterface<UserNotificationDeathCase> {};

// When the client's reply port dies, a plain-level alert, or one without any button, goes; other
// alerts stay up for the user.
TEST_P(HTUserNotificationDeathTest, TheClientGoes)
{
    const auto& c = GetParam();
    {
        // The inner block is the point of the test: the pending value dies at its closing brace
        // and takes the client's reply port with it. The alert is asserted first, so that a later
        // absence means it was removed and not that it never came up.
        auto pending = post(sender_, c.flags, c.request);
        ASSERT_TRUE(visible());
    }
    // The shell learns of the dead port only while it runs, so without this line no alert would
    // have gone yet.
    runUntilIdle();
    EXPECT_EQ(visible() == nullptr, c.cancelled);
    EXPECT_EQ(HTUserNotificationCenter::activeAlerts().empty(), c.cancelled);
}

// The first case has the default "OK" button and goes because of its level alone. The second goes
// because it has no button at all. The third has a button and flags 0, so it stays both visible
// and in the active list.
INSTANTIATE_TEST_SUITE_P(
    Deaths, HTUserNotificationDeathTest,
    testing::Values(UserNotificationDeathCase{"PlainLevel", 3, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Plain"}}), true},
                    UserNotificationDeathCase{"Buttonless", kFCUserNotificationNoDefaultButtonFlag,
                              FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Busy"}}), true},
                    UserNotificationDeathCase{"OtherLevel", 0, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Stays"}}), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes come from a function, so they are built when the test runs and not when it is
// registered. The last field is the reason expected in the log.
struct UserNotificationMalformedCase {
    const char* name;
    std::function<FNData()> bytes;
    const char* why;
};

void PrintTo(const UserNotificationMalformedCase& test, std::ostream* out)
{
    *out << test.name;
}

class HTUserNotificationMalformedTest : public HTUserNotificationCenterTest,
                                        public testing::WithParamInterface<UserNotificationMalformedCase> {};

// Short, oversized or non-dictionary messages from an entitled sender are dropped unanswered
// with a log line, and the shell keeps serving.
TEST_P(HTUserNotificationMalformedTest, IsDroppedUnanswered)
{
    const auto& c = GetParam();
    auto pending = postBytes(sender_, c.bytes());
    EXPECT_FALSE(pending.take());
    // On failure the last log line is printed, which shows what the shell said instead.
    EXPECT_TRUE(log_.contains("Dropping a FCUserNotification request")) << log_.lines().back();
    EXPECT_TRUE(log_.contains(c.why));
    EXPECT_TRUE(HTUserNotificationCenter::activeAlerts().empty());
    // A well-formed request from the same sender must still bring up an alert, so a dropped
    // message leaves the service working for that client.
    auto good = post(sender_, 0, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Still here"}}));
    EXPECT_TRUE(visible());
}

// The cases fail at successive stages: too few bytes for a header, a payload that does not parse,
// and payloads that parse but hold an array or a string where a dictionary is required.
INSTANTIATE_TEST_SUITE_P(
    Malformed, HTUserNotificationMalformedTest,
    testing::Values(
        UserNotificationMalformedCase{"HeaderOnly24",
                      [] {
                          FNData bytes = HTUserNotificationRequestBytes(0, FNValue::dictionary());
                          bytes.resize(24);
                          return bytes;
                      },
                      "shorter than its header"},
        UserNotificationMalformedCase{"NotAPropertyList",
                      [] {
                          // The payload of a valid message is cut off at byte 28 and ten
                          // characters take its place, making 38 bytes. The header is whole, so
                          // the refusal comes from the payload.
                          FNData bytes = HTUserNotificationRequestBytes(0, FNValue::dictionary());
                          bytes.resize(28);
                          for (char byte : std::string("not a list"))
                              bytes.push_back(std::uint8_t(byte));
                          return bytes;
                      },
                      "not a property list"},
        UserNotificationMalformedCase{"AnArray", [] { return HTUserNotificationRequestBytes(0, FNValue::array({"a"})); },
                      "not a dictionary"},
        UserNotificationMalformedCase{"AString", [] { return HTUserNotificationRequestBytes(0, FNValue("a"), FNPropertyListFormat::XML); },
                      "not a dictionary"}),
    [](const auto& info) { return std::string(info.param.name); });

// A size word that claims more than was received is refused before any payload is read.
TEST(HTUserNotificationRequestTest, ReadsOnlyWhatWasReceived)
{
    FNData bytes = HTUserNotificationRequestBytes(0x10, FNValue::dictionary({{kFCUserNotificationTokenKey, 3}}));
    auto request = HTUserNotificationRequestFromMessage(bytes);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->flags, 0x10u);
    EXPECT_EQ(request->message[kFCUserNotificationTokenKey].integerValue(), 3);
    std::string why;
    // The word at offset 4 is the message's size. Here it claims 4 bytes more than the buffer
    // holds, which must be refused before anything past the end is read.
    MPWriteWord(bytes, 4, std::uint32_t(bytes.size() + 4));
    EXPECT_FALSE(HTUserNotificationRequestFromMessage(bytes, &why));
    EXPECT_EQ(why, "its size does not match the bytes received");
    // A size of 20 errs the other way: it is smaller than both the buffer and the 28-byte header.
    MPWriteWord(bytes, 4, 20);
    EXPECT_FALSE(HTUserNotificationRequestFromMessage(bytes, &why));
    // One byte short of a header. The size word is still wrong as well, yet the reason given is
    // the length, so the length is checked first.
    EXPECT_FALSE(HTUserNotificationRequestFromMessage(std::span<const std::uint8_t>(bytes).first(27), &why));
    EXPECT_EQ(why, "shorter than its header");
}

// Every committed fuzz input reads as a dictionary request or as nothing with a reason.
TEST(HTUserNotificationRequestTest, CommittedFuzzInputs)
{
    const std::filesystem::path corpus =
        std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_user_notification_request";
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ifstream::binary);
        const FNData bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // Declared inside the loop, so the reason given for one input cannot pass for the reason
        // of the next.
        std::string why;
        auto request = HTUserNotificationRequestFromMessage(bytes, &why);
        EXPECT_TRUE(request ? request->message.isDictionary() : !why.empty()) << entry.path();
        read += request.has_value();
    }
    // At least one input must be accepted. Otherwise an empty directory, or a reader that refuses
    // everything with a reason, would pass.
    EXPECT_GE(read, 1u);
}

// A peer's sign-in request is drawn over the home screen; a finger types and answers it, and the
// answer reaches the peer.
TEST_F(HTUserNotificationCenterTest, APeersRequestIsDrawnAndAnswered)
{
    auto pending = post(sender_, FCUserNotificationSecureTextField(1),
                        FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Join \"Harbour\""},
                                             {kFCUserNotificationAlertMessageKey, "Enter the network's name and password."},
                                             {kFCUserNotificationTextFieldTitlesKey, FNValue::array({"Name", "Password"})},
                                             {kFCUserNotificationDefaultButtonTitleKey, "Join"},
                                             {kFCUserNotificationAlternateButtonTitleKey, "Cancel"}}));
    auto alert = visible();
    ASSERT_TRUE(alert);
    const auto& fields = alert->alertSheet()->textFields();
    ASSERT_EQ(fields.size(), 2u);
    // A screen point 20 to the right and 10 down from the first field's corner. With the sheet at
    // (20, 100) and the field at (12, 60) it is (52, 170).
    const FNPoint field{alert->alertSheet()->frame().origin.x + fields[0]->frame().origin.x + 20,
                        alert->alertSheet()->frame().origin.y + fields[0]->frame().origin.y + 10};
    // The sheet is not ready for a finger the moment it is posted, so a tap sent without this wait
    // could miss the field.
    HTWaitUntilTouchableAtPoint(alert->alertSheet(), field);
    PWTouchInjector().tapAtPoint(field);
    runUntilIdle();
    // Editing has to start from the tap itself; the second field is focused by a direct call
    // further down.
    ASSERT_TRUE(fields[0]->isEditing());
    fields[0]->insertText("Harbour");
    fields[1]->becomeFirstResponder();
    fields[1]->insertText("s3cret");
    // The sheet draws what was typed when it is shown again, as the queue re-presents it.
    alert->updateWithMessageRequestFlags(
        FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Join \"Harbour\""},
                             {kFCUserNotificationAlertMessageKey, "Enter the network's name and password."},
                             {kFCUserNotificationTextFieldTitlesKey, FNValue::array({"Name", "Password"})},
                             {kFCUserNotificationTextFieldValuesKey, FNValue::array({"Harbour", "s3cret"})},
                             {kFCUserNotificationDefaultButtonTitleKey, "Join"},
                             {kFCUserNotificationAlternateButtonTitleKey, "Cancel"}}),
        FCUserNotificationSecureTextField(1));
    runUntilIdle();
    // Updating keeps the same alert on screen, so the button tapped below still answers the first
    // request.
    ASSERT_EQ(visible(), alert);
    auto picture = HTRenderScreenToTestImage("UserNotificationTwoFields", 1);
    ASSERT_TRUE(picture);
    HTTapAlertButtonTitled(alert->alertSheet(), "Join");
    runUntilIdle();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    EXPECT_EQ(readUserNotificationReply(*reply).payload,
              FNValue::dictionary({{kFCUserNotificationTextFieldValuesKey, FNValue::array({"Harbour", "s3cret"})}}));
}

// A finger down on a sign-in request's field as another peer's request comes over it lifts onto
// a sheet no longer shown: nothing edits there and no keyboard comes up, and the request on top
// takes a tap on its own field.
TEST_F(HTUserNotificationCenterTest, AFieldUnderANewerRequestStartsNoEditing)
{
    const auto request = [](const std::string& header) {
        return FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, header},
                                    {kFCUserNotificationTextFieldTitlesKey, FNValue::array({"Name", "Password"})},
                                    {kFCUserNotificationDefaultButtonTitleKey, "Join"}});
    };
    auto first = post(sender_, FCUserNotificationSecureTextField(1), request("Join \"Harbour\""));
    auto under = visible();
    ASSERT_TRUE(under);
    const auto fieldPoint = [](const std::shared_ptr<HTUserNotificationAlert>& alert) {
        const auto& field = alert->alertSheet()->textFields().front();
        return FNPoint{alert->alertSheet()->frame().origin.x + field->frame().origin.x + 20,
                       alert->alertSheet()->frame().origin.y + field->frame().origin.y + 10};
    };
    // The first sheet must take touches before the finger goes down, or the touch would not begin
    // on its field and the test would show nothing.
    HTWaitUntilTouchableAtPoint(under->alertSheet(), fieldPoint(under));
    PWTouchInjector finger;
    // The returned number identifies this touch, so the same finger can be lifted later, after the
    // second request has come in.
    const int down = finger.touchDownAtPoint(fieldPoint(under));
    // Posting runs the shell until idle, so the newer alert is already up while the finger still
    // rests on the older field. The sender is a different daemon, and its pending value is held so
    // that its client stays alive.
    auto second = post(peer("com.varnel.test.other-notifier"), FCUserNotificationSecureTextField(1), request("Join \"Quay\""));
    auto over = visible();
    ASSERT_TRUE(over);
    ASSERT_NE(over, under);
    // A precondition for what follows: if the older sheet were still showing, starting to edit on
    // the lift would be right.
    ASSERT_FALSE(HTViewShows(under->alertSheet())) << "the newer request is shown over the first";
    finger.liftTouch(down);
    runUntilIdle();
    EXPECT_EQ(PWTextField::_editingTextField(), nullptr);
    EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "no keyboard up for a sheet no one sees";

    // The newer sheet needs its own wait, and the point is computed again from its own frames.
    HTWaitUntilTouchableAtPoint(over->alertSheet(), fieldPoint(over));
    finger.tapAtPoint(fieldPoint(over));
    runUntilIdle();
    // The first field of the upper sheet is editing, not its twin in the sheet below, so the held
    // touch has not kept later taps from working.
    EXPECT_EQ(PWTextField::_editingTextField(), over->alertSheet()->textFields().front());
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
}

// A default response that opens an application waits, on a passcode-locked device, for the unlock:
// the alert (modal, so a sheet rather than a row of the list) shows on the lock screen with its button, a tap asks for the unlock and sends no reply,
// and once the passcode is in and the lock screen's unlock acts on the alert the application opens
// and the reply is 0.
class HTUserNotificationPasscodeTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // The lock state must be on disk before the boot for the device to come up locked with a
        // passcode, which the test asserts before it goes on.
        writePlist("/home/Library/Security/DeviceLock.plist",
                   HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
    }
};

TEST_F(HTUserNotificationPasscodeTest, ALaunchTargetWaitsForTheUnlock)
{
    auto deviceLock = HTDeviceLockController::sharedController();
    ASSERT_TRUE(deviceLock->isPasscodeLocked());
    auto sender = HTStartEntitledDaemon("com.varnel.test.notifier", {HTUserNotificationEntitlement})->auditToken();
    // This fixture does not derive from the one above, so the message is sent by hand and the loop
    // is run after it. The request asks for the action button on the lock screen, since the tap
    // below needs a button there.
    auto pending = MPClient(sender).send(
        kFCUserNotificationPortName,
        MPMessage{HTUserNotificationRequestBytes(0, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Open Notes?"},
                                                                       {kFCUserNotificationDefaultButtonTitleKey, "Open"},
                                                                       {kFCUserNotificationAlertTopMostKey, true},
                                                                       {HTUserNotificationDisplayActionButtonOnLockScreen, true},
                                                                       {HTUserNotificationForcesModalAlertAppearance, true},
                                                                       {HTUserNotificationDefaultResponseLaunchBundleID,
                                                                        kNotes}})),
                  {},
                  {},
                  nullptr,
                  nullptr});
    runUntilIdle();
    ASSERT_EQ(HTUserNotificationCenter::activeAlerts().size(), 1u);
    auto alert = HTUserNotificationCenter::activeAlerts().front();
    ASSERT_TRUE(alert->alertSheet());
    HTTapAlertButtonTitled(alert->alertSheet(), "Open");
    runTransitions();
    // The tap has been taken, but only the wait has begun: no reply, and no application in front.
    // A reply here would tell the client that the application opened when it had not.
    EXPECT_FALSE(pending.take());
    EXPECT_TRUE(alert->isWaitingForPasscode());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    // Unlocking goes in two steps. The passcode opens the device lock, and the lock screen's own
    // unlock, which comes next, sets off the alert's waiting action.
    ASSERT_TRUE(deviceLock->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    // The unlock runs the unlock action of the alert shown over the lock screen.
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    // Offset 20 holds the response word. It is 0, the default button's code, and it arrives only
    // now that the application has opened.
    EXPECT_EQ(MPReadWord(reply->bytes, 20), 0u);
    ASSERT_TRUE(HTWorkspaceCurrentApplication());
    EXPECT_EQ(HTWorkspaceCurrentApplication()->bundleIdentifier(), kNotes);
}

} // namespace
