#include "toolkit/PWKeyboard.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNValue.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextEffectsWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down the notices of the names, each as the describer tells it; stops at the test's end.
class PWKeyboardNoticeRecorder : public testing::Test {
protected:
    void record(std::initializer_list<const char*> names, std::function<std::string(const char*, const FNValue&)> describe)
    {
        for (const char* name : names)
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name, describe](const std::shared_ptr<FNNotification>& notification) {
                    notices_.push_back(describe(name, notification->userInfo()));
                }));
    }
    void TearDown() override
    {
        PWKeyboardOrderOutAutomaticSkippingAnimation();
        for (const auto& observation : observations_)
            observation->invalidate();
    }

    FNVirtualClockScope clock_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::string> notices_;
};

// Writes down the keyboard's public notices, with the slide's duration each carries.
class PWKeyboardNoticesTest : public PWKeyboardNoticeRecorder {
protected:
    void SetUp() override
    {
        record({PWKeyboardWillShowNotification, PWKeyboardDidShowNotification, PWKeyboardWillHideNotification,
                PWKeyboardDidHideNotification},
               [](const char* name, const FNValue& info) {
                   return FNFormat("%s %g", name, info[PWKeyboardAnimationDurationUserInfoKey].doubleValue());
               });
    }
};

} // namespace

// Ordered in, the keyboard says it will show as its slide starts and did once the slide is over;
// a skipped slide says both at once. Ordering it the way it already is says nothing.
TEST_F(PWKeyboardNoticesTest, ChangesAreAnnouncedAroundTheSlide)
{
    PWKeyboardOrderInAutomatic();
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillShowNotification 0.25"}));
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    EXPECT_EQ(notices_.size(), 1u);
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    EXPECT_EQ(notices_.back(), "PWKeyboardDidShowNotification 0.25");

    notices_.clear();
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_TRUE(notices_.empty()) << "already in";

    PWKeyboardOrderOutAutomaticSkippingAnimation();
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillHideNotification 0", "PWKeyboardDidHideNotification 0"}));
}

// A slide cut short by an order the same way still ends with its did notice (once); one cut
// short by the opposite order never says it did, and the opposite slide speaks for itself.
TEST_F(PWKeyboardNoticesTest, InterruptedSlidesEndWithTheRightNotice)
{
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    PWKeyboardOrderInAutomaticSkippingAnimation();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillShowNotification 0.25", "PWKeyboardDidShowNotification 0"}));

    notices_.clear();
    PWKeyboardOrderOutAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"PWKeyboardWillHideNotification 0.25", "PWKeyboardWillShowNotification 0.25",
                                                  "PWKeyboardDidShowNotification 0.25"}));
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
}

// Every notice of an order carries where the keyboard was and where it goes, in the interface's
// space: up from nothing at the foot to its frame there, and back down; the frame is what the
// drawn keyboard takes.
TEST(PWKeyboardFrameTest, NoticesCarryTheFramesTheKeyboardTakes)
{
    FNVirtualClockScope clock;
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    const FNRect shown = FNRect::make(0, screen.height - 216, screen.width, 216);
    const FNRect hidden = FNRect::make(0, screen.height, screen.width, 0);
    EXPECT_EQ(PWKeyboardDefaultFrameForInterfaceOrientation(1), shown);
    EXPECT_EQ(PWKeyboardDefaultFrameForInterfaceOrientation(3), FNRect::make(0, screen.width - 162, screen.height, 162));
    std::vector<std::string> heard;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;
    for (const char* name : {PWKeyboardWillShowNotification, PWKeyboardDidShowNotification, PWKeyboardWillHideNotification,
                             PWKeyboardDidHideNotification})
        observations.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&heard, name](const std::shared_ptr<FNNotification>& notification) {
                const FNRect begin = PWRectFromValue(notification->userInfo()[PWKeyboardFrameBeginUserInfoKey]);
                const FNRect end = PWRectFromValue(notification->userInfo()[PWKeyboardFrameEndUserInfoKey]);
                heard.push_back(FNFormat("%s %g+%g->%g+%g", name, begin.minY(), begin.size.height, end.minY(), end.size.height));
            }));
    const std::string up = FNFormat("%g+0->%g+216", hidden.minY(), shown.minY());
    const std::string down = FNFormat("%g+216->%g+0", shown.minY(), hidden.minY());

    EXPECT_EQ(PWKeyboardFrame(), FNRect{}) << "out of sight";
    PWKeyboardOrderInAutomatic();
    EXPECT_EQ(PWKeyboardFrame(), shown);
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"PWKeyboardWillShowNotification " + up, "PWKeyboardDidShowNotification " + up}));
    auto window = PWTextEffectsWindow::sharedTextEffectsWindowIfExists();
    ASSERT_TRUE(window && window->keyboardView());
    EXPECT_EQ(window->keyboardView()->convertRectToView(window->keyboardView()->bounds(), nullptr), shown);

    heard.clear();
    PWKeyboardOrderOutAutomaticSkippingAnimation();
    EXPECT_EQ(heard, (std::vector<std::string>{"PWKeyboardWillHideNotification " + down, "PWKeyboardDidHideNotification " + down}));
    EXPECT_EQ(PWKeyboardFrame(), FNRect{});
    for (const auto& observation : observations)
        observation->invalidate();
}

namespace {

// Writes down the keyboard's private notices: the end frame (in the interface's space),
// the duration and whether a rotation made the change.
class PWKeyboardPrivateNoticesTest : public PWKeyboardNoticeRecorder {
protected:
    void SetUp() override
    {
        record({PWKeyboardPrivateWillShowNotification, PWKeyboardPrivateWillChangeFrameNotification,
                PWKeyboardPrivateDidChangeFrameNotification, PWKeyboardPrivateWillHideNotification},
               [](const char* name, const FNValue& info) {
                   const FNRect end = PWRectFromValue(info[PWKeyboardFrameEndUserInfoKey]);
                   return FNFormat("%s %g,%g %gx%g %g%s", name, end.minX(), end.minY(), end.size.width, end.size.height,
                                   info[PWKeyboardAnimationDurationUserInfoKey].doubleValue(),
                                   info[PWKeyboardOriginatedFromRotationUserInfoKey].boolValue() ? " rotation" : "");
               });
    }
};

} // namespace

// The keyboard tells the whole screen where it goes: will show and did change around its slide
// in, will hide and did change around its slide out, and, turned with the interface, will and did
// change from a rotation, each with the frame it ends at.
TEST_F(PWKeyboardPrivateNoticesTest, OrdersAndTurnsAreAnnounced)
{
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    const auto notice = [](const char* name, FNRect end, double duration, bool rotation = false) {
        return FNFormat("%s %g,%g %gx%g %g%s", name, end.minX(), end.minY(), end.size.width, end.size.height, duration,
                        rotation ? " rotation" : "");
    };
    const FNRect shown = FNRect::make(0, screen.height - 216, screen.width, 216);
    PWKeyboardOrderInAutomatic();
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    EXPECT_EQ(notices_, (std::vector<std::string>{notice(PWKeyboardPrivateWillShowNotification, shown, 0.25),
                                                  notice(PWKeyboardPrivateDidChangeFrameNotification, shown, 0.25)}));

    notices_.clear();
    PWKeyboardPrepareForRotationToOrientation(3);
    PWKeyboardRotateToOrientation(3, 0.4);
    PWKeyboardFinishRotation();
    ASSERT_EQ(notices_.size(), 2u);
    // Landscape, the keyboard stands at the foot of the turned interface: 162 high, as wide as the
    // screen is tall.
    EXPECT_NE(notices_[0].find(FNFormat("PWKeyboardPrivateWillChangeFrameNotification")), std::string::npos);
    EXPECT_NE(notices_[0].find(FNFormat("%gx162 0.4 rotation", screen.height)), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[1].find(FNFormat("PWKeyboardPrivateDidChangeFrameNotification")), std::string::npos);
    EXPECT_NE(notices_[1].find(FNFormat("%gx162 0 rotation", screen.height)), std::string::npos) << notices_[1];

    notices_.clear();
    PWKeyboardRotateToOrientation(1, 0);
    PWKeyboardFinishRotation();
    notices_.clear();
    PWKeyboardOrderOutAutomaticSkippingAnimation();
    const FNRect gone = FNRect::make(0, screen.height, screen.width, 0);
    EXPECT_EQ(notices_, (std::vector<std::string>{notice(PWKeyboardPrivateWillHideNotification, gone, 0),
                                                  notice(PWKeyboardPrivateDidChangeFrameNotification, gone, 0)}));
}
