#include "toolkit/PWStatusBar.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWStatusBarStateProvider.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

PWStatusBarData record(int signalBars, const char* time)
{
    PWStatusBarData data{};
    data.itemIsEnabled[0] = 1;
    data.itemIsEnabled[3] = 1;
    data.itemIsEnabled[8] = 1;
    data.gsmSignalStrengthBars = signalBars;
    data.batteryCapacity = 60;
    std::snprintf(data.timeString, sizeof data.timeString, "%s", time);
    return data;
}

std::shared_ptr<PWStatusBar> barShowing(const PWStatusBarData& data)
{
    auto bar = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, 20));
    bar->forceUpdateToDataAnimated(data, false);
    return bar;
}

// What a person sees of a bar: its picture, its time's picture and where the time stands.
std::string shown(PWStatusBar& bar)
{
    const auto picture = [](const std::shared_ptr<GXImage>& image) {
        if (!image)
            return std::string("none");
        const FNData png = image->pngData();
        return std::string(png.begin(), png.end());
    };
    const FNRect time = bar.timeView()->frame();
    return picture(bar.layer()->contents()) + picture(bar.timeView()->layer()->contents()) +
           FNFormat("%g %g %g %g", time.minX(), time.minY(), time.width(), time.height());
}

} // namespace

// Bars made for a moment take the look of a bar already showing the same record; every bar still
// shows what its own record draws, whichever bar drew it first and however many looks came since.
TEST(PWStatusBarTest, EachBarShowsItsOwnRecordWhateverOtherBarsDrew)
{
    const PWStatusBarData morning = record(2, "9:41");
    const PWStatusBarData evening = record(5, "21:07");
    auto first = barShowing(morning);
    const std::string morningLook = shown(*first);
    auto other = barShowing(evening);
    const std::string eveningLook = shown(*other);
    ASSERT_NE(morningLook, eveningLook);

    auto second = barShowing(morning);
    EXPECT_EQ(shown(*second), morningLook);
    other->forceUpdateToDataAnimated(morning, false);
    EXPECT_EQ(shown(*other), morningLook);

    // One bar moving on leaves the others as they were.
    first->forceUpdateToDataAnimated(evening, false);
    EXPECT_EQ(shown(*first), eveningLook);
    EXPECT_EQ(shown(*second), morningLook);
    EXPECT_EQ(shown(*other), morningLook);

    // After many other looks a bar showing the morning's record draws it again, the same.
    for (int minute = 10; minute < 20; ++minute)
        barShowing(record(minute % 6, FNFormat("10:%d", minute).c_str()));
    EXPECT_EQ(shown(*barShowing(morning)), morningLook);
    EXPECT_EQ(shown(*barShowing(evening)), eveningLook);

    // A bar whose picture somebody else replaced draws its own again for its next record.
    second->layer()->setContents(nullptr);
    second->forceUpdateToDataAnimated(morning, false);
    EXPECT_EQ(shown(*second), morningLook);
}

// The looks of one round (a launch shows several: bars sized, styled and made for the zoom) are
// taken again in the next round, not drawn anew, even when the round has more looks than a few.
TEST(PWStatusBarTest, BarsRepeatingARoundOfLooksTakeTheRoundsPictures)
{
    std::vector<PWStatusBarData> round;
    for (int bars = 0; bars < 6; ++bars)
        round.push_back(record(bars, "9:41"));
    std::vector<std::shared_ptr<GXImage>> drawn;
    for (const auto& data : round)
        drawn.push_back(barShowing(data)->layer()->contents());
    for (int again = 0; again < 3; ++again)
        for (std::size_t look = 0; look < round.size(); ++look)
            EXPECT_EQ(barShowing(round[look])->layer()->contents(), drawn[look]) << "look " << look << ", round " << again;

    // A look in use stays while many drawn once come and go.
    const auto kept = barShowing(round[0])->layer()->contents();
    for (int minute = 10; minute < 30; ++minute) {
        barShowing(record(1, FNFormat("10:%d", minute).c_str()));
        EXPECT_EQ(barShowing(round[0])->layer()->contents(), kept) << minute;
    }
}

// A bar made before it is sized shows nothing for the records and styles it is given; sized, it
// shows what a bar made at that size shows, and sized away to nothing it shows nothing again.
TEST(PWStatusBarTest, ABarWithNoAreaShowsNothingUntilItIsSized)
{
    const PWStatusBarData data = record(3, "7:15");
    const auto dark = std::make_shared<PWStatusBarStyleRequest>(0, false, 0, PWColor::colorWithWhiteAlpha(0, 1));
    auto sizedFirst = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, 20));
    sizedFirst->forceUpdateToDataAnimated(data, false);
    sizedFirst->setStyleRequest(dark);
    const std::string look = shown(*sizedFirst);

    auto bar = std::make_shared<PWStatusBar>(FNRect{});
    const std::string nothing = "nonenone" + FNFormat("%g %g %g %g", bar->timeView()->frame().minX(),
                                                      bar->timeView()->frame().minY(), bar->timeView()->frame().width(),
                                                      bar->timeView()->frame().height());
    bar->forceUpdateToDataAnimated(data, false);
    EXPECT_EQ(shown(*bar), nothing);
    bar->setStyleRequest(dark);
    EXPECT_EQ(shown(*bar), nothing);
    bar->setFrame(FNRect::make(0, 0, 320, 20));
    EXPECT_EQ(shown(*bar), look);

    for (const FNRect empty : {FNRect::make(0, 0, 0, 20), FNRect::make(0, 0, 320, 0)}) {
        bar->setFrame(empty);
        EXPECT_EQ(bar->layer()->contents(), nullptr);
        EXPECT_EQ(bar->timeView()->layer()->contents(), nullptr);
        bar->setFrame(FNRect::make(0, 0, 320, 20));
        EXPECT_EQ(shown(*bar), look);
    }
}

// Bars set up inside a batch keep showing what they showed until the outermost batch ends; then
// each shows what the same steps taken one by one show. A bar gone before the end is let be.
TEST(PWStatusBarTest, BarsSetUpInABatchDrawOnceItEndsAsStepByStep)
{
    const PWStatusBarData data = record(4, "8:05");
    const auto light = std::make_shared<PWStatusBarStyleRequest>(1, false, 0, PWColor::colorWithWhiteAlpha(1, 1));
    const auto dark = std::make_shared<PWStatusBarStyleRequest>(0, false, 0, PWColor::colorWithWhiteAlpha(0, 1));
    const auto setUp = [&](PWStatusBar& bar) {
        bar.forceUpdateToDataAnimated(data, false);
        bar.setStyleRequest(light);
        bar.setFrame(FNRect::make(0, 0, 320, 20));
        bar.setStyleRequest(dark);
    };
    auto stepByStep = std::make_shared<PWStatusBar>(FNRect{});
    setUp(*stepByStep);
    const std::string look = shown(*stepByStep);

    auto fresh = std::make_shared<PWStatusBar>(FNRect{});
    auto resized = barShowing(record(1, "6:00"));
    const std::string before = shown(*resized);
    auto gone = std::make_shared<PWStatusBar>(FNRect{});
    {
        PWStatusBar::RedrawBatch outer;
        {
            PWStatusBar::RedrawBatch inner;
            setUp(*fresh);
            setUp(*resized);
            setUp(*gone);
            gone.reset();
        }
        EXPECT_EQ(fresh->layer()->contents(), nullptr);
        EXPECT_EQ(shown(*resized), before);
    }
    EXPECT_EQ(shown(*fresh), look);
    EXPECT_EQ(shown(*resized), look);

    // Outside a batch every step shows at once.
    fresh->setStyleRequest(light);
    EXPECT_NE(shown(*fresh), look);
}

namespace {

// An in-process source of records that posts what a test hands it.
class PWStatusBarTestProvider : public PWStatusBarStateProvider {
public:
    explicit PWStatusBarTestProvider(const PWStatusBarData& data) : data_(data) {}
    void addStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer) override { observers_.push_back(observer); }
    void removeStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer) override
    {
        std::erase_if(observers_, [&observer](const auto& held) { return held.lock() == observer; });
    }
    void getStatusBarData(PWStatusBarData* data) override { *data = data_; }
    void post(const PWStatusBarData& data)
    {
        data_ = data;
        for (const auto& observer : observers_)
            if (auto live = observer.lock())
                live->statusBarStateProviderDidPostStatusBarDataWithActions(*this, data_, 0);
    }
    std::size_t observerCount() const { return observers_.size(); }

private:
    PWStatusBarData data_;
    std::vector<std::weak_ptr<PWStatusBarStateObserver>> observers_;
};

} // namespace

// A bar fed in process starts from its provider's record, follows its posts and not the server's,
// and leaves its provider when it goes; without its foreground it draws no items.
// A bar showing only its centre items keeps its time and draws nothing at its sides; shown whole
// again it draws what a bar of the same record draws.
TEST(PWStatusBarTest, CentreItemsOnlyKeepTheTime)
{
    auto bar = barShowing(record(3, "9:41"));
    const std::string whole = shown(*bar);
    const auto time = bar->timeView()->layer()->contents();
    ASSERT_TRUE(bar->layer()->contents());
    bar->setShowsOnlyCenterItems(true);
    EXPECT_FALSE(bar->layer()->contents());
    EXPECT_EQ(bar->timeView()->layer()->contents(), time);
    bar->forceUpdateToDataAnimated(record(2, "9:42"), false);
    EXPECT_FALSE(bar->layer()->contents());
    EXPECT_TRUE(bar->timeView()->layer()->contents());
    bar->setShowsOnlyCenterItems(false);
    bar->forceUpdateToDataAnimated(record(3, "9:41"), false);
    EXPECT_EQ(shown(*bar), whole);
}

TEST(PWStatusBarTest, InProcessBarFollowsItsProviderNotTheServer)
{
    const PWStatusBarData car = record(5, "12:01");
    auto provider = std::make_shared<PWStatusBarTestProvider>(car);
    auto bar = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, 20), true, provider);
    EXPECT_STREQ(bar->currentData().timeString, "12:01");
    EXPECT_TRUE(bar->showsForegroundView());
    EXPECT_EQ(provider->observerCount(), 1u);

    PWStatusBarServer::postStatusBarDataWithActions(record(1, "12:00 AM"), 0);
    EXPECT_STREQ(bar->currentData().timeString, "12:01") << "the server's posts pass it by";

    provider->post(record(4, "12:02"));
    EXPECT_STREQ(bar->currentData().timeString, "12:02");
    EXPECT_EQ(bar->currentData().gsmSignalStrengthBars, 4);
    EXPECT_TRUE(bar->layer()->contents()) << "its items are drawn";

    // The feed goes with the bar: a later post reaches nothing.
    bar = nullptr;
    provider->post(record(3, "12:03"));
    EXPECT_EQ(provider->observerCount(), 0u) << "the bar took its feed off";

    auto bare = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, 20), false, provider);
    EXPECT_STREQ(bare->currentData().timeString, "12:03");
    EXPECT_FALSE(bare->showsForegroundView());
    provider->post(record(2, "12:04"));
    EXPECT_STREQ(bare->currentData().timeString, "12:04");
    EXPECT_FALSE(bare->layer()->contents()) << "no items without the foreground";
    EXPECT_FALSE(bare->timeView()->layer()->contents());
}

// Every single-height style lets what is behind the bar show through, and without a foreground
// colour its items are white: the base style an alert or the lock screen asks for is the light one,
// not a black strip.
TEST(PWStatusBarTest, StylesShowWhatIsBehindWithLightItems)
{
    for (const std::int64_t style : {0, 1, 2, 306}) {
        SCOPED_TRACE(style);
        const auto request = std::make_shared<PWStatusBarStyleRequest>(style, false);
        EXPECT_TRUE(request->isTranslucent());
        auto bar = barShowing(record(5, "9:41"));
        bar->setStyleRequest(request);
        const auto picture = bar->layer()->contents();
        ASSERT_TRUE(picture);
        const double scale = picture->scale();
        // Between the signal dots and the battery nothing is drawn; the first dot is in the item colour.
        EXPECT_EQ(picture->pixelAt(int(100 * scale), int(2 * scale)).alpha, 0) << "no background";
        EXPECT_EQ(picture->pixelAt(int(100 * scale), int(10 * scale)).alpha, 0) << "no background";
        const GXColor dot = picture->pixelAt(int(7.75 * scale), int(10 * scale));
        EXPECT_GT(dot.alpha, 0.99);
        EXPECT_GT(std::min({dot.red, dot.green, dot.blue}), 0.99) << "light items";
    }
    // A legacy request is still see-through: the black behind a legacy bar is a view of its own.
    EXPECT_TRUE(PWStatusBarStyleRequest(1, true).isTranslucent());
}

namespace {

// Answers the double-height style of the lowest override, and counts the questions.
struct OverridesDelegate : PWStatusBarStyleDelegate {
    std::int64_t statusBarStyleForRequestedStyleOverrides(PWStatusBar*, std::int64_t style, std::uint32_t overrides) override
    {
        ++asked;
        return PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(style, overrides);
    }
    int asked = 0;
};

// A controller answering the status-bar questions as told, optionally naming a child to answer.
class StatusBarAnswering : public PWViewController {
public:
    bool prefersStatusBarHidden() const override { return hides; }
    std::shared_ptr<PWViewController> childViewControllerForStatusBarHidden() const override { return child; }

    bool hides = false;
    std::shared_ptr<PWViewController> child;
};

} // namespace

// A forced update asks the delegate again for the style last requested, under the server's
// overrides as they are now, and shows the answer; it changes nothing without a request or a change.
TEST(PWStatusBarTest, ForcedUpdateFollowsTheOverridesInEffect)
{
    PWStatusBarServer::setStyleOverrides(0);
    auto bar = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, 20));
    auto delegate = std::make_shared<OverridesDelegate>();
    bar->setStyleDelegate(delegate);
    bar->forceUpdateStyleOverrides(false);
    EXPECT_EQ(delegate->asked, 0) << "nothing requested yet";

    bar->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(1, false, 2));
    PWStatusBarServer::addStyleOverrides(0x4);
    EXPECT_EQ(bar->currentStyle(), 1) << "a bar in no window is not told";
    bar->forceUpdateStyleOverrides(false);
    EXPECT_EQ(bar->currentStyle(), 202);
    EXPECT_EQ(bar->styleRequest()->legibilityStyle(), 2);
    PWStatusBarServer::removeStyleOverrides(0x4);
    bar->forceUpdateStyleOverrides(true);
    EXPECT_EQ(bar->currentStyle(), 1) << "back to the style asked for, not the double height shown";
    const auto request = bar->styleRequest();
    bar->forceUpdateStyleOverrides(false);
    EXPECT_EQ(bar->styleRequest(), request) << "the same answer is not shown again";
    PWStatusBarServer::setStyleOverrides(0);
}

// The status bar hides and shows as the front window's controllers ask: the root's answer, or the
// child it names, or what it presents capturing the bar's appearance; a changed answer is heard once told, and a
// window going away leaves the one behind it to answer.
TEST(PWStatusBarWindowTest, FollowsTheFrontWindowsControllers)
{
    FNVirtualClockScope clock;
    struct Reset {
        ~Reset() { FNProcessState::resetForTesting(); }
    } reset;
    auto bar = PWStatusBarWindow::sharedStatusBarWindow();
    bar->setHidden(false);
    const auto& shown = bar->statusBar();
    auto back = std::make_shared<StatusBarAnswering>();
    back->hides = true;
    auto backWindow = std::make_shared<PWWindow>();
    backWindow->setRootViewController(back);
    backWindow->setHidden(false);
    EXPECT_TRUE(bar->_isStatusBarHiddenForViewControllers());
    EXPECT_TRUE(shown->isHidden());

    auto front = std::make_shared<StatusBarAnswering>();
    auto frontWindow = std::make_shared<PWWindow>();
    frontWindow->setWindowLevel(backWindow->windowLevel() + 1);
    frontWindow->setRootViewController(front);
    frontWindow->setHidden(false);
    EXPECT_FALSE(shown->isHidden()) << "the front window's root answers";

    front->hides = true;
    EXPECT_FALSE(shown->isHidden()) << "not heard until told";
    front->setNeedsStatusBarAppearanceUpdate();
    EXPECT_TRUE(shown->isHidden());

    auto child = std::make_shared<StatusBarAnswering>();
    front->child = child;
    front->setNeedsStatusBarAppearanceUpdate();
    EXPECT_FALSE(shown->isHidden()) << "the named child answers for its container";

    auto presented = std::make_shared<StatusBarAnswering>();
    presented->hides = true;
    presented->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
    presented->setModalPresentationCapturesStatusBarAppearance(true);
    child->presentViewControllerAnimatedCompletion(presented, false, nullptr);
    EXPECT_TRUE(shown->isHidden()) << "a presented controller that captures the bar's appearance answers";
    child->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_FALSE(shown->isHidden());

    frontWindow->setHidden(true);
    EXPECT_TRUE(shown->isHidden()) << "the window behind answers again";
    backWindow->setHidden(true);
    EXPECT_FALSE(shown->isHidden());
}

// The alarm, TTY and call-forwarding items stand on the right side, next to the battery, and the
// network activity on the left, after the data network (a spinner, or arrows round while syncing):
// each draws where nothing else stands, and turning one off takes it away again.
TEST(PWStatusBarTest, StateItemsDrawBesideTheOthers)
{
    PWStatusBarData base = record(3, "9:41");
    base.itemIsEnabled[6] = 1;
    base.dataNetworkType = 4;
    const auto picture = [](const PWStatusBarData& data) { return barShowing(data)->layer()->contents(); };
    const auto plain = picture(base);
    ASSERT_TRUE(plain);
    // Whether any pixel in the columns differs between the two pictures.
    const auto differs = [](const GXImage& a, const GXImage& b, double fromX, double toX) {
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = int(fromX * a.scale()); x < int(toX * a.scale()); ++x)
                if (!(a.pixelAt(x, y) == b.pixelAt(x, y)))
                    return true;
        return false;
    };
    const struct {
        const char* item;
        int index;
        std::uint8_t bitsA;
        double fromX, toX; // where it stands in a 320-point bar
    } items[] = {
        {"alarm", 14, 0, 200, 290},
        {"tty", 13, 0, 200, 290},
        {"call forwarding", 25, 0, 200, 290},
        {"activity", 26, 0, 40, 160},
        {"sync activity", 26, kPWStatusBarBitSyncActivity, 40, 160},
    };
    PWStatusBarData all = base;
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        PWStatusBarData data = base;
        data.itemIsEnabled[item.index] = 1;
        data.bitsA = item.bitsA;
        const auto shown = picture(data);
        EXPECT_TRUE(differs(*shown, *plain, item.fromX, item.toX)) << "drawn in its place";
        EXPECT_FALSE(differs(*shown, *plain, 0, item.fromX)) << "nothing moved on its outer side";
        EXPECT_FALSE(differs(*shown, *plain, 295, 320)) << "the battery stays";
        all.itemIsEnabled[item.index] = 1;
    }
    EXPECT_NE(picture(all)->pngData(), plain->pngData());
    all.bitsA = kPWStatusBarBitSyncActivity;
    PWStatusBarData spinning = all;
    spinning.bitsA = 0;
    EXPECT_NE(picture(all)->pngData(), picture(spinning)->pngData()) << "syncing draws apart from a spinner";
    GXContext look({320, 20}, 4);
    look.fill({0.1, 0.1, 0.3, 1});
    look.drawImage(*picture(spinning), FNRect::make(0, 0, 320, 20));
    look.image()->writePNGToHostPath(testing::TempDir() + "statusbar-state-items.png");
}

namespace {

// Writes down every button press a bar reports, as "type action".
struct ButtonPressesDelegate : PWStatusBarStyleDelegate {
    void statusBarDidTriggerButtonTypeWithAction(PWStatusBar*, std::int64_t type, std::int64_t action) override
    {
        presses.push_back(FNFormat("%lld %lld", static_cast<long long>(type), static_cast<long long>(action)));
    }
    std::vector<std::string> presses;
};

// A car's strip standing along the left edge of a shown wide window.
class PWStatusBarCarStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 800, 480));
        window_->addSubview(bar_);
        window_->setHidden(false);
        bar_->setStyleDelegate(delegate_);
        bar_->requestStyle(400);
        bar_->forceUpdateToDataAnimated(record(5, "9:41"), false);
    }
    FNPoint middleOf(PWStatusBarButtonType type) const
    {
        auto button = bar_->buttonOfType(type);
        EXPECT_TRUE(button) << type;
        if (!button)
            return {};
        const FNRect frame = button->convertRectToView(button->bounds(), nullptr);
        return {frame.midX(), frame.midY()};
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWStatusBar> bar_ = std::make_shared<PWStatusBar>(FNRect::make(0, 0, PWStatusBar::kCarStripWidth, 480));
    std::shared_ptr<ButtonPressesDelegate> delegate_ = std::make_shared<ButtonPressesDelegate>();
    PWTouchInjector finger_;
};

} // namespace

// A finger's tap on a strip button tells the delegate its type; home is lowest, navigation and
// phone above it, each drawn.
TEST_F(PWStatusBarCarStripTest, TappedButtonsTellTheirType)
{
    struct Case {
        PWStatusBarButtonType type;
        const char* heard;
    };
    for (const Case& c : {Case{PWStatusBarButtonTypeHome, "0 0"}, Case{PWStatusBarButtonTypePhone, "2 0"},
                          Case{PWStatusBarButtonTypeMaps, "3 0"}}) {
        SCOPED_TRACE(c.heard);
        delegate_->presses.clear();
        finger_.tapAtPoint(middleOf(c.type));
        EXPECT_EQ(delegate_->presses, std::vector<std::string>{c.heard});
        auto image = bar_->buttonOfType(c.type)->currentImage();
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->bitmap());
    }
    EXPECT_GT(middleOf(PWStatusBarButtonTypeHome).y, middleOf(PWStatusBarButtonTypeMaps).y);
    EXPECT_GT(middleOf(PWStatusBarButtonTypeMaps).y, middleOf(PWStatusBarButtonTypePhone).y);
    EXPECT_FALSE(bar_->buttonOfType(PWStatusBarButtonTypeReport)) << "the report aid waits for its item";

    // A finger landing on the strip between its items presses nothing.
    delegate_->presses.clear();
    finger_.tapAtPoint(FNPoint{PWStatusBar::kCarStripWidth / 2, 200});
    EXPECT_TRUE(delegate_->presses.empty());
}

// Holding the home button asks once for its long press, and the lift taps nothing; a shorter hold
// is a tap.
TEST_F(PWStatusBarCarStripTest, HeldHomeButtonIsALongPress)
{
    const int held = finger_.touchDownAtPoint(middleOf(PWStatusBarButtonTypeHome));
    FNRunLoopTesting::advanceTimeForTesting(PWStatusBar::kHomeButtonHoldDuration + 0.1);
    finger_.liftTouch(held);
    EXPECT_EQ(delegate_->presses, std::vector<std::string>{"0 2"});

    delegate_->presses.clear();
    const int brief = finger_.touchDownAtPoint(middleOf(PWStatusBarButtonTypeHome));
    FNRunLoopTesting::advanceTimeForTesting(PWStatusBar::kHomeButtonHoldDuration / 2);
    finger_.liftTouch(brief);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(delegate_->presses, std::vector<std::string>{"0 0"});
}

// The report aid shows while the record enables its item, above the others; the buttons show only
// on a car style standing on its side.
TEST_F(PWStatusBarCarStripTest, ButtonsFollowTheRecordAndTheStyle)
{
    PWStatusBarData data = record(5, "9:41");
    data.itemIsEnabled[28] = 1;
    bar_->forceUpdateToDataAnimated(data, false);
    finger_.tapAtPoint(middleOf(PWStatusBarButtonTypeReport));
    EXPECT_EQ(delegate_->presses, std::vector<std::string>{"1 0"});
    EXPECT_LT(middleOf(PWStatusBarButtonTypeReport).y, middleOf(PWStatusBarButtonTypePhone).y);

    bar_->requestStyle(0);
    for (auto type : {PWStatusBarButtonTypeHome, PWStatusBarButtonTypeReport, PWStatusBarButtonTypePhone, PWStatusBarButtonTypeMaps})
        EXPECT_FALSE(bar_->buttonOfType(type)) << "not a car style: " << type;
    bar_->requestStyle(400);
    bar_->setFrame(FNRect::make(0, 0, 480, PWStatusBar::kCarStripWidth));
    EXPECT_FALSE(bar_->buttonOfType(PWStatusBarButtonTypeHome)) << "a car style lying along the top";
}

// Each override shows the double-height style of its activity; with several the lowest bit's
// wins, and bits without a style of their own leave the requested style.
TEST(PWStatusBarTest, OverridesShowTheirActivitysStyle)
{
    struct Case {
        std::int64_t requested;
        std::uint32_t overrides;
        std::int64_t shown;
    };
    const Case cases[] = {
        {1, 0, 1},          {0, 0x1, 200},    {0, 0x2, 201},    {1, 0x4, 202},      {0, 0x8, 203},
        {0, 0x10, 204},     {0, 0x20, 210},   {0, 0x40, 205},   {0, 0x80, 206},     {0, 0x100, 211},
        {0, 0x200, 210},    {0, 0x400, 207},  {0, 0x800, 208},  {0, 0x1000, 209},   {0, 0x1 | 0x800, 200},
        {0, 0x4 | 0x800, 202}, {3, 0x2000, 3}, {3, 0x8000 | 0x800, 208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FNFormat("%lld under %#x", static_cast<long long>(c.requested), c.overrides));
        const std::int64_t shown = PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(c.requested, c.overrides);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(PWStatusBar::isDoubleHeightStyle(shown), c.overrides != 0 && c.overrides != 0x2000);
    }
    EXPECT_FALSE(PWStatusBarStyleIsDoubleHeight(212));
    EXPECT_TRUE(PWStatusBarStyleIsDoubleHeight(200));
}

namespace {

// Counts the application's status-bar height changes and keeps the last duration.
struct HeightChanges {
    HeightChanges()
        : observation(FNNotificationCenter::defaultCenter()->addObserverForName(
              PWApplicationStatusBarHeightChangedNotification, nullptr, nullptr,
              [this](const std::shared_ptr<FNNotification>& note) {
                  ++count;
                  duration = note->userInfo()[PWApplicationStatusBarHeightChangedDurationKey].doubleValue();
              }))
    {
    }
    int count = 0;
    double duration = -1;
    std::shared_ptr<FNNotificationObservation> observation;
};

} // namespace

// An override coming makes the application's bar in its window ask for its style again: it takes
// the double height with its band and the override's text under the items, its window follows and
// the application hears the new height with the change's duration; a changed text is drawn anew,
// landscape draws the band single height, and the override going brings the plain bar back.
TEST(PWStatusBarWindowTest, AnOverrideComingAndGoingChangesTheBarsHeight)
{
    FNVirtualClockScope clock;
    struct Reset {
        ~Reset() { FNProcessState::resetForTesting(); }
    } reset;
    PWStatusBarServer::postStatusBarDataWithActions(record(5, "9:41"), 0);
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    window->setHidden(false);
    const auto& bar = window->statusBar();
    auto delegate = std::make_shared<OverridesDelegate>();
    bar->setStyleDelegate(delegate);
    bar->requestStyle(0);
    HeightChanges changes;
    ASSERT_EQ(window->frame().size.height, PWStatusBar::kHeight);

    PWStatusBarServer::postDoubleHeightStatusStringForStyle("Notes Is Using Your Location", 208);
    PWStatusBarServer::addStyleOverrides(0x800);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(bar->currentStyle(), 208);
    EXPECT_EQ(window->frame().size.height, PWStatusBar::kDoubleHeight);
    EXPECT_EQ(bar->bounds().size.height, PWStatusBar::kDoubleHeight);
    EXPECT_EQ(changes.count, 1);
    EXPECT_DOUBLE_EQ(changes.duration, 0.3);

    const auto picture = bar->layer()->contents();
    ASSERT_TRUE(picture);
    const double scale = picture->scale();
    const GXColor band = PWStatusBar::doubleHeightBackgroundColorForStyle(208);
    const auto pixel = [&](const std::shared_ptr<GXImage>& image, double x, double y) {
        return image->pixelAt(int(x * scale), int(y * scale));
    };
    const auto isBand = [&](const GXColor& color) {
        return std::fabs(color.red - band.red) < 0.01 && std::fabs(color.green - band.green) < 0.01 &&
               std::fabs(color.blue - band.blue) < 0.01 && color.alpha > 0.99;
    };
    EXPECT_TRUE(isBand(pixel(picture, 100, 2))) << "the band lies under the items";
    EXPECT_TRUE(isBand(pixel(picture, 2, 38)));
    // The text stands in the lower half, in the items' white, centred.
    const auto lightPixelsInRow = [&](const std::shared_ptr<GXImage>& image, double y, double fromX, double toX) {
        int light = 0;
        for (double x = fromX; x < toX; x += 0.5)
            light += std::min({pixel(image, x, y).red, pixel(image, x, y).green}) > 0.9;
        return light;
    };
    int textRows = 0;
    for (double y = 22; y < 38; y += 1)
        textRows += lightPixelsInRow(picture, y, 60, 260) > 0;
    EXPECT_GT(textRows, 5) << "the override's text";
    EXPECT_EQ(lightPixelsInRow(picture, 30, 0, 40), 0) << "centred, clear of the edges";
    EXPECT_EQ(lightPixelsInRow(picture, 30, 280, 320), 0);

    PWStatusBarServer::postDoubleHeightStatusStringForStyle("2 Apps Are Using Your Location", 208);
    EXPECT_NE(bar->layer()->contents(), picture) << "a new text is drawn";

    window->setOrientation(3);
    EXPECT_EQ(window->interfaceFrame().size.height, PWStatusBar::kHeight) << "single height in landscape";
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(isBand(pixel(bar->layer()->contents(), 100, 2))) << "the band stays";
    window->setOrientation(1);
    EXPECT_EQ(changes.count, 3);

    PWStatusBarServer::removeStyleOverrides(0x800);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(bar->currentStyle(), 0);
    EXPECT_EQ(window->frame().size.height, PWStatusBar::kHeight);
    EXPECT_EQ(changes.count, 4);
    EXPECT_EQ(pixel(bar->layer()->contents(), 100, 2).alpha, 0) << "no band";
    PWStatusBarServer::removeStyleOverrides(0x800);
    EXPECT_EQ(changes.count, 4) << "no change, nobody asked";
    EXPECT_EQ(delegate->asked, 3);
}

namespace {

// A window showing a long list scrolled down, at the given level.
struct ListWindow {
    explicit ListWindow(PWWindowLevel level)
    {
        window->setWindowLevel(level);
        list->setContentSize({320, 3000});
        list->setContentOffset({0, 900});
        window->addSubview(list);
        window->setHidden(false);
    }
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<PWScrollView> list = std::make_shared<PWScrollView>(FNRect::make(0, 0, 320, 480));
};

// A view that counts the fingers that lifted on it and those taken from it.
class CountingView : public PWView {
public:
    using PWView::PWView;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override
    {
        ++ended;
        PWView::touchesEnded(touches, event);
    }
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override
    {
        ++cancelled;
        PWView::touchesCancelled(touches, event);
    }
    int ended = 0;
    int cancelled = 0;
};

} // namespace

// A finger's tap on the application's bar brings the frontmost list beneath it to its top (a
// window in front with nothing to scroll lets it through), and the view under the finger does
// not take the tap as its own. A drag that starts on the bar still reaches what lies beneath:
// the window's own recognizers and the screen's pulls from the top.
TEST(PWStatusBarWindowTest, ATapOnTheBarScrollsTheListBeneathADragStillReachesIt)
{
    FNVirtualClockScope clock;
    struct Reset {
        ~Reset()
        {
            PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {});
            FNProcessState::resetForTesting();
        }
    } reset;
    auto barWindow = PWStatusBarWindow::sharedStatusBarWindow();
    barWindow->setHidden(false);
    barWindow->statusBar();
    ListWindow back(PWWindowLevelNormal);
    ListWindow front(PWWindowLevelNormal + 1);
    front.list->setScrollsToTop(false);
    auto under = std::make_shared<CountingView>(FNRect::make(0, 0, 320, 40));
    front.window->addSubview(under);
    PWTouchInjector finger;

    finger.tapAtPoint({160, 10});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(back.list->contentOffset().y, 0) << "the first list that takes the tap, behind one that does not";
    EXPECT_EQ(front.list->contentOffset().y, 900);
    EXPECT_EQ(under->ended, 0) << "the bar's tap is not also the view's";
    EXPECT_EQ(under->cancelled, 1);

    front.list->setScrollsToTop(true);
    finger.tapAtPoint({160, 10});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(front.list->contentOffset().y, 0);

    // A pull from the top: the screen's pan and the window's own pan both hear it, the list
    // beneath keeps its place and the view under the finger sees the lift.
    struct Heard {
        int began = 0;
        int ended = 0;
    } system, window;
    auto systemPan = std::make_shared<PWPanGestureRecognizer>();
    auto windowPan = std::make_shared<PWPanGestureRecognizer>();
    for (auto [pan, heard] : {std::pair{systemPan, &system}, std::pair{windowPan, &window}})
        pan->addTargetAction(under, [counts = heard](const std::shared_ptr<PWGestureRecognizer>& r) {
            counts->began += r->state() == PWGestureRecognizerState::Began;
            counts->ended += r->state() == PWGestureRecognizerState::Ended;
        });
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {systemPan});
    back.list->setContentOffset({0, 900});
    const auto pullDownFromTheBar = [&finger] {
        const int pull = finger.touchDownAtPoint({160, 5});
        FNRunLoopTesting::advanceTimeForTesting(0.05);
        finger.moveTouchToPoint(pull, {160, 120});
        FNRunLoopTesting::advanceTimeForTesting(0.05);
        finger.liftTouch(pull);
        FNRunLoopTesting::advanceTimeForTesting(1);
    };
    pullDownFromTheBar();
    EXPECT_EQ(system.began, 1);
    EXPECT_EQ(system.ended, 1);
    EXPECT_EQ(back.list->contentOffset().y, 900) << "a drag is no tap";

    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {});
    front.window->addGestureRecognizer(windowPan);
    pullDownFromTheBar();
    EXPECT_EQ(window.began, 1);
    EXPECT_EQ(window.ended, 1);
    EXPECT_EQ(back.list->contentOffset().y, 900);
}

// A finger's tap on a bar drawn inside a surface's window brings that window's topmost list to
// its top and leaves the windows beneath alone.
TEST(PWStatusBarWindowTest, ATapOnASurfacesBarScrollsItsListToTheTop)
{
    FNVirtualClockScope clock;
    struct Reset {
        ~Reset() { FNProcessState::resetForTesting(); }
    } reset;
    auto barWindow = PWStatusBarWindow::sharedStatusBarWindow();
    barWindow->setHidden(false);
    barWindow->statusBar();
    ListWindow back(PWWindowLevelNormal);
    PWTouchInjector finger;

    ListWindow sheet(PWWindowLevelStatusBar + 1);
    auto sheetBar = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, PWStatusBar::kHeight));
    sheet.window->addSubview(sheetBar);
    finger.tapAtPoint({160, 10});
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    EXPECT_GT(sheet.list->contentOffset().y, 0) << "animated";
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(sheet.list->contentOffset().y, 0);
    EXPECT_EQ(back.list->contentOffset().y, 900);

    // A list that does not take the tap is passed over for the one behind it in the sheet.
    sheet.list->setContentOffset({0, 900});
    auto inner = std::make_shared<PWScrollView>(FNRect::make(0, 100, 320, 100));
    inner->setContentSize({320, 1000});
    inner->setContentOffset({0, 300});
    inner->setScrollsToTop(false);
    sheet.window->insertSubviewAboveSubview(inner, sheet.list);
    finger.tapAtPoint({160, 10});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(sheet.list->contentOffset().y, 0);
    EXPECT_EQ(inner->contentOffset().y, 300);
}
