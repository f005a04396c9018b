#include "controlcenter/HTControlCenterGrabberView.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "gestures/HTChevronView.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class HTControlCenterGrabberViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        grabber_ = HTControlCenterGrabberView::make(FNRect::make(0, 0, 375, 26));
        grabber_->layoutBelowIfNeeded();
        defaultChevronAlpha_ = grabber_->chevronView()->alpha();
    }
    void present(const std::string& text, const std::string& reason)
    {
        grabber_->presentStatusUpdate(HTControlCenterStatusUpdate::statusUpdateWithStringReason(text, reason));
    }
    // Where the sequence stands at a time from now: state, the reason on screen, the text shown.
    void at(double time)
    {
        advance(time - elapsed_);
        runUntilIdle();
        elapsed_ = time;
    }
    std::optional<std::string> shownText() const
    {
        for (const auto& label : {grabber_->statusLabel(), grabber_->statusLabel2()})
            if (label->alpha() > 0)
                return label->text();
        return std::nullopt;
    }
    std::string activeReason() const
    {
        return grabber_->activeStatus() ? grabber_->activeStatus()->reason().value_or("") : "";
    }

    std::shared_ptr<HTControlCenterGrabberView> grabber_;
    double defaultChevronAlpha_ = 0;
    double elapsed_ = 0;
};

} // namespace

// The first text fades in over 1.0 s while the chevron fades out over 0.3 s; it holds 1.0 s more;
// then the text fades out over 0.7 s and the chevron comes back over 0.3 s.
TEST_F(HTControlCenterGrabberViewTest, FirstTextAndChevronComeAndGoOnTime)
{
    present("Wi-Fi: On", "wifi");
    EXPECT_EQ(grabber_->statusState(), 1);
    EXPECT_EQ(shownText(), "Wi-Fi: On");
    EXPECT_DOUBLE_EQ(grabber_->chevronView()->alpha(), 0);
    at(0.15);
    const double fading = grabber_->chevronView()->presentationAlpha();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, defaultChevronAlpha_);
    at(0.31);
    EXPECT_NEAR(grabber_->chevronView()->presentationAlpha(), 0, 1e-6);

    // The chevron stays out until the text has faded (0.7 s), then comes back over 0.3 s.
    struct Step {
        double time;
        int state;
        double chevronFrom;
        double chevronTo;
    };
    const double back = defaultChevronAlpha_;
    for (const Step& step : {Step{0.99, 1, 0, 0}, Step{1.01, 2, 0, 0}, Step{1.99, 2, 0, 0}, Step{2.01, 1, 0, 0},
                             Step{2.69, 1, 0, 0}, Step{2.85, 3, 0.01, back - 0.01}, Step{2.99, 3, 0.01, back},
                             Step{3.01, 0, back, back}}) {
        at(step.time);
        EXPECT_EQ(grabber_->statusState(), step.state) << step.time;
        const double chevron = grabber_->chevronView()->presentationAlpha();
        EXPECT_GE(chevron, step.chevronFrom - 1e-6) << step.time;
        EXPECT_LE(chevron, step.chevronTo + 1e-6) << step.time;
    }
    EXPECT_DOUBLE_EQ(grabber_->chevronView()->alpha(), defaultChevronAlpha_);
    EXPECT_FALSE(shownText());
    EXPECT_FALSE(grabber_->statusLabel()->text());
}

// Another reason waits until 1.0 s after the text on screen has faded in; the same reason replaces
// it at once with a cross-fade whose timing restarts (0.7 s, then 1.0 s).
TEST_F(HTControlCenterGrabberViewTest, OtherReasonsWaitTheSameReasonReplaces)
{
    present("Wi-Fi: On", "wifi");
    at(0.5);
    present("Bluetooth: On", "bluetooth");
    EXPECT_EQ(grabber_->statusReasonQueue(), std::vector<std::string>{"bluetooth"});
    at(1.99);
    EXPECT_EQ(activeReason(), "wifi");
    at(2.01);
    EXPECT_EQ(activeReason(), "bluetooth");
    EXPECT_EQ(grabber_->statusState(), 1);
    EXPECT_TRUE(grabber_->statusReasonQueue().empty());

    at(3.5);
    present("Bluetooth: Off", "bluetooth");
    EXPECT_EQ(activeReason(), "bluetooth");
    const double replaced = elapsed_;
    auto incoming = grabber_->statusLabel()->text() == "Bluetooth: Off" ? grabber_->statusLabel() : grabber_->statusLabel2();
    auto outgoing = incoming == grabber_->statusLabel() ? grabber_->statusLabel2() : grabber_->statusLabel();
    ASSERT_EQ(incoming->text(), "Bluetooth: Off");
    const double shown = outgoing->presentationAlpha();
    ASSERT_GT(shown, 0);
    at(replaced + 0.2);
    // The outgoing text is partly out, the incoming one not begun.
    EXPECT_GT(outgoing->presentationAlpha(), 0);
    EXPECT_LT(outgoing->presentationAlpha(), shown);
    EXPECT_NEAR(incoming->presentationAlpha(), 0, 1e-6);
    at(replaced + 0.3);
    EXPECT_EQ(grabber_->statusState(), 1);
    at(replaced + 0.5);
    EXPECT_NEAR(outgoing->presentationAlpha(), 0, 1e-6);
    EXPECT_GT(incoming->presentationAlpha(), 0);
    EXPECT_LT(incoming->presentationAlpha(), shown);
    at(replaced + 0.69);
    EXPECT_EQ(grabber_->statusState(), 1);
    at(replaced + 0.71);
    EXPECT_EQ(grabber_->statusState(), 2);
    EXPECT_EQ(shownText(), "Bluetooth: Off");
}

// Two updates of one reason waiting behind another text cancel each other: neither is shown and
// the queue is empty; an update with two strings shows both in turn under its reason.
TEST_F(HTControlCenterGrabberViewTest, WaitingTwinsCancelAndStringsFollowEachOther)
{
    auto twoTexts = HTControlCenterStatusUpdate::statusUpdateWithStringReason("Do Not Disturb: On", "dnd");
    twoTexts->addStatusString("Until tomorrow");
    grabber_->presentStatusUpdate(twoTexts);
    present("Airplane Mode: On", "airplane");
    present("Airplane Mode: Off", "airplane");
    EXPECT_TRUE(grabber_->statusReasonQueue().empty());
    at(2.01);
    EXPECT_EQ(shownText(), "Until tomorrow");
    at(3.69);
    EXPECT_EQ(shownText(), "Until tomorrow");
    at(3.71);
    EXPECT_EQ(activeReason(), "");
    at(4.41);
    EXPECT_EQ(grabber_->statusState(), 3);
}

// A dismissal mid-sequence drops everything: the chevron is back at its alpha, both labels empty.
TEST_F(HTControlCenterGrabberViewTest, DismissalResets)
{
    present("Wi-Fi: On", "wifi");
    present("Mute: On", "mute");
    at(0.5);
    grabber_->controlCenterDidDismiss();
    EXPECT_EQ(grabber_->statusState(), 0);
    EXPECT_TRUE(grabber_->statusReasonQueue().empty());
    EXPECT_FALSE(grabber_->activeStatus());
    EXPECT_DOUBLE_EQ(grabber_->chevronView()->alpha(), defaultChevronAlpha_);
    EXPECT_FALSE(grabber_->statusLabel()->text());
    EXPECT_FALSE(grabber_->statusLabel2()->text());
    at(5);
    EXPECT_EQ(grabber_->statusState(), 0);
}

// On the 667-point demo phone the grabber is 26 high and the chevron's top is at 8.5.
TEST_F(HTControlCenterGrabberViewTest, GeometryOnTheDemoPhone)
{
    EXPECT_DOUBLE_EQ(HTControlCenterGrabberView::defaultHeightForOrientation(1), 26);
    EXPECT_EQ(grabber_->sizeThatFits({300, 0}), (FNSize{300, 26}));
    EXPECT_DOUBLE_EQ(grabber_->chevronView()->frame().origin.y, 8.5);
    EXPECT_DOUBLE_EQ(grabber_->chevronView()->frame().midX(), 187.5);
}

// The update's strings come out first first, and none is left at the end.
TEST(HTControlCenterStatusUpdate, PopsFirstFirst)
{
    auto update = HTControlCenterStatusUpdate::statusUpdateWithStringReason("one", "r");
    update->addStatusString("two");
    EXPECT_EQ(update->type(), 1);
    EXPECT_EQ(update->popStatusString(), "one");
    EXPECT_EQ(update->popStatusString(), "two");
    EXPECT_FALSE(update->popStatusString());
    EXPECT_TRUE(update->statusStrings().empty());
}
