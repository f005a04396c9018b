#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "core/HTDefaults.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTLockScreenTimerDialView.h"
#include "lockscreen/HTLockScreenStatusTextViewController.h"
#include "lockscreen/HTLockScreenTimerView.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <gtest/gtest.h>

namespace {

// A booted demo device (the phone unless told), left to right unless a test says otherwise.
class HTLockScreenStatusTextsTest : public HTShellTestCase {
protected:
    explicit HTLockScreenStatusTextsTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override { boot(); }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }
    // The gap between the dial and the text of a laid out timer view, in either direction.
    static void expectTimerGap(double gap)
    {
        for (const bool rightToLeft : {false, true}) {
            SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
            FNUserDefaults::globalDomain()->setBoolForKey(rightToLeft, "ForceRightToLeftLayoutDirection");
            auto timer = HTLockScreenTimerView::withFrame(FNRect::make(0, 0, 0, 0));
            timer->setEndDate(FNDate::now().dateByAddingTimeInterval(125));
            timer->updateTimerLabel();
            timer->setFrame(FNRect::make(0, 0, 200, 40));
            timer->layoutIfNeeded();
            const FNRect dial = timer->timerDial()->frame();
            const FNRect label = timer->timerLabel()->frame();
            EXPECT_EQ(timer->timerLabel()->string(), "2:05");
            if (rightToLeft) {
                EXPECT_DOUBLE_EQ(dial.origin.x + dial.size.width, 200);
                EXPECT_DOUBLE_EQ(dial.origin.x - (label.origin.x + label.size.width), gap);
            } else {
                EXPECT_DOUBLE_EQ(label.origin.x - (dial.origin.x + dial.size.width), gap);
            }
            EXPECT_DOUBLE_EQ(timer->sizeThatFits({}).width, dial.size.width + gap + label.size.width);
        }
    }
};

// The phone's timer keeps 9 points between its dial and its text, in both reading directions; a
// countdown past its end counts on with a minus sign.
TEST_F(HTLockScreenStatusTextsTest, PhoneTimerGapBothWays)
{
    expectTimerGap(9);
    auto timer = HTLockScreenTimerView::withFrame(FNRect::make(0, 0, 0, 0));
    timer->setEndDate(FNDate::now().dateByAddingTimeInterval(-7));
    timer->updateTimerLabel();
    EXPECT_EQ(timer->timerLabel()->string(), "-0:07");
}

class HTLockScreenTabletStatusTextsTest : public HTLockScreenStatusTextsTest {
protected:
    HTLockScreenTabletStatusTextsTest() : HTLockScreenStatusTextsTest("demo-tablet") {}
};

// The tablet's timer keeps 12 points.
TEST_F(HTLockScreenTabletStatusTextsTest, TabletTimerGapBothWays)
{
    expectTimerGap(12);
}

// The dial beside a countdown is a stopwatch drawn in the legibility colour: its ring is lit and
// the face inside it shows what lies under it.
TEST_F(HTLockScreenStatusTextsTest, TheTimerDialIsARingNotABlock)
{
    auto timer = HTLockScreenTimerView::withFrame(FNRect::make(0, 0, 0, 0));
    timer->setEndDate(FNDate::now().dateByAddingTimeInterval(125));
    timer->updateTimerLabel();
    timer->setFrame(FNRect::make(0, 0, 80, 24));
    timer->layoutIfNeeded();
    auto picture = HTRenderViewToTestImage(timer, "lock-screen-timer", 2);
    ASSERT_TRUE(picture);
    auto black = HTWriteTestImage(HTImageOverColor(picture, GXColor{0, 0, 0, 1}), "lock-screen-timer-on-black");
    ASSERT_TRUE(black);
    const FNRect dial = timer->timerDial()->frame();
    const FNPoint centre{dial.midX(), dial.midY() + 1};
    // The ring at the dial's left, and the face between the ring and the hand's root.
    EXPECT_GT(HTLightestLightnessInRect(*black, FNRect::make(dial.origin.x + 1.5, centre.y - 1, 1.5, 2)), 0.8);
    EXPECT_LT(HTLightestLightnessInRect(*black, FNRect::make(centre.x - 3.5, centre.y + 1, 1.5, 1.5)), 0.2);
}

// The legal notice shows only while the lock-screen defaults ask for it, read again as the
// controller is attached: the declaration, a comma, the instructions and the contact.
TEST_F(HTLockScreenStatusTextsTest, LegalTextFollowsTheDefault)
{
    auto controller = std::make_shared<HTLockScreenStatusTextViewController>();
    controller->view();
    auto label = controller->statusTextView();
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(label->string().has_value());
    HTDefaults::localDefaults()->lockScreenDefaults()->setShowLegalText(true);
    EXPECT_TRUE(label->isHidden());
    controller->didMoveToParentViewController(nullptr);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->string(), "Confidential engineering device, not for sale or public use. If found, please "
                               "return it to the engineering office that lent it.");
    EXPECT_DOUBLE_EQ(label->alpha(), 0.6);
}

} // namespace
