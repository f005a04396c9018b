#include "homescreen/icons/HTClockApplicationIconImageView.h"

#include "iconmodel/HTIconShellTestCase.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "core/HTNotifications.h"
#include "core/HTWindow.h"
#include "device/HTDateTimeController.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// 2027-01-01 at the UTC wall time given.
FNDate clockTestDate(int hour, int minute, double second)
{
    return FNDate::withTimeIntervalSince1970(1798761600.0 + hour * 3600 + minute * 60 + second);
}

// A hand's turn from twelve o'clock, clockwise, in [0, 2π).
double clockHandAngle(const std::shared_ptr<LYLayer>& hand)
{
    const FNAffineTransform turn = hand->transform().affine();
    const double angle = std::atan2(turn.b, turn.a);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

using HTClockHands = std::array<double, 3>; // hours, minutes, seconds

HTClockHands clockHandsOf(const HTClockApplicationIconImageView& view)
{
    return {clockHandAngle(view.hours()), clockHandAngle(view.minutes()), clockHandAngle(view.seconds())};
}

constexpr double kClockAngleTolerance = 1e-5;

// Clock views over a plain icon, in windows of their own, on the virtual clock (UTC).
class HTClockIconTest : public testing::Test {
protected:
    HTClockIconTest() { clock_.clock().setNow(clockTestDate(10, 9, 30)); }

    std::shared_ptr<HTClockApplicationIconImageView> shownClock()
    {
        auto view = std::make_shared<HTClockApplicationIconImageView>();
        view->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
        auto window = std::make_shared<HTWindow>(nullptr, "clock");
        window->addSubview(view);
        windows_.push_back(window);
        return view;
    }
    void tickAt(FNDate date)
    {
        clock_.clock().setNow(date);
        HTClockApplicationIconImageView::_timerFired();
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTIcon> icon_ = std::make_shared<HTIcon>();
    std::vector<std::shared_ptr<HTWindow>> windows_;
};

// Shown in a window with an icon, the hands read the time at once: 10:09:30.
TEST_F(HTClockIconTest, HandsShowTheTime)
{
    auto view = shownClock();
    EXPECT_TRUE(view->isAnimating());
    const HTClockHands hands = clockHandsOf(*view);
    EXPECT_NEAR(hands[0], (10 + 9.5 / 60) / 6 * std::numbers::pi, kClockAngleTolerance);
    EXPECT_NEAR(hands[1], 9.5 / 30 * std::numbers::pi, kClockAngleTolerance);
    EXPECT_NEAR(hands[2], std::numbers::pi, kClockAngleTolerance);
    // The hands and dots sit on the view's centre, the second hand red above the others.
    view->setFrame(FNRect::make(0, 0, 60, 60));
    view->layoutIfNeeded();
    for (const auto& part : {view->blackDot(), view->hours(), view->minutes(), view->seconds(), view->redDot()})
        EXPECT_EQ(part->position(), (FNPoint{30, 30}));
    EXPECT_EQ(view->hours()->anchorPoint(), (FNPoint{0.5, 1.0}));
}

// Which hands each tick sets: seconds always, minutes every 60th tick from the first, hours when
// the counter reaches 21600 (tick 3601); the tick after sets the minutes again.
TEST_F(HTClockIconTest, TicksSetTheHandsTheCounterNames)
{
    auto view = shownClock();
    struct Row {
        int tick;
        bool seconds, minutes, hours;
    };
    const std::vector<Row> rows = {{1, true, true, false},    {2, true, false, false},    {60, true, false, false},
                                   {61, true, true, false},   {121, true, true, false},   {3600, true, false, false},
                                   {3601, true, true, true},  {3602, true, true, false},  {3603, true, false, false}};
    std::size_t next = 0;
    for (int tick = 1; tick <= rows.back().tick; ++tick) {
        const HTClockHands before = clockHandsOf(*view);
        tickAt(clockTestDate(10, 9, 30 + tick * 0.1));
        const HTClockHands after = clockHandsOf(*view);
        const bool moved[3] = {after[0] != before[0], after[1] != before[1], after[2] != before[2]};
        if (next < rows.size() && rows[next].tick == tick) {
            EXPECT_EQ(moved[2], rows[next].seconds) << "tick " << tick;
            EXPECT_EQ(moved[1], rows[next].minutes) << "tick " << tick;
            EXPECT_EQ(moved[0], rows[next].hours) << "tick " << tick;
            ++next;
        } else {
            ASSERT_FALSE(moved[0]) << "tick " << tick;
        }
    }
    EXPECT_EQ(next, rows.size());
}

// The shared timer ticks every tenth of a second on the run loop: ten ticks later the second hand
// stands one second on.
TEST_F(HTClockIconTest, TimerSweepsTheSecondHand)
{
    auto view = shownClock();
    FNRunLoopTesting::advanceTimeForTesting(1.05);
    EXPECT_NEAR(clockHandsOf(*view)[2], 31.0 / 30 * std::numbers::pi, 1e-3);
}

// Two views share one timer: the timer outlives the first view's leaving its window and ends with
// the second's.
TEST_F(HTClockIconTest, TwoViewsOneTimer)
{
    auto first = shownClock();
    auto second = shownClock();
    EXPECT_TRUE(HTClockApplicationIconImageView::hasTickTimer());
    first->removeFromSuperview();
    EXPECT_FALSE(first->isAnimating());
    EXPECT_TRUE(HTClockApplicationIconImageView::hasTickTimer());
    second->removeFromSuperview();
    EXPECT_FALSE(HTClockApplicationIconImageView::hasTickTimer());
}

// An override date shows its time and freezes the hands; clearing it lets them move again.
TEST_F(HTClockIconTest, OverrideFreezesTheHands)
{
    auto view = shownClock();
    auto dateTime = HTDateTimeController::sharedInstance();
    dateTime->setOverrideDate(clockTestDate(3, 0, 0));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(HTClockApplicationIconImageView::hasTickTimer());
    const HTClockHands frozen = clockHandsOf(*view);
    EXPECT_NEAR(frozen[0], std::numbers::pi / 2, kClockAngleTolerance);
    EXPECT_NEAR(frozen[1], 0, kClockAngleTolerance);
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_EQ(clockHandsOf(*view), frozen);

    dateTime->setOverrideDate(std::nullopt);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_NEAR(clockHandsOf(*view)[2], 35.0 / 30 * std::numbers::pi, 1e-4);
}

// The system search holds the hands while it shows.
TEST_F(HTClockIconTest, SearchHoldsTheHands)
{
    auto view = shownClock();
    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTLumenWillAppearNotification);
    EXPECT_FALSE(view->isAnimating());
    center->postNotificationName(HTLumenWillDismissNotification);
    EXPECT_TRUE(view->isAnimating());
    view->setIconLocationAnimated(nullptr, HTIconLocationHomeScreen, false);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(HTClockApplicationIconImageView::hasTickTimer());
}

// A clock whose window and every owner let go of it while its hands move goes with them: the
// shared timer keeps no view alive, and the search showing later finds none to hold.
TEST_F(HTClockIconTest, LetGoWhileMovingGoes)
{
    std::weak_ptr<HTClockApplicationIconImageView> left;
    {
        auto view = std::make_shared<HTClockApplicationIconImageView>();
        view->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
        auto window = std::make_shared<HTWindow>(nullptr, "clock");
        window->addSubview(view);
        ASSERT_TRUE(view->isAnimating());
        left = view;
    }
    EXPECT_TRUE(left.expired());
    EXPECT_FALSE(HTClockApplicationIconImageView::hasTickTimer());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLumenWillAppearNotification);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLumenWillDismissNotification);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(HTClockApplicationIconImageView::hasTickTimer());
}

// The demo phone's clock icon on the home screen.
class HTHomeClockIconTest : public HTIconShellTestCase {
protected:
    std::shared_ptr<HTClockApplicationIconImageView> homeClock()
    {
        auto controller = HTIconController::sharedInstance();
        auto icon = controller->model()->leafIconForIdentifier("com.varnel.clockapp");
        auto view = icon ? controller->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
        return view ? std::dynamic_pointer_cast<HTClockApplicationIconImageView>(view->iconImageView()) : nullptr;
    }
};

// While editing, nine ticks in ten change nothing and the tenth sets every hand.
TEST_F(HTHomeClockIconTest, EditingMovesTheHandsOnceASecond)
{
    bootToHomeScreen();
    auto view = homeClock();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isAnimating());
    HTIconController::sharedInstance()->setIsEditing(true);
    runUntilIdle();
    const FNDate start = FNDate::now();
    for (int tick = 1; tick <= 20; ++tick) {
        const HTClockHands before = clockHandsOf(*view);
        clock_.clock().setNow(start.dateByAddingTimeInterval(tick * 0.1 + 400));
        HTClockApplicationIconImageView::_timerFired();
        const HTClockHands after = clockHandsOf(*view);
        const bool everyHand = after[0] != before[0] && after[1] != before[1] && after[2] != before[2];
        const bool none = after == before;
        if (tick % 10 == 0)
            EXPECT_TRUE(everyHand) << "tick " << tick;
        else
            EXPECT_TRUE(none) << "tick " << tick;
    }
}

// A significant time change (a new zone) sets every hand at once, mid-cycle included.
TEST_F(HTHomeClockIconTest, TimeChangeSetsEveryHand)
{
    clock_.clock().setNow(clockTestDate(10, 9, 30));
    bootToHomeScreen();
    auto view = homeClock();
    ASSERT_NE(view, nullptr);
    clock_.clock().setNow(clockTestDate(10, 9, 30.1));
    HTClockApplicationIconImageView::_timerFired();
    auto global = FNUserDefaults::globalDomain();
    global->setObjectForKey("Asia/Kolkata", "TimeZone"); // UTC+5:30
    ASSERT_TRUE(global->synchronize());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSignificantTimeChangedNotification);
    const HTClockHands hands = clockHandsOf(*view);
    EXPECT_NEAR(hands[0], (15 + 39.5 / 60 + 0.1 / 3600) / 6 * std::numbers::pi - 2 * std::numbers::pi, 1e-4);
    EXPECT_NEAR(hands[1], (39.5 + 0.1 / 60) / 30 * std::numbers::pi, 1e-4);
}

// The clock icon at 10:09:30 on the home screen: dial, dark hands, red second hand at half past.
TEST_F(HTHomeClockIconTest, DrawsTheTime)
{
    // The boot takes its own time: the clock is set to the moment drawn once the home screen is up.
    clock_.clock().setNow(clockTestDate(10, 9, 20));
    bootToHomeScreen();
    clock_.clock().setNow(clockTestDate(10, 9, 30));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSignificantTimeChangedNotification);
    auto view = homeClock();
    ASSERT_NE(view, nullptr);
    view->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(view, "clock-icon-10-09-30", 3);
    ASSERT_NE(image, nullptr);
    const double w = image->size().width, h = image->size().height;
    // The second hand points straight down: red below the centre, none above.
    const GXColor below = image->pixelAt(int(w / 2 * 3), int((h / 2 + 15) * 3));
    EXPECT_GT(below.red, 0.7);
    EXPECT_LT(below.green, 0.4);
    const GXColor face = image->pixelAt(int((w / 2 - 12) * 3), int((h / 2 + 12) * 3));
    EXPECT_GT(face.red, 0.9) << "the dial is white away from the hands";
}

} // namespace
