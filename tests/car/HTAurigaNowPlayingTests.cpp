#include "car/HTAurigaNowPlayingController.h"

#include "foundation/FNAssert.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "toolkit/PWPress.h"

namespace {

// The car's now-playing controller against the simulated media service, on the virtual clock.
class HTAurigaNowPlayingTest : public HTShellTestCase {
protected:
    void offerService(double replyDelay = 0)
    {
        auto service = HTSUIRemoteViewService::sharedInstance();
        service->setReplyDelay(replyDelay);
        service->offerViewControllerClassServing(HTAurigaNowPlayingService::kServiceBundleIdentifier,
                                                 HTAurigaNowPlayingService::kViewControllerClassName,
                                                 [this](const auto& remote) { served_.push_back(remote); });
    }
    std::size_t requests() const { return HTSUIRemoteViewService::sharedInstance()->requests().size(); }
    // The media service's process dies under the installed view.
    void failInstalled()
    {
        ASSERT_TRUE(controller_->service());
        controller_->service()->remoteViewController()->terminateWithError(FNError{"test", 1, "crashed"});
    }
    void start()
    {
        controller_ = HTAurigaNowPlayingController::make();
        controller_->view()->setFrame(FNRect::make(0, 0, 756, 480));
    }

    std::vector<std::shared_ptr<HTSUIRemoteViewController>> served_;
    std::shared_ptr<HTAurigaNowPlayingController> controller_;
};

} // namespace

// The first four failures in a row reconnect at once; the fifth within a minute waits 5 s; one
// more 70 s after the last reconnect goes at once again, counted from 1.
TEST_F(HTAurigaNowPlayingTest, ReconnectionIsThrottled)
{
    offerService();
    start();
    runUntilIdle();
    EXPECT_TRUE(controller_->isActive());
    EXPECT_EQ(requests(), 1u);
    for (unsigned failure = 1; failure <= 4; ++failure) {
        failInstalled();
        EXPECT_FALSE(controller_->isActive());
        runUntilIdle();
        EXPECT_EQ(requests(), 1u + failure);
        EXPECT_TRUE(controller_->isActive());
    }
    failInstalled();
    EXPECT_TRUE(log_.contains("car now playing service terminated unexpectedly; throttling reconnection (5)."));
    advance(4.9);
    runUntilIdle();
    EXPECT_EQ(requests(), 5u);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(requests(), 6u);
    EXPECT_TRUE(controller_->isActive());

    advance(70);
    runUntilIdle();
    failInstalled();
    runUntilIdle();
    EXPECT_EQ(requests(), 7u);
    EXPECT_EQ(controller_->reactivateAttempt(), 1u);
    EXPECT_TRUE(log_.contains("car now playing service terminated unexpectedly; attempting to reconnect immediately (1)."));
    EXPECT_TRUE(log_.contains("vc didTerminateWithError: crashed"));
}

// A termination heard from a service that is no longer installed is ignored.
TEST_F(HTAurigaNowPlayingTest, StaleTerminationIsIgnored)
{
    offerService();
    start();
    runUntilIdle();
    auto old = controller_->service();
    failInstalled();
    runUntilIdle();
    const auto asked = requests();
    controller_->nowPlayingServiceDidTerminateWithError(old.get(), FNError{"test", 2, "late"});
    runUntilIdle();
    EXPECT_EQ(requests(), asked);
    EXPECT_TRUE(controller_->isActive());
}

// A waiter with timeout 0 hears no on the next turn unless the view is live; three waiters hear
// yes once when it connects; a waiter on a live view hears yes at once.
TEST_F(HTAurigaNowPlayingTest, WaitersHearOnce)
{
    offerService(1);
    start();
    std::vector<std::string> heard;
    controller_->notifyWhenActiveWithTimeout([&heard](bool active) { heard.push_back(active ? "zero yes" : "zero no"); }, 0);
    for (int waiter = 0; waiter < 3; ++waiter)
        controller_->notifyWhenActiveWithTimeout([&heard](bool active) { heard.push_back(active ? "yes" : "no"); }, 5);
    EXPECT_TRUE(heard.empty());
    runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string>{"zero no"});
    advance(1);
    runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"zero no", "yes", "yes", "yes"}));
    advance(10);
    runUntilIdle();
    EXPECT_EQ(heard.size(), 4u);
    controller_->notifyWhenActiveWithTimeout([&heard](bool active) { heard.push_back(active ? "live" : "dead"); }, 0);
    EXPECT_EQ(heard.back(), "live");
}

// Waiters left when the controller goes hear no.
TEST_F(HTAurigaNowPlayingTest, WaitersHearNoWhenTheControllerGoes)
{
    offerService(3);
    start();
    std::vector<bool> heard;
    controller_->notifyWhenActiveWithTimeout([&heard](bool active) { heard.push_back(active); }, 5);
    controller_.reset();
    EXPECT_EQ(heard, std::vector<bool>{false});
    advance(10);
    runUntilIdle();
    EXPECT_EQ(heard.size(), 1u);
}

// The presentation waits at most 10 s for the view and then says so.
TEST_F(HTAurigaNowPlayingTest, PresentationDelayEndsAfterTenSeconds)
{
    offerService(20);
    start();
    EXPECT_TRUE(controller_->isDelayingPresentation());
    advance(9.9);
    runUntilIdle();
    EXPECT_TRUE(controller_->isDelayingPresentation());
    advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(controller_->isDelayingPresentation());
    EXPECT_TRUE(log_.contains("Delayed presentation timed out [com.varnel.MusicUIService -> "
                              "MusicUIServiceCarDisplayBrowsableContentViewController]."));
    advance(10);
    runUntilIdle();
    EXPECT_TRUE(controller_->isActive());
}

// A service that is not there fails each request with the log line.
TEST_F(HTAurigaNowPlayingTest, MissingServiceFailsTheRequest)
{
    ASSERT_NO_FATAL_FAILURE(HTDescribeDeviceWithoutViewServices());
    start();
    runUntilIdle();
    EXPECT_FALSE(controller_->isActive());
    EXPECT_FALSE(controller_->isDelayingPresentation() && requests() == 0);
    EXPECT_TRUE(log_.contains("vc request failed [com.varnel.MusicUIService -> "
                              "MusicUIServiceCarDisplayBrowsableContentViewController]"));
}

// A state set before the view connects reaches the service as it is installed; later states at once.
TEST_F(HTAurigaNowPlayingTest, StateReachesTheService)
{
    offerService(1);
    start();
    controller_->switchToState({"nowplaying", "com.varnel.Music"});
    advance(1);
    runUntilIdle();
    ASSERT_EQ(served_.size(), 1u);
    ASSERT_EQ(served_[0]->messages().size(), 1u);
    EXPECT_EQ(served_[0]->messages()[0].second["state"], FNValue("nowplaying"));
    controller_->switchToState({"current", "com.varnel.Music"});
    controller_->switchToState({"current", "com.varnel.Music"});
    EXPECT_EQ(served_[0]->messages().size(), 2u);
    EXPECT_EQ(served_[0]->messages()[1].second["bundleIdentifier"], FNValue("com.varnel.Music"));
    EXPECT_EQ(controller_->service()->view()->frame(), FNRect::make(0, 0, 756, 480));
}

namespace {

struct HTAurigaNowPlayingTestWindowDelegate : HTAurigaWindowDelegate {
    int backs = 0;
    void aurigaWindowDidTriggerUnhandledBack(PWWindow*) override { ++backs; }
};

} // namespace

// Each back press that ends in the now-playing window is one unhandled back; other presses are
// swallowed.
TEST_F(HTAurigaNowPlayingTest, BackPressesBecomeUnhandledBack)
{
    auto window = std::make_shared<HTAurigaNowPlayingWindow>(nullptr, "car now playing");
    auto delegate = std::make_shared<HTAurigaNowPlayingTestWindowDelegate>();
    window->setAurigaWindowDelegate(delegate);
    auto back = std::make_shared<PWPress>(7, 0);
    auto select = std::make_shared<PWPress>(4, 0);
    window->pressesBegan({back, select}, nullptr);
    window->pressesEnded({back, select}, nullptr);
    window->pressesEnded({back}, nullptr);
    EXPECT_EQ(delegate->backs, 2);
}
