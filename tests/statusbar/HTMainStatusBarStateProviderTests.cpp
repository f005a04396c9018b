#include "HTStatusBarTestSupport.h"

#include "foundation/FNAssert.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"

namespace {

// A phone registered with its operator at full signal, its main provider posting to the server.
class HTMainStatusBarStateProviderTest : public HTStatusBarTestCase {
protected:
    HTMainStatusBarStateProviderTest()
    {
        HTReportRadioInService("Hearth Mobile", 4);
        provider_ = HTMainStatusBarStateProvider::sharedInstance();
    }
    static const PWStatusBarData& posted() { return PWStatusBarServer::currentData(); }
    static std::uint64_t posts() { return PWStatusBarServer::postCount(); }

    std::shared_ptr<HTMainStatusBarStateProvider> provider_;
};

} // namespace

// The provider's creation posts the whole record to the server once.
TEST_F(HTMainStatusBarStateProviderTest, CreationPostsTheRecord)
{
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(posted().itemIsEnabled[4], 1);
    EXPECT_EQ(std::string(posted().serviceString), "Hearth Mobile");
    EXPECT_EQ(posted().gsmSignalStrengthBars, 4);
}

// Two changes in one aggregator block reach the server as one post.
TEST_F(HTMainStatusBarStateProviderTest, OneBlockIsOneServerPost)
{
    const std::uint64_t before = posts();
    auto aggregator = HTStatusBarStateAggregator::sharedInstance();
    aggregator->beginCoalescentBlock();
    aggregator->setAlarmEnabled(true);
    TYSimulatedRadio::sharedInstance()->reportSignalStrength(-90, 1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(posts(), before);
    aggregator->endCoalescentBlock();
    EXPECT_EQ(posts(), before + 1);
    EXPECT_EQ(posted().itemIsEnabled[14], 1);
    EXPECT_EQ(posted().gsmSignalStrengthBars, 1);
}

// Requestors are counted per item: item 4 hidden by two needs both to let go, the same requestor
// twice needs two enables, and every change of the hidden state is one post.
TEST_F(HTMainStatusBarStateProviderTest, RequestorsHideAnItem)
{
    auto r1 = std::make_shared<FNObject>();
    auto r2 = std::make_shared<FNObject>();
    const struct {
        const char* step;
        std::function<void()> run;
        bool shown;
        std::uint64_t newPosts;
    } steps[] = {
        {"r1 disables", [&] { provider_->disableStatusBarItemRequestor(4, r1); }, false, 1},
        {"r2 disables", [&] { provider_->disableStatusBarItemRequestor(4, r2); }, false, 0},
        {"r1 enables", [&] { provider_->enableStatusBarItemRequestor(4, r1); }, false, 0},
        {"r1 enables again (never counted)", [&] { provider_->enableStatusBarItemRequestor(4, r1); }, false, 0},
        {"r2 enables", [&] { provider_->enableStatusBarItemRequestor(4, r2); }, true, 1},
        {"r1 disables twice", [&] {
             provider_->disableStatusBarItemRequestor(4, r1);
             provider_->disableStatusBarItemRequestor(4, r1);
         }, false, 1},
        {"r1 enables once", [&] { provider_->enableStatusBarItemRequestor(4, r1); }, false, 0},
        {"r1 enables twice", [&] { provider_->enableStatusBarItemRequestor(4, r1); }, true, 1},
    };
    for (const auto& s : steps) {
        const std::uint64_t before = posts();
        s.run();
        EXPECT_EQ(posted().itemIsEnabled[4] == 1, s.shown) << s.step;
        EXPECT_EQ(posts() - before, s.newPosts) << s.step;
    }
    EXPECT_EQ(HTStatusBarStateAggregator::sharedInstance()->_statusBarData().itemIsEnabled[4], 1);
    EXPECT_THROW(provider_->disableStatusBarItemRequestor(29, r1), FNInternalInconsistencyException);
    EXPECT_THROW(provider_->disableStatusBarItemRequestor(4, nullptr), FNInternalInconsistencyException);
}

// Cloaked, the telephony and Bluetooth items are off in every post while the aggregator keeps
// them on; a change of a hidden value alone posts nothing, actions always post.
TEST_F(HTMainStatusBarStateProviderTest, CloakedItemsPostOnlyForActions)
{
    provider_->setTelephonyAndBluetoothItemsCloaked(true);
    EXPECT_EQ(posted().itemIsEnabled[3], 0);
    EXPECT_EQ(posted().itemIsEnabled[4], 0);
    EXPECT_EQ(HTStatusBarStateAggregator::sharedInstance()->_statusBarData().itemIsEnabled[3], 1);

    const std::uint64_t before = posts();
    TYSimulatedRadio::sharedInstance()->reportSignalStrength(-80, 2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(HTStatusBarStateAggregator::sharedInstance()->_statusBarData().gsmSignalStrengthBars, 2);
    EXPECT_EQ(posts(), before);

    HTStatusBarStateAggregator::sharedInstance()->sendStatusBarActions(9);
    ASSERT_EQ(posts(), before + 1);
    EXPECT_EQ(PWStatusBarServer::recentPosts().back().actions, 9u);
    EXPECT_EQ(posted().itemIsEnabled[3], 0);

    provider_->setTelephonyAndBluetoothItemsCloaked(false);
    EXPECT_EQ(posted().itemIsEnabled[3], 1);
    EXPECT_EQ(posted().gsmSignalStrengthBars, 2);
}

// The time flag of the shell's own bar does not touch the record; only a change reaches the bar.
TEST_F(HTMainStatusBarStateProviderTest, EnableTimeCrossfadesTheOwnBar)
{
    auto bar = PWApplication::sharedApplication() ? PWApplication::sharedApplication()->statusBar() : nullptr;
    const std::uint64_t before = posts();
    provider_->enableTime(true);
    EXPECT_TRUE(provider_->isTimeEnabled());
    provider_->enableTimeCrossfadeCrossfadeDuration(false, true, 0.25);
    EXPECT_FALSE(provider_->isTimeEnabled());
    if (bar) {
        EXPECT_FALSE(bar->showsTime());
    }
    EXPECT_EQ(posts(), before);
}
