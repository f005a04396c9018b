#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "foundation/FCNotifyCenter.h"
#include "telephony/HTSMSClass0Alert.h"
#include "telephony/HTSMSClass0AlertView.h"
#include "telephony/TYSIMSupport.h"
#include "tones/TOToneManager.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The demo phone booted, with the carrier's from-line setting, and a finger on its screen.
class HTSMSClass0ShellTest : public HTShellTestCase {
protected:
    void bootShowingSender(bool show)
    {
        writePlist("/home/Library/Preferences/com.varnel.carrier.plist", FNValue::dictionary({{"ShowClass0SMSFromField", show}}));
        boot();
        runTransitions();
        advance(0.25);
        runUntilIdle();
    }
    static std::shared_ptr<TYSimulatedRadio> radio() { return TYSimulatedRadio::sharedInstance(); }
    static std::shared_ptr<HTSMSClass0Alert> activeAlert() { return std::dynamic_pointer_cast<HTSMSClass0Alert>(HTWorkspaceActiveAlert()); }
    static std::shared_ptr<HTSMSClass0AlertView> view()
    {
        auto alert = activeAlert();
        return alert ? std::dynamic_pointer_cast<HTSMSClass0AlertView>(alert->display()) : nullptr;
    }
    void tap(const std::shared_ptr<PWView>& target)
    {
        ASSERT_TRUE(target);
        const FNRect frame = target->convertRectToView(target->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        runUntilIdle();
    }
    static void setInCallAlertState(std::uint64_t state)
    {
        auto center = FCNotifyCenter::sharedInstance();
        center->setStateForName(HTInCallAlertStateChangeNotification, state);
        center->post(HTInCallAlertStateChangeNotification);
    }
};

// A class-0 text comes with the message tone and its alert: title, text, "Dismiss"; the finger's
// "Dismiss" takes it away and stops the tone.
TEST_F(HTSMSClass0ShellTest, TextShowsItsAlertAndIsDismissed)
{
    bootShowingSender(false);
    radio()->reportClass0Message("Your data plan ends today.", std::string("+44 7700 900123"));
    runTransitions();
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->messageString(), "Your data plan ends today.") << "the sender shows only when the carrier asks";
    EXPECT_EQ(view()->messageTitleLabel()->text(), "Flash Message");
    auto tone = HTSMSClass0Alert::currentTone();
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->type(), 2);
    EXPECT_TRUE(tone->isPlaying());
    HTRenderScreenToTestImage("class0-alert", 1);

    tap(view()->dismissButton());
    runTransitions();
    EXPECT_FALSE(activeAlert());
    EXPECT_FALSE(tone->isPlaying());
    EXPECT_FALSE(HTSMSClass0Alert::currentTone());
}

// While the in-call alert state is set texts wait; both come at the flush that finds it clear, in
// order, each with its own tone; a text held while the state never clears comes after 300 s.
TEST_F(HTSMSClass0ShellTest, HeldDuringACallUntilTheStateClears)
{
    bootShowingSender(true);
    setInCallAlertState(1);
    runUntilIdle();
    radio()->reportClass0Message("First", std::string("100"));
    radio()->reportClass0Message("Second", std::nullopt);
    runTransitions();
    EXPECT_FALSE(activeAlert());
    EXPECT_FALSE(HTSMSClass0Alert::currentTone());
    EXPECT_EQ(HTSMSClass0Alert::pendingPresentationCount(), 2u);

    setInCallAlertState(0);
    runTransitions();
    EXPECT_EQ(HTSMSClass0Alert::pendingPresentationCount(), 0u);
    ASSERT_TRUE(activeAlert());
    EXPECT_EQ(activeAlert()->text(), "Second") << "the later text stacks over the first";
    EXPECT_EQ(HTWorkspaceAlertCount(), 2u);
    tap(view()->dismissButton());
    runTransitions();
    ASSERT_TRUE(activeAlert());
    EXPECT_EQ(activeAlert()->text(), "From: 100\nFirst");

    tap(view()->dismissButton());
    runTransitions();
    setInCallAlertState(1);
    runUntilIdle();
    radio()->reportClass0Message("Third", std::nullopt);
    runTransitions();
    advance(299);
    runTransitions();
    EXPECT_FALSE(activeAlert());
    advance(1);
    runTransitions();
    ASSERT_TRUE(activeAlert());
    EXPECT_EQ(activeAlert()->text(), "Third");
}

// The learn-more button opens the page about flash messages over the alert; "Done" closes it and
// the alert stays. A text too long for the screen keeps the card inside it.
TEST_F(HTSMSClass0ShellTest, LearnMorePageAndLongTexts)
{
    bootShowingSender(false);
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "word ";
    radio()->reportClass0Message(longText, std::nullopt);
    runTransitions();
    ASSERT_TRUE(view());
    view()->layoutIfNeeded();
    const FNRect card = view()->contentContainerView()->frame();
    EXPECT_GE(card.origin.y, 0);
    EXPECT_LE(card.origin.y + card.size.height, view()->bounds().size.height);
    EXPECT_LT(view()->messageTextLabel()->frame().size.height, view()->bounds().size.height);
    HTRenderScreenToTestImage("class0-alert-long", 1);

    tap(view()->learnMoreButton());
    advance(0.5);
    runTransitions();
    auto about = std::dynamic_pointer_cast<HTSMSClass0AboutViewController>(activeAlert()->presentedViewController());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->navigationBar()->topItem()->title(), "Flash Messages");
    // The bar over the white page has dark marks; back on the dark card, light ones again (the
    // carrier's text at the bar's leading end tells).
    const FNRect bar{{0, 0}, {80, 20}};
    auto page = HTRenderScreenToTestImage("class0-about", 1);
    ASSERT_TRUE(page);
    EXPECT_LT(HTDarkestLightnessInRect(*page, bar), 0.3);
    tap(about->navigationBar()->rightButton());
    runTransitions();
    EXPECT_FALSE(activeAlert()->presentedViewController());
    EXPECT_TRUE(activeAlert());
    auto back = HTRenderScreenToTestImage("class0-after-about", 1);
    ASSERT_TRUE(back);
    EXPECT_GT(HTLightestLightnessInRect(*back, bar), 0.8);
}

} // namespace
