/*
 * Tests the call controller together with the chats it moves. A recording delegate turns each
 * report into a line of text, so a test can compare the whole sequence at once. Reports and
 * notices are delivered later on queues, so the tests script the chats first, then run the queues
 * until idle and only then check what was heard. The controller holds its delegates weakly, so
 * each test keeps its own in local variables. The shared controller and chat lists are process
 * state, reset after each test.
 */
#include "callcontrol/IQCallChat.h"
#include "callcontrol/IQCallController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// A delegate that writes down what it was told and whether it was told on its own queue.
class HeardReports : public IQCallControllerDelegate {
public:
    explicit HeardReports(std::shared_ptr<FNQueue> queue) : queue_(std::move(queue)) {}

    void callControllerDidReceiveInvitation(const std::shared_ptr<IQCallController>&,
                                            const std::shared_ptr<IQCallChat>& chat) override
    {
        note("invited " + chat->handle());
    }
    void callControllerDidStartOutgoingChat(const std::shared_ptr<IQCallController>&,
                                            const std::shared_ptr<IQCallChat>& chat) override
    {
        note("calling " + chat->handle());
    }
    void callControllerChatDidChangeState(const std::shared_ptr<IQCallController>&,
                                          const std::shared_ptr<IQCallChat>& chat, int state) override
    {
        note(chat->handle() + " state " + std::to_string(state));
    }
    void callControllerChatDidChangeHold(const std::shared_ptr<IQCallController>&,
                                         const std::shared_ptr<IQCallChat>& chat, bool held) override
    {
        note(chat->handle() + (held ? " held" : " resumed"));
    }

    std::vector<std::string> heard() const
    {
        // Reports may be noted on a background queue while the test reads from the main thread, so
        // both sides take the lock and the caller gets a copy.
        std::lock_guard lock(mutex_);
        return heard_;
    }
    bool allOnItsQueue() const
    {
        std::lock_guard lock(mutex_);
        return allOnItsQueue_;
    }

private:
    void note(std::string line)
    {
        std::lock_guard lock(mutex_);
        // Once false this stays false, so a single report on the wrong queue fails the check at
        // the end.
        allOnItsQueue_ = allOnItsQueue_ && queue_->isCurrent();
        heard_.push_back(std::move(line));
    }

    const std::shared_ptr<FNQueue> queue_;
    mutable std::mutex mutex_;
    std::vector<std::string> heard_;
    bool allOnItsQueue_ = true;
};

class IQCallControllerTest : public ::testing::Test {
protected:
    // Without this the chats, delegates and set-up count of one test would carry over into the
    // next.
    void TearDown() override { FNProcessState::resetForTesting(); }
    static void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
};

} // namespace

// Scripted chats reach each delegate on its own queue, in order, each report with the state it
// announced even when the chat has moved on before delivery: a video invitation answered, held,
// resumed and ended, and an outgoing audio chat that connects.
TEST_F(IQCallControllerTest, ChatsAreReportedToEachDelegateOnItsQueue)
{
    auto controller = IQCallController::sharedInstance();
    auto onMain = std::make_shared<HeardReports>(FNQueue::main());
    auto background = FNQueue::serial("chat-reports");
    auto onBackground = std::make_shared<HeardReports>(background);
    controller->addDelegateQueue(onMain, FNQueue::main());
    controller->addDelegateQueue(onBackground, background);
    // The set-up must come before the first chat, or the invitation would be missing from the
    // expected lines.
    controller->setupIQCallController();

    auto video = controller->receiveInvitation("ada@example.com", true);
    EXPECT_TRUE(video->isIncoming());
    EXPECT_EQ(IQCallChat::incomingInvitations(), (std::vector<std::shared_ptr<IQCallChat>>{video}));
    controller->connectChat(video);
    // Connecting takes the chat from state 1 to 3, which moves it from the invitations to the
    // chats at once, before any queue has run.
    EXPECT_TRUE(IQCallChat::incomingInvitations().empty());
    EXPECT_EQ(IQCallChat::chatList(), (std::vector<std::shared_ptr<IQCallChat>>{video}));
    controller->setChatOnHold(video, true);
    EXPECT_TRUE(video->isOnHold());
    controller->setChatOnHold(video, false);
    auto audio = controller->startChat("bob@example.com", false);
    EXPECT_FALSE(audio->isIncoming());
    EXPECT_EQ(audio->state(), 2);
    controller->connectChat(audio);
    video->endChat();
    EXPECT_EQ(IQCallChat::chatList(), (std::vector<std::shared_ptr<IQCallChat>>{audio}));
    // The main queue has not run yet, so its delegate knows nothing although the lists above have
    // already changed.
    EXPECT_TRUE(onMain->heard().empty()) << "told on a later turn of its queue";

    runUntilIdle();
    // The queue is serial, so this empty block runs only after the reports queued before it; when
    // it returns, the background delegate has heard them all.
    background->sync([] {});
    // The video chat is already in state 5 when these are delivered, yet its earlier line says
    // state 3, because each report carries its own value. Starting the audio chat is reported as a
    // call going out, so no line for state 2 appears.
    const std::vector<std::string> expected{
        "invited ada@example.com", "ada@example.com state 3", "ada@example.com held", "ada@example.com resumed",
        "calling bob@example.com", "bob@example.com state 3", "ada@example.com state 5",
    };
    EXPECT_EQ(onMain->heard(), expected);
    EXPECT_EQ(onBackground->heard(), expected);
    EXPECT_TRUE(onMain->allOnItsQueue());
    EXPECT_TRUE(onBackground->allOnItsQueue());
}

// Holding only applies to a chat going on; an ended chat comes off hold first; a state out of
// range and a missing chat change nothing.
TEST_F(IQCallControllerTest, HoldAndStateEdges)
{
    auto controller = IQCallController::sharedInstance();
    auto heard = std::make_shared<HeardReports>(FNQueue::main());
    controller->addDelegateQueue(heard, FNQueue::main());
    controller->setupIQCallController();
    auto ringing = controller->receiveInvitation("ada@example.com", true);
    // The chat is in state 1, outside the 2 to 4 that can be held, so neither the flag nor the
    // reports change.
    controller->setChatOnHold(ringing, true);
    EXPECT_FALSE(ringing->isOnHold()) << "a ringing chat cannot be held";
    controller->connectChat(ringing);
    controller->setChatOnHold(ringing, true);
    // The second hold finds the flag already set and adds no second line to the reports.
    controller->setChatOnHold(ringing, true);
    // State 9 is above the highest state, 5, so the chat keeps state 3 and nothing is reported.
    controller->setChatState(ringing, 9);
    controller->setChatState(nullptr, 3);
    controller->setChatOnHold(nullptr, true);
    EXPECT_EQ(ringing->state(), 3);
    // The chat is still held here, so ending it yields two reports, first the end of the hold and
    // then state 5.
    ringing->endChat();
    EXPECT_FALSE(ringing->isOnHold());
    runUntilIdle();
    EXPECT_EQ(heard->heard(), (std::vector<std::string>{"invited ada@example.com", "ada@example.com state 3",
                                                        "ada@example.com held", "ada@example.com resumed",
                                                        "ada@example.com state 5"}));
}

// A controller never set up tells nobody (the chats and their notices still come); a delegate
// that has gone is skipped and dropped; one added again is kept once.
TEST_F(IQCallControllerTest, ReportsWaitForTheSetUpAndSkipGoneDelegates)
{
    auto controller = IQCallController::sharedInstance();
    auto heard = std::make_shared<HeardReports>(FNQueue::main());
    auto gone = std::make_shared<HeardReports>(FNQueue::main());
    controller->addDelegateQueue(heard, FNQueue::main());
    // Adding the same delegate again replaces its entry; were it kept twice, the count below would
    // be 3 and each report would be heard twice.
    controller->addDelegateQueue(heard, FNQueue::main());
    controller->addDelegateQueue(gone, FNQueue::main());
    int notices = 0;
    // Counts the notices separately from the reports, since a chat posts them whether or not the
    // controller has been set up.
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        IQCallChatStateChangedNotification, nullptr, nullptr, [&notices](const auto&) { ++notices; });
    auto before = controller->receiveInvitation("early@example.com", true);
    runUntilIdle();
    // The invitation was dropped when it was made, not put off: the set-up below does not bring it
    // back, and the final list holds only state 5.
    EXPECT_TRUE(heard->heard().empty());
    EXPECT_EQ(notices, 1);

    controller->setupIQCallController();
    EXPECT_EQ(controller->delegates().size(), 2u);
    // This releases the last strong reference, so the controller's weak entry expires and
    // delegates() leaves it out without a call to removeDelegate.
    gone.reset();
    EXPECT_EQ(controller->delegates().size(), 1u);
    before->endChat();
    runUntilIdle();
    EXPECT_EQ(heard->heard(), (std::vector<std::string>{"early@example.com state 5"}));
    // One notice came from the invitation and one from the end of the chat.
    EXPECT_EQ(notices, 2);
    // The observer's block refers to the local counter, so the observation is ended before the
    // counter goes out of scope.
    observation->cancel();
}
