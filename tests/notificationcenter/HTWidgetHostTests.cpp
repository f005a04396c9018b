/*
 * Runs the out-of-process widget host against a scripted extension and checks what each side
 * hears. A test sets the extension's script, makes a host, connects it, shows its view and asks
 * for the remote view to be inserted, then reads completions, the connection's recorded calls, the
 * host's request state and the log. The delegate and the test share one extension object, so a
 * script set by the test reaches the host through the delegate. A second fixture builds on the
 * first with a smaller screen and stored snapshot and state files.
 */
#include "core/HTDefaults.h"
#include "foundation/FNExtension.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "notificationcenter/_HTBrokenWidgetView.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLYPackageView.h"
#include "aggregation/AGClient.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "stagehand/SHSystemApp.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Answers a widget host as the widget column does: the extension, a reconnection when wanted
// (connecting and inserting again), the column's size and margins, and the row heights it hears.
class WidgetHostTestDelegate : public FNObject, public HTWidgetViewControllerDelegate {
public:
    // Null makes the host find no service for its widget, which is how the test of a missing
    // extension works.
    std::shared_ptr<FNExtension> extension;
    bool reconnect = false;
    int reconnections = 0;
    std::vector<float> heights;
    std::vector<std::string> events;
    // The height of 400 is the ceiling in the test of requested heights: a request for 1000 is cut
    // to 400.
    FNSize maxSize{320, 400};

    std::shared_ptr<FNExtension> extensionForWidget(const std::shared_ptr<HTWidgetViewController>&) override { return extension; }
    bool widgetShouldAttemptReconnectionAfterUnanticipatedDisconnection(const std::shared_ptr<HTWidgetViewController>&) override
    {
        return reconnect;
    }
    void attemptReconnectionAfterUnanticipatedDisconnection(const std::shared_ptr<HTWidgetViewController>& widget) override
    {
        ++reconnections;
        // A strong pointer captured here could keep the host alive through a completion that the
        // host itself holds.
        std::weak_ptr<HTWidgetViewController> weak = widget;
        widget->connectRemoteViewControllerWithCompletionHandler([this, weak](bool connected) {
            // Recorded before the insertion is asked for, and also when the connection is refused,
            // in which case nothing is inserted.
            events.push_back(connected ? "reconnected" : "reconnect refused");
            if (auto host = weak.lock(); host && connected)
                host->requestInsertionOfRemoteViewWithCompletionHandler(nullptr);
        });
    }
    FNSize maxSizeForWidget(const std::shared_ptr<HTWidgetViewController>&) override { return maxSize; }
    FNEdgeInsets marginInsetsForWidget(const std::shared_ptr<HTWidgetViewController>&) override { return {8, 8, 8, 8}; }
    std::function<void()> widgetDidUpdatePreferredHeightCompletion(const std::shared_ptr<HTWidgetViewController>&, float height,
                                                                    std::function<void()> completion) override
    {
        // The height is noted when the host announces it; the row's own change is noted only when
        // the host runs the function returned below.
        heights.push_back(height);
        if (completion)
            events.push_back("completion offered");
        // Holds its own copy of the completion, because it runs after this call has returned. The
        // row is resized first and the completion follows.
        return [this, completion] {
            events.push_back("row resized");
            if (completion)
                completion();
        };
    }
};

// A host that asks for a second forwarded transition while the toolkit tells it of the first.
class NestingWidgetHost : public _HTWidgetViewControllerOutOfProcess {
public:
    using _HTWidgetViewControllerOutOfProcess::_HTWidgetViewControllerOutOfProcess;
    // Stays unset until the inner request is answered, so a request that got no answer would fail
    // the test too.
    std::optional<bool> nested;
    void viewWillAppear(bool animated) override
    {
        _HTWidgetViewControllerOutOfProcess::viewWillAppear(animated);
        // Runs while the outer begin is still in progress, since the toolkit calls viewWillAppear
        // from within it.
        beginAppearanceTransitionAnimatedCompletion(true, false, [this](bool done) { nested = done; });
    }
};

// Catches the answer of one completion. The handler points back at this object, so the object must
// stay in place until the answer has come. An unset value means not answered yet:
// EXPECT_FALSE(result.value) checks for no answer, whereas an answer of no is compared with
// optional(false).
struct WidgetHostResult {
    std::optional<bool> value;
    HTWidgetViewController::Completion handler()
    {
        return [this](bool result) {
            // Tests whether the optional is set, not what it holds, so a second call is caught
            // even when the first answer was no.
            EXPECT_FALSE(value) << "completion called twice";
            value = result;
        };
    }
};

class HTWidgetHostTest : public HTShellTestCase {
protected:
    // Called before the boot.
    virtual void prepareDevice() {}
    void SetUp() override
    {
        // Device changes must come before the boot, so that the shell starts with them; a derived
        // fixture makes them in this hook.
        prepareDevice();
        boot();
        HTDefaults::localDefaults()->notificationCenterDefaults()->setWidgetLoggingEnabled(true);
        HTFSetLogEnabledForTesting(true);
        // The same object as extension_, so setScript() on the fixture's member changes what the
        // host meets at its next connection.
        delegate_->extension = extension_;
    }
    void TearDown() override
    {
        HTFSetLogEnabledForTesting(false);
        HTDefaults::localDefaults()->notificationCenterDefaults()->setWidgetLoggingEnabled(false);
    }
    template <typename Host = _HTWidgetViewControllerOutOfProcess>
    std::shared_ptr<Host> makeHost(const std::string& identifier = "W")
    {
        // Calls the constructor directly. Tests that expect a host to pick up a stored snapshot or
        // state file create it with make() instead.
        auto host = std::make_shared<Host>(identifier, std::nullopt);
        host->setDelegate(delegate_);
        return host;
    }
    bool connect(const std::shared_ptr<_HTWidgetViewControllerOutOfProcess>& host)
    {
        // The handler points at this local, so the answer must come during runUntilIdle(). A test
        // whose extension answers after a delay therefore makes the request itself and keeps its
        // own result.
        WidgetHostResult result;
        host->connectRemoteViewControllerWithCompletionHandler(result.handler());
        runUntilIdle();
        // No answer counts as a failed connection.
        return result.value.value_or(false);
    }
    // The host's view on the screen, appeared, as a row of the Today page shows it.
    void show(const std::shared_ptr<_HTWidgetViewControllerOutOfProcess>& host)
    {
        // Above alert level, so the view lies in front of windows at lower levels; the broken-view
        // test taps it by its place on the screen.
        window_->setWindowLevel(PWWindowLevelAlert + 10);
        window_->setFrame(PWScreen::mainScreen()->bounds());
        window_->setHidden(false);
        host->view()->setFrame(FNRect::make(0, 100, 320, 110));
        // The view is in a window before the transition starts, and begin and end follow as a
        // pair, so the host has fully appeared when this returns.
        window_->addSubview(host->view());
        host->beginAppearanceTransitionAnimatedCompletion(true, false, nullptr);
        host->endAppearanceTransitionWithCompletion(nullptr);
        runUntilIdle();
    }
    bool remoteViewShown(const std::shared_ptr<_HTWidgetViewControllerOutOfProcess>& host) const
    {
        // Three things must agree: a remote controller exists, the host reports its view as
        // visible, and that view really sits inside the host's own. The order matters, since the
        // later parts use the controller that the first one checks.
        return host->remoteViewController() && host->_isRemoteViewVisible() &&
               host->remoteViewController()->viewIfLoaded()->superview() == host->viewIfLoaded();
    }
    // Matches by prefix because the rest of a recorded call, such as a transaction's identifier,
    // differs from run to run. The space at the end of prefixes like "open 1 " keeps them from
    // matching a longer number.
    static bool called(const std::shared_ptr<FNExtensionConnection>& connection, const std::string& prefix)
    {
        const auto calls = connection->calls();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); });
    }

    std::shared_ptr<WidgetHostTestDelegate> delegate_ = std::make_shared<WidgetHostTestDelegate>();
    std::shared_ptr<FNExtension> extension_ = std::make_shared<FNExtension>("com.example.weather.widget");
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
};

// A connection asked for again within the coalescing second survives: the pending disconnection
// is refused, the service is never told to go, and no request is left in progress.
TEST_F(HTWidgetHostTest, ConnectDisconnectConnectWithinASecondKeepsTheConnection)
{
    auto host = makeHost();
    ASSERT_TRUE(connect(host));
    auto connection = extension_->currentConnection();
    ASSERT_TRUE(connection);
    // The delegate gives 8 on every side, but the third value reaches the extension as 39, which
    // is 31 more.
    EXPECT_EQ(connection->inputItems().at(0)["NZExtensionItemUserInfoDefaultMarginsKey"].stringValue(), "{8, 8, 39, 8}");

    WidgetHostResult disconnected, reconnected;
    host->disconnectRemoteViewControllerWithCompletionHandler(disconnected.handler());
    // Half of the one-second delay is over, so the disconnection is still pending when the new
    // connection is asked for.
    advance(0.5);
    host->connectRemoteViewControllerWithCompletionHandler(reconnected.handler());
    // Well past the moment at which the disconnection would have fired, so a timer left running
    // would show here.
    advance(2);
    // The overtaken disconnection is answered no rather than dropped, and the connection answers
    // yes without a second request to the extension.
    EXPECT_EQ(disconnected.value, std::optional<bool>(false));
    EXPECT_EQ(reconnected.value, std::optional<bool>(true));
    EXPECT_EQ(HTStringFromWidgetRequestState(host->requestState()), "HTWidgetRequestStateNone");
    EXPECT_TRUE(connection->isRunning());
    EXPECT_FALSE(called(connection, "disconnect"));
    EXPECT_EQ(extension_->requestCount(), 1);
    EXPECT_TRUE(log_.contains("HTWidgetLog(W): Connection requested with pending disconnection - invalidating disconnection timer"));

    // Left alone, the disconnection happens a second later and the extension's request is cancelled.
    WidgetHostResult gone;
    host->disconnectRemoteViewControllerWithCompletionHandler(gone.handler());
    // 0.9 s and then 0.2 s more put the checks on both sides of the one-second delay.
    advance(0.9);
    EXPECT_FALSE(gone.value);
    EXPECT_TRUE(connection->isRunning());
    advance(0.2);
    EXPECT_EQ(gone.value, std::optional<bool>(true));
    EXPECT_FALSE(connection->isRunning());
    // Exactly one request was cancelled, and it is the one this connection was made by.
    EXPECT_EQ(extension_->cancelledRequests(), std::vector<std::string>{connection->requestIdentifier()});
    EXPECT_FALSE(host->remoteViewController());
    EXPECT_EQ(host->requestState(), HTWidgetRequestStateNone);
}

// Requests that cannot be served are refused with their reason, never thrown.
TEST_F(HTWidgetHostTest, RefusedConnectionsAndDisconnectionsSayWhy)
{
    {
        auto host = makeHost();
        WidgetHostResult result;
        // With nothing to sever the answer is yes at once, and no timer is started.
        host->disconnectRemoteViewControllerWithCompletionHandler(result.handler());
        EXPECT_EQ(result.value, std::optional<bool>(true)) << "never connected is disconnected";
        EXPECT_FALSE(host->hasPendingDisconnection());
    }
    {
        auto host = makeHost();
        WidgetHostResult first, second;
        host->connectRemoteViewControllerWithCompletionHandler(first.handler());
        // Asked before the run loop has turned, so the first request is still in progress. Only
        // the second is refused; the first goes on to succeed.
        host->connectRemoteViewControllerWithCompletionHandler(second.handler());
        EXPECT_EQ(second.value, std::optional<bool>(false));
        EXPECT_TRUE(log_.contains("Can't request remote view controller: Already requesting remote view controller"));
        runUntilIdle();
        EXPECT_EQ(first.value, std::optional<bool>(true));

        WidgetHostResult once, twice;
        host->disconnectRemoteViewControllerWithCompletionHandler(once.handler());
        // The second disconnection is refused while the first keeps its timer and is answered
        // after its second has passed.
        host->disconnectRemoteViewControllerWithCompletionHandler(twice.handler());
        EXPECT_EQ(twice.value, std::optional<bool>(false));
        EXPECT_TRUE(log_.contains("Disconnection requested with disconnection pending - ignoring"));
        advance(1.1);
        EXPECT_EQ(once.value, std::optional<bool>(true));
    }
    {
        auto host = makeHost("com.example.gone.widget");
        // The delegate is shared by the blocks of this test, so the extension is put back at the
        // end of this one.
        delegate_->extension = nullptr;
        EXPECT_FALSE(connect(host));
        EXPECT_TRUE(log_.contains("No service found for identifier (com.example.gone.widget)"));
        delegate_->extension = extension_;
    }
    {
        FNExtensionScript failing;
        failing.connectError = FNError{"FNExtensionErrorDomain", 3, "The extension could not start."};
        extension_->setScript(failing);
        auto host = makeHost();
        EXPECT_FALSE(connect(host));
        EXPECT_TRUE(log_.contains("Unable to load widget view controller with service (com.example.weather.widget): The extension "
                                  "could not start."));
        EXPECT_FALSE(host->requestingRemoteViewController());
        extension_->setScript({});
        // The same host tries again, so the failure must have cleared its mark of a request in
        // progress.
        EXPECT_TRUE(connect(host)) << "a failed attempt blocks no later one";
    }
    {
        // A disconnection while the extension is still answering severs the connection that comes.
        FNExtensionScript slow;
        // Long enough to place the disconnection between the request and the extension's answer.
        slow.connectDelay = 0.5;
        extension_->setScript(slow);
        auto host = makeHost();
        WidgetHostResult connected, disconnected;
        host->connectRemoteViewControllerWithCompletionHandler(connected.handler());
        runUntilIdle();
        // This form does not wait for the coalescing second, so it arrives while no connection
        // exists yet.
        host->_disconnectRemoteViewControllerImmediatelyWithCompletionHandler(disconnected.handler());
        advance(1);
        EXPECT_EQ(disconnected.value, std::optional<bool>(true));
        // The extension did answer and a connection was made, but it is ended and never becomes
        // the host's remote controller.
        ASSERT_TRUE(extension_->currentConnection());
        EXPECT_FALSE(extension_->currentConnection()->isRunning());
        EXPECT_FALSE(host->remoteViewController());
        EXPECT_EQ(host->requestState(), HTWidgetRequestStateNone);
        extension_->setScript({});
        // Asked of the same host: the interrupted attempt has to release whatever it held, or this
        // connection would never be answered.
        EXPECT_TRUE(connect(host)) << "the connection queue was not left held";
    }
}

// An extension that ends on its own is reconnected once; a second end within 8 s shows the broken
// view and refuses connections until the user taps it.
TEST_F(HTWidgetHostTest, TwoUnexpectedEndsShowTheBrokenViewUntilTapped)
{
    delegate_->reconnect = true;
    auto host = makeHost();
    ASSERT_TRUE(connect(host));
    show(host);
    // The host has to be connected and shown by now; the insertion then ends with the remote view
    // inside the host's view.
    host->requestInsertionOfRemoteViewWithCompletionHandler(nullptr);
    runUntilIdle();
    ASSERT_TRUE(remoteViewShown(host));

    extension_->currentConnection()->terminateUnexpectedly();
    // The whole recovery runs in this one turn: the host notices the end, the delegate reconnects
    // it and, once connected, asks for the insertion again.
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Widget with identifier 'W' disconnected unexpectedly"), 1u);
    EXPECT_EQ(delegate_->reconnections, 1);
    EXPECT_EQ(extension_->connections().size(), 2u);
    EXPECT_TRUE(remoteViewShown(host)) << "the reconnected widget is shown again";

    // Less than the 8 s named in the log line below, so the second end counts together with the
    // first.
    advance(6.9);
    extension_->currentConnection()->terminateUnexpectedly();
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Widget with identifier 'W' disconnected unexpectedly"), 2u);
    // The delegate would still agree to a reconnection, so it is the host that stops here.
    EXPECT_EQ(delegate_->reconnections, 1) << "no reconnection after the second end";
    EXPECT_TRUE(log_.contains("Two crashes within interval (8) - we're done"));
    ASSERT_TRUE(host->brokenView());
    EXPECT_EQ(host->contentProvidingView(), host->brokenView());
    window_->layoutIfNeeded();
    EXPECT_TRUE(HTRenderViewToTestImage(host->view(), "widget-host-broken", 2));
    EXPECT_TRUE(host->isBlacklisted());
    // While blacklisted, even a direct request is refused, not only the automatic reconnection.
    EXPECT_FALSE(connect(host));
    EXPECT_TRUE(log_.contains("Can't request remote view controller: Remote view controller is blacklisted"));

    window_->layoutIfNeeded();
    // The layout above has to come first, since the tap is aimed at the middle of the broken
    // view's final place.
    const FNRect broken = host->brokenView()->convertRectToView(host->brokenView()->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({broken.midX(), broken.midY()});
    runUntilIdle();
    EXPECT_FALSE(host->isBlacklisted());
    // The tap lifts the blacklist and goes through the same delegate call as the automatic
    // recovery. The three connections are the first one, the recovered one and the tapped one.
    EXPECT_EQ(delegate_->reconnections, 2);
    EXPECT_EQ(extension_->connections().size(), 3u);
    EXPECT_TRUE(remoteViewShown(host));
    EXPECT_FALSE(host->brokenView()) << "the broken view goes once the remote view is back";
}

// Ends further apart than 8 s are each reconnected.
TEST_F(HTWidgetHostTest, UnexpectedEndsFarApartAreEachReconnected)
{
    delegate_->reconnect = true;
    auto host = makeHost();
    ASSERT_TRUE(connect(host));
    for (int end = 0; end < 3; ++end) {
        extension_->currentConnection()->terminateUnexpectedly();
        runUntilIdle();
        // Each end comes 8.5 s after the one before, so no two fall within 8 s, and even a third
        // is still reconnected.
        advance(8.5);
    }
    EXPECT_EQ(delegate_->reconnections, 3);
    EXPECT_FALSE(host->isBlacklisted());
    EXPECT_FALSE(host->brokenView());
}

// Appearance goes to the extension as transactions it closes; a silent extension's view is shown
// once 5 s have passed.
TEST_F(HTWidgetHostTest, RemoteViewIsInsertedWhenTheExtensionHasAppearedOrAfterFiveSeconds)
{
    {
        auto host = makeHost();
        // Shown before it is connected, so the host has already appeared when the insertion is
        // asked for and the extension is told of an appearance right away.
        show(host);
        ASSERT_TRUE(connect(host));
        WidgetHostResult inserted;
        host->requestInsertionOfRemoteViewWithCompletionHandler(inserted.handler());
        runUntilIdle();
        EXPECT_EQ(inserted.value, std::optional<bool>(true));
        EXPECT_TRUE(remoteViewShown(host));
        EXPECT_TRUE(called(extension_->currentConnection(), "open 1 "));
        EXPECT_EQ(host->remoteViewController()->_appearanceState(), PWAppearanceState::Appeared);
        // The default script closes each transaction it is sent, so none is left open once the run
        // loop is idle.
        EXPECT_EQ(host->openAppearanceTransactionCount(), 0u);

        // Going away is forwarded as a disappearing transaction, its completion when the extension closed it.
        WidgetHostResult disappearing;
        host->beginAppearanceTransitionAnimatedCompletion(false, false, disappearing.handler());
        // No answer yet, as opposed to an answer of no: the completion waits for the extension to
        // close the transaction.
        EXPECT_FALSE(disappearing.value);
        runUntilIdle();
        EXPECT_EQ(disappearing.value, std::optional<bool>(true));
        EXPECT_TRUE(called(extension_->currentConnection(), "open 3 "));

        // Back before the remote side finished disappearing: that transition is ended first.
        WidgetHostResult appearing;
        host->beginAppearanceTransitionAnimatedCompletion(true, false, appearing.handler());
        runUntilIdle();
        EXPECT_TRUE(log_.contains("Appearing, but remote view controller is still disappearing - ending previous transition."));
        EXPECT_EQ(appearing.value, std::optional<bool>(true));
    }
    {
        FNExtensionScript silent;
        // The extension hears of transactions but never closes them, so the host has only its own
        // time limit to end the wait.
        silent.closesTransactions = false;
        extension_->setScript(silent);
        auto host = makeHost();
        show(host);
        ASSERT_TRUE(connect(host));
        WidgetHostResult inserted;
        host->requestInsertionOfRemoteViewWithCompletionHandler(inserted.handler());
        // 4.9 s and then 0.2 s more place the checks on both sides of the five-second limit.
        advance(4.9);
        EXPECT_FALSE(inserted.value);
        EXPECT_FALSE(host->_isRemoteViewVisible()) << "hidden while the extension has not appeared";
        // The insertion counts as a request in progress for the whole wait; it is cleared only
        // once the view is shown.
        EXPECT_EQ(host->requestState(), HTWidgetRequestStateInsertingView);
        advance(0.2);
        EXPECT_EQ(inserted.value, std::optional<bool>(true));
        EXPECT_TRUE(remoteViewShown(host));
        EXPECT_TRUE(log_.contains("_viewWillAppearSemaphore timed out!"));
        EXPECT_EQ(host->requestState(), HTWidgetRequestStateNone);
        // Running out of time shows the view but does not close the transaction, which stays open
        // on the host's books.
        EXPECT_EQ(host->openAppearanceTransactionCount(), 1u);

        // Transactions still open when the host goes hear no.
        WidgetHostResult lastWord;
        host->beginAppearanceTransitionAnimatedCompletion(false, false, lastWord.handler());
        runUntilIdle();
        EXPECT_FALSE(lastWord.value);
        // The view leaves the window, then the test's reference to the host goes. The end of the
        // host is what finally answers the waiting completion.
        host->view()->removeFromSuperview();
        host.reset();
        runUntilIdle();
        EXPECT_EQ(lastWord.value, std::optional<bool>(false));
    }
}

// A transition forwarded while another is being forwarded is refused at once.
TEST_F(HTWidgetHostTest, SecondForwardedAppearanceTransitionGetsNo)
{
    auto host = makeHost<NestingWidgetHost>();
    ASSERT_TRUE(connect(host));
    // Loads the view beforehand, so that loading is not part of the transition under test.
    host->view();
    WidgetHostResult outer;
    host->beginAppearanceTransitionAnimatedCompletion(true, false, outer.handler());
    // Both answers are there without a turn of the run loop, so the refusals happen inside the
    // calls themselves.
    EXPECT_EQ(host->nested, std::optional<bool>(false));
    EXPECT_EQ(outer.value, std::optional<bool>(false)) << "no remote view was visible to forward to";

    // A begin the toolkit ignores (same direction again) still answers.
    WidgetHostResult again;
    // No end was sent in between, so the host is still appearing and the toolkit has nothing to
    // begin. The completion must be answered all the same, or its caller would wait forever.
    host->beginAppearanceTransitionAnimatedCompletion(true, false, again.handler());
    EXPECT_EQ(again.value, std::optional<bool>(false));
}

// Updates: one per connection, a failed answer when the extension is silent for 10 s.
TEST_F(HTWidgetHostTest, UpdatesAreAskedOncePerConnectionAndTimeOut)
{
    auto host = makeHost();
    // Each pair holds the result number and whether the extension implements updates. 0 is the
    // default script's answer, 1 is set by a script further down, and 2 is what the host gives
    // when it gets no update done.
    std::vector<std::pair<int, bool>> results;
    auto record = [&results](int result, bool implements) { results.emplace_back(result, implements); };
    host->performUpdateWithCompletionHandler(record);
    // Reading the last entry needs no run loop, since an unconnected host answers within the call.
    EXPECT_EQ(results.back(), std::make_pair(2, true)) << "not connected";

    ASSERT_TRUE(connect(host));
    host->performUpdateWithCompletionHandler(record);
    runUntilIdle();
    EXPECT_EQ(results.back(), std::make_pair(0, true));
    // Refused within the call, without asking the extension again; the count of three shows that
    // each request so far was answered once.
    host->performUpdateWithCompletionHandler(record);
    EXPECT_EQ(results.back(), std::make_pair(2, true)) << "the second update of a connection";
    EXPECT_EQ(results.size(), 3u);

    FNExtensionScript silent;
    silent.answersUpdates = false;
    extension_->setScript(silent);
    // Needs a new host and connection, since the first one has already used up its single update.
    auto quiet = makeHost("com.example.quiet.widget");
    ASSERT_TRUE(connect(quiet));
    quiet->performUpdateWithCompletionHandler(record);
    // 9.9 s and then 0.2 s more place the checks on both sides of the ten-second limit; until then
    // no entry is added.
    advance(9.9);
    EXPECT_EQ(results.size(), 3u);
    advance(0.2);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results.back().first, 2);
    EXPECT_TRUE(log_.contains("Update semaphore timed out"));

    FNExtensionScript noUpdates;
    // Leaving updates unimplemented is no failure: the script's result 1 comes through unchanged,
    // with the flag turned to false.
    noUpdates.implementsUpdates = false;
    noUpdates.updateResult = 1;
    extension_->setScript(noUpdates);
    auto plain = makeHost("com.example.plain.widget");
    ASSERT_TRUE(connect(plain));
    plain->performUpdateWithCompletionHandler(record);
    runUntilIdle();
    EXPECT_EQ(results.back(), std::make_pair(1, false));
    EXPECT_FALSE(plain->implementsPerformUpdate());
}

// Heights the extension asks for: never below 0, at most the column's height unless the widget is
// one of ours, and the row follows in the same fenced animation.
TEST_F(HTWidgetHostTest, RequestedHeightsAreBoundedAndFenced)
{
    struct Case {
        std::string identifier;
        double requested;
        double applied;
    };
    // -10 is raised to 0 and 150 passes unchanged. 1000 is cut to the delegate's 400, but stays
    // 1000 for com.varnel.stocks. The last case shows that the floor of 0 holds for those
    // identifiers too.
    const std::vector<Case> cases{{"com.example.a", -10, 0},
                                  {"com.example.b", 150, 150},
                                  {"com.example.c", 1000, 400},
                                  {"com.varnel.stocks", 1000, 1000},
                                  {"com.varnel.stocks2", -10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The delegate is shared by the cases, so its records are emptied to let each case count
        // only its own calls.
        delegate_->heights.clear();
        delegate_->events.clear();
        auto host = makeHost(c.identifier);
        ASSERT_TRUE(connect(host));
        show(host);
        auto connection = extension_->currentConnection();
        connection->requestHeight(c.requested);
        runUntilIdle();
        EXPECT_EQ(host->preferredContentSize().height, c.applied);
        // One request leads to one announcement, carrying the bounded height rather than the
        // requested one.
        ASSERT_EQ(delegate_->heights.size(), 1u);
        EXPECT_EQ(delegate_->heights[0], c.applied);
        // %g writes whole heights without decimals, so the third case looks for "size 320x400 ".
        EXPECT_TRUE(called(connection, FNFormat("size 320x%g ", c.applied)));
        EXPECT_TRUE(called(connection, "animations "));
        // The host offers a completion and then runs the row's function once, in that order; the
        // extension's "completion " call below is the far end of that chain.
        EXPECT_EQ(delegate_->events, (std::vector<std::string>{"completion offered", "row resized"}));
        EXPECT_TRUE(called(connection, "completion ")) << "the extension hears the change is complete";
    }

    // Disconnected, the row still follows, at once.
    delegate_->heights.clear();
    auto host = makeHost("com.example.d");
    // Called directly because there is no connection to carry the request. The height is there
    // without a turn of the run loop.
    host->_handleRequestedViewHeightUsingAutolayoutRequestIdentifier(90, false, "r");
    EXPECT_EQ(delegate_->heights, std::vector<float>{90});
}

// The picture a weather widget draws: a tinted card with its reading.
FNData widgetHostTestArchive(double height, const std::string& text)
{
    // The label starts at 16 and is 288 wide, so it ends at 304 and leaves 16 free on the right of
    // the 320 wide card as well.
    const FNValue label = FNValue::dictionary({{"frame", FNValue::array({16, 12, 288, 40})},
                                               {"text", text},
                                               {"fontSize", 22},
                                               {"textColor", FNValue::array({1, 1, 1, 1})}});
    const FNValue root = FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, height})},
                                              {"background", FNValue::array({0.2, 0.45, 0.8, 1})},
                                              {"cornerRadius", 6},
                                              {"sublayers", FNValue::array({label})}});
    // A layer tree that cannot be archived throws here instead of handing the tests an empty
    // picture.
    return _PWLYPackageView::archiveDataWithLayerTree(root).value();
}

// Adds to the host fixture an extension that draws, a phone with a smaller screen and the path
// where snapshots are expected. The screen is set in the hook before the boot, because its size
// becomes part of every snapshot's file name.
class HTWidgetSnapshotTest : public HTWidgetHostTest {
protected:
    // Begins with the bundle identifier of the application looked up in SetUp, whose caches
    // directory is where the files are expected.
    static constexpr const char* kWidget = "com.example.newsreader.headlines";

    // The smaller phone: a 320 x 568 point screen.
    void prepareDevice() override
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist").value();
        // The screen is changed as a separate value and then put back; the new list holds this one
        // screen only.
        FNValue screen = description["Screens"][0];
        screen.set("Width", 320);
        screen.set("Height", 568);
        description.set("Screens", FNValue::array({screen}));
        writePlist("/device.plist", description);
        // The property list is on the device by now. The device answers are reloaded first and the
        // screens after them, so that the boot finds the new size.
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
    }

    void SetUp() override
    {
        // Has to come first: it boots the shell, and the application lookup below depends on the
        // application controller existing.
        HTWidgetHostTest::SetUp();
        FNExtensionScript drawing;
        drawing.layerArchive = widgetHostTestArchive(110, "72\u00B0 Sunny");
        // Replaces the default script before any host connects, so the connections made in these
        // tests have something to capture.
        extension_->setScript(drawing);
        auto application = HTApplicationController::sharedInstanceIfExists()->applicationWithBundleIdentifier("com.example.newsreader");
        ASSERT_TRUE(application);
        snapshots_ = HTCachesPathForApplication(application) + "/com.varnel.notificationcenter/Snapshots";
    }
    std::string snapshotPath(const std::string& identifier = kWidget) const
    {
        // Must agree with the size set in prepareDevice(), and holds for layout mode 0 in the
        // test's language.
        return snapshots_ + "/" + identifier + "-HTModalLayoutModePhoneTall-320x568-en_US.lyar";
    }
    // A widget shown live on the screen.
    std::shared_ptr<_HTWidgetViewControllerOutOfProcess> liveWidget(const std::string& identifier = kWidget)
    {
        auto host = _HTWidgetViewControllerOutOfProcess::make(identifier, std::nullopt);
        host->setDelegate(delegate_);
        show(host);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns nothing.
        EXPECT_TRUE(connect(host));
        host->requestInsertionOfRemoteViewWithCompletionHandler(nullptr);
        runUntilIdle();
        EXPECT_TRUE(remoteViewShown(host));
        return host;
    }
    bool capture(const std::shared_ptr<_HTWidgetViewControllerOutOfProcess>& host)
    {
        // Like connect(), this needs the answer before the local goes out of scope, and takes no
        // answer as failure.
        WidgetHostResult captured;
        host->captureSnapshotWithCompletionHandler(captured.handler());
        runUntilIdle();
        return captured.value.value_or(false);
    }

    std::string snapshots_;
};

// A snapshot is named for the widget, layout mode, screen and language, stands in for the remote
// view once the widget is disconnected, and is loaded again by the next host of the widget.
TEST_F(HTWidgetSnapshotTest, CapturedSnapshotIsStoredShownAndLoadedAgain)
{
    EXPECT_EQ(makeHost("W")->_snapshotIdentifierForLayoutMode(0), "W-HTModalLayoutModePhoneTall-320x568-en_US");
    // Only the mode's part of the name changes; the screen size stays, so each mode has a file of
    // its own on the same device.
    EXPECT_EQ(makeHost("W")->_snapshotIdentifierForLayoutMode(3), "W-HTModalLayoutModePadWide-320x568-en_US");

    auto host = liveWidget();
    ASSERT_TRUE(capture(host));
    auto manager = FNFileManager::defaultManager();
    EXPECT_TRUE(manager->fileExistsAtPath(snapshotPath()));
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.notificationcenter.widgets.snapshotrequested"), 1);
    ASSERT_TRUE(host->snapshotView());
    EXPECT_TRUE(called(extension_->currentConnection(), "open 3 ")) << "the extension was told it disappears";

    WidgetHostResult inserted;
    host->insertSnapshotWithCompletionHandler(inserted.handler());
    // Showing a snapshot already in memory is answered within the call.
    EXPECT_EQ(inserted.value, std::optional<bool>(true));
    EXPECT_EQ(host->contentProvidingView(), host->snapshotView());
    EXPECT_TRUE(host->remoteViewController()->viewIfLoaded()->isHidden()) << "covered, still connected";
    host->disconnectRemoteViewControllerWithCompletionHandler(nullptr);
    // Past the coalescing second, so the disconnection has really happened and the snapshot is all
    // the host has left to show.
    advance(1.1);
    EXPECT_FALSE(host->remoteViewController());
    EXPECT_EQ(host->contentProvidingView(), host->snapshotView());

    // The snapshot of a shown widget is kept; the next host of the widget starts from the file.
    WidgetHostResult kept;
    // Refused because the snapshot is on display. This also leaves the file in place, which the
    // next host needs.
    host->invalidateCachedSnapshotWithCompletionHandler(kept.handler());
    EXPECT_EQ(kept.value, std::optional<bool>(false));
    auto next = _HTWidgetViewControllerOutOfProcess::make(kWidget, std::nullopt);
    next->setDelegate(delegate_);
    // Already loaded when make() returns; the run loop has not turned since.
    ASSERT_TRUE(next->snapshotView());
    EXPECT_EQ(next->preferredContentSize().height, 110) << "the row gets its height before the extension runs";
    next->view()->setFrame(FNRect::make(0, 0, 320, 110));
    next->view()->layoutIfNeeded();
    EXPECT_EQ(next->contentProvidingView(), next->snapshotView());
    auto picture = HTRenderViewToTestImage(next->view(), "widget-host-snapshot", 2);
    ASSERT_TRUE(picture);
    // The view is 320 points wide and drawn at a scale of 2, which gives 640 pixels.
    EXPECT_EQ(picture->pixelWidth(), 640);
}

// A capture that fails logs, counts and keeps the files it had; a damaged file is removed.
TEST_F(HTWidgetSnapshotTest, FailedCaptureKeepsTheOldFiles)
{
    auto host = liveWidget();
    ASSERT_TRUE(capture(host));
    // The file's bytes after the good capture, to be compared once the second capture has failed.
    const std::string before = device_.read(snapshotPath());

    FNExtensionScript failing;
    // A default script has no layer archive, and without one the capture below fails.
    extension_->setScript(failing);
    // Brings the remote view back before the next capture, which needs one that is visible.
    host->requestInsertionOfRemoteViewWithCompletionHandler(nullptr);
    runUntilIdle();
    EXPECT_FALSE(capture(host));
    EXPECT_TRUE(log_.contains(std::string("Widget with identifier '") + kWidget + "' failed to capture a snapshot"));
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.notificationcenter.widgets.snapshotfailed"), 1);
    EXPECT_EQ(device_.read(snapshotPath()), before);
    // A failed capture must also leave its request state, or later requests of this host would
    // find it busy.
    EXPECT_EQ(host->requestState(), HTWidgetRequestStateNone);

    // Refused at once: no visible remote view.
    auto hidden = makeHost("com.example.newsreader.other");
    EXPECT_FALSE(capture(hidden));

    // The second sample starts with the signature of a binary property list, so a check of the
    // first bytes alone would let it through.
    for (const std::string& damaged : {std::string("not an archive"), std::string("bplist00\xff\xff")}) {
        device_.write(snapshotPath(), damaged);
        auto loader = _HTWidgetViewControllerOutOfProcess::make(kWidget, std::nullopt);
        // Gives the host time to deal with the damaged file before its absence is checked.
        runUntilIdle();
        EXPECT_FALSE(loader->snapshotView());
        EXPECT_FALSE(device_.exists(snapshotPath())) << "removed, so it is not tried again";
    }
}

// Only the widget's own files go: a widget whose identifier begins with this one keeps its own.
TEST_F(HTWidgetSnapshotTest, ClearingRemovesOnlyTheWidgetsOwnFiles)
{
    // Both file names begin with the same identifier, and the longer one goes on with "2" where
    // the shorter has "-". Clearing by the bare identifier as prefix would take both files.
    auto longer = liveWidget(std::string(kWidget) + "2");
    ASSERT_TRUE(capture(longer));
    auto host = liveWidget();
    ASSERT_TRUE(capture(host));
    ASSERT_TRUE(device_.exists(snapshotPath()));
    ASSERT_TRUE(device_.exists(snapshotPath(std::string(kWidget) + "2")));

    WidgetHostResult invalidated;
    // Accepted here because the snapshot was captured but never put on display; a displayed one is
    // kept.
    host->invalidateCachedSnapshotWithCompletionHandler(invalidated.handler());
    runUntilIdle();
    EXPECT_EQ(invalidated.value, std::optional<bool>(true));
    EXPECT_FALSE(host->snapshotView());
    EXPECT_FALSE(device_.exists(snapshotPath()));
    EXPECT_TRUE(device_.exists(snapshotPath(std::string(kWidget) + "2")));
}

// An identifier that is no plain file name gets no snapshot file, only a log line.
TEST_F(HTWidgetSnapshotTest, IdentifiersThatAreNoFileNamesGetNoFile)
{
    // The last identifier is built with its length of 26, because a string made from the literal
    // alone would stop at the embedded null character and lose the final "b".
    for (const std::string& identifier : {std::string(""), std::string("."), std::string(".."), std::string("/"),
                                          std::string("com.example.newsreader/../../x"), std::string("com.example.newsreader.a\0b", 26)}) {
        SCOPED_TRACE(identifier);
        // Emptied for each identifier, so that each one has to produce its own log line.
        log_.clear();
        auto host = makeHost(identifier);
        EXPECT_EQ(host->_widgetSnapshotURLForLayoutMode(0, true), "");
        EXPECT_TRUE(log_.contains("is no file name: its snapshots are not stored"));
    }
}

// After the previous run ended badly, stored snapshots are not shown but removed.
class HTWidgetSnapshotAfterBadExitTest : public HTShellTestCase, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(HTWidgetSnapshotAfterBadExitTest, StoredSnapshotsAreRemovedAfterABadEnd)
{
    // The exit record has to be on the device before the boot. For that reason this test builds on
    // the plain shell fixture, which leaves the boot to the test.
    writePlist(kSHSystemAppExitRecordPath, FNValue::dictionary({{kSHSystemAppExitReasonKey, GetParam()}}));
    boot();
    auto application = HTApplicationController::sharedInstanceIfExists()->applicationWithBundleIdentifier("com.example.newsreader");
    ASSERT_TRUE(application);
    // The screen size in the name is that of the unchanged device, since the smaller phone's setup
    // is not part of this fixture.
    const std::string path = HTCachesPathForApplication(application) + "/com.varnel.notificationcenter/Snapshots/"
                                                                      "com.example.newsreader.headlines-HTModalLayoutModePhoneTall-375x667-en_US.lyar";
    const FNData archive = widgetHostTestArchive(110, "Cloudy");
    // Stored before the host is made, standing for a snapshot left behind by the earlier run.
    device_.write(path, std::string(archive.begin(), archive.end()));
    auto host = _HTWidgetViewControllerOutOfProcess::make("com.example.newsreader.headlines", std::nullopt);
    runUntilIdle();
    // A reason is bad when it shares a bit with the mask. 0x00 shares none, so there the snapshot
    // is loaded and the file stays; a bad reason turns both expectations round.
    const bool bad = GetParam() & _HTWidgetViewControllerOutOfProcess::kBadExitReasonMask;
    EXPECT_EQ(host->snapshotView() != nullptr, !bad);
    EXPECT_EQ(device_.exists(path), !bad);
}

// No reason at all and then single bits, each run as a test with a boot of its own.
INSTANTIATE_TEST_SUITE_P(ExitReasons, HTWidgetSnapshotAfterBadExitTest, testing::Values(0x00u, 0x01u, 0x02u, 0x08u, 0x10u, 0x40u), TSParamName());

} // namespace

namespace {
// Writes down the transactions it hears closed.
class HTWidgetHostTestClosingHost : public _HTWidgetRemoteViewControllerHost {
public:
    // In the order heard, which the test compares as well as the contents.
    std::vector<std::string> closed;
    // The interface also requires this and the two handlers at the end; they stay empty because
    // the test is only about closed transactions.
    void widgetDidTerminateWithError(const std::shared_ptr<_HTWidgetRemoteViewController>&, const std::optional<FNError>&) override {}
    void _closeTransactionWithIdentifier(const std::string& identifier) override { closed.push_back(identifier); }
    void _handleRequestedViewHeightUsingAutolayoutRequestIdentifier(double, bool, const std::string&) override {}
    void _remoteWidgetHasContentDidChange(bool) override {}
};
} // namespace

// What the extension sends before the remote view has a managing host waits for it, in order.
TEST_F(HTWidgetHostTest, TransactionClosedBeforeTheHostIsSetReachesItAfterwards)
{
    FNExtensionScript script;
    // Keeps the extension from closing anything by itself, so the closes the host hears are those
    // the test sends.
    script.closesTransactions = false;
    extension_->setScript(script);
    std::shared_ptr<FNExtensionConnection> connection;
    // Asks the extension directly, without a widget host, so that the remote controller below
    // starts with no managing host.
    extension_->instantiateViewControllerWithInputItems(
        {}, [&](const std::string&, const std::shared_ptr<FNExtensionConnection>& made, const std::optional<FNError>&) { connection = made; });
    runUntilIdle();
    ASSERT_NE(connection, nullptr);
    auto remote = _HTWidgetRemoteViewController::make(connection);
    remote->_openTransactionForAppearanceCallWithStateWithIdentifier(1, "t-1");
    remote->_openTransactionForAppearanceCallWithStateWithIdentifier(2, "t-2");
    connection->closeTransaction("t-1");
    connection->closeTransaction("t-2");
    // The closes are delivered now, while nobody is there to hear them, so the remote controller
    // has to hold them.
    runUntilIdle();

    auto host = std::make_shared<HTWidgetHostTestClosingHost>();
    remote->setManagingHost(host);
    EXPECT_TRUE(remote->hasManagingHost());
    // Setting the host does not call back into it from within the setter; the held closes follow
    // on the next turn of the run loop.
    EXPECT_TRUE(host->closed.empty()) << "held messages reach the host after it is set up";
    runUntilIdle();
    EXPECT_EQ(host->closed, (std::vector<std::string>{"t-1", "t-2"}));

    // After the host is taken away, a new close is no longer passed to it, so its list stays at
    // two.
    remote->setManagingHost(nullptr);
    connection->closeTransaction("t-3");
    runUntilIdle();
    EXPECT_EQ(host->closed.size(), 2u);
}

// An appearance transaction runs its completion on the first close; a second close of the same
// identifier finds none and says so.
TEST_F(HTWidgetHostTest, SecondCloseOfATransactionIsLogged)
{
    FNExtensionScript script;
    // Leaves the appearance transaction of the insertion open, so the test can close it by hand,
    // twice.
    script.closesTransactions = false;
    extension_->setScript(script);
    auto host = makeHost();
    show(host);
    ASSERT_TRUE(connect(host));
    host->requestInsertionOfRemoteViewWithCompletionHandler(nullptr);
    runUntilIdle();
    auto connection = extension_->currentConnection();
    ASSERT_NE(connection, nullptr);
    auto open = connection->openTransactions();
    // Stops the test here if nothing is open, since front() on an empty list is undefined.
    ASSERT_FALSE(open.empty());
    const std::string identifier = open.front();
    // Drops earlier lines, so both log checks speak only of the two closes below.
    log_.clear();
    const size_t openBefore = host->openAppearanceTransactionCount();
    connection->closeTransaction(identifier);
    runUntilIdle();
    // The first close takes exactly one transaction off the host's books, without a complaint in
    // the log.
    EXPECT_EQ(host->openAppearanceTransactionCount(), openBefore - 1);
    EXPECT_FALSE(log_.contains("No open transaction with identifier '" + identifier + "'"));
    // The entry is gone after the first close, so this one has nothing to run and only leaves its
    // log line.
    connection->closeTransaction(identifier);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("HTWidgetLog(W): No open transaction with identifier '" + identifier + "'"));
}

// Whether a widget has content outlives the shell: the extension's word is written to the widget's
// state file and the next host starts from it; a damaged file is read as "has content" and kept.
TEST_F(HTWidgetSnapshotTest, HasContentIsRememberedAcrossHosts)
{
    // Cuts the last part, "Snapshots", off the path, so the state file lies in a "State" directory
    // beside the snapshots.
    const std::string statePath = snapshots_.substr(0, snapshots_.rfind('/')) + "/State/" + kWidget + ".plist";
    EXPECT_TRUE(makeHost(kWidget)->hasContent()) << "no file: content";

    auto host = liveWidget();
    extension_->currentConnection()->reportHasContent(false);
    runUntilIdle();
    EXPECT_FALSE(host->hasContent());
    const auto written = FNPropertyListSerialization::propertyListWithContentsOfFile(statePath);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ((*written)["HTWidgetViewControllerHasContentKey"].asBoolean(), std::optional<bool>(false));
    // A second host made while the first still lives: as a new object it can only know the answer
    // from the file.
    EXPECT_FALSE(_HTWidgetViewControllerOutOfProcess::make(kWidget, std::nullopt)->hasContent());

    // Having content is written as well, replacing the earlier no, so a widget does not stay
    // hidden in later hosts.
    extension_->currentConnection()->reportHasContent(true);
    runUntilIdle();
    EXPECT_TRUE(_HTWidgetViewControllerOutOfProcess::make(kWidget, std::nullopt)->hasContent());

    // One file cannot be parsed at all; the other is a well-formed property list with a string
    // where a boolean belongs. Both must fall back to having content.
    for (const std::string& damaged : {std::string("not a property list"),
                                       std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>"
                                                   "HTWidgetViewControllerHasContentKey</key><string>no</string></dict></plist>")}) {
        device_.write(statePath, damaged);
        log_.clear();
        EXPECT_TRUE(_HTWidgetViewControllerOutOfProcess::make(kWidget, std::nullopt)->hasContent());
        EXPECT_TRUE(log_.contains("Widget " + std::string(kWidget) + ": ")) << damaged;
        // Unlike a damaged snapshot, which is removed, the state file keeps its bytes; reading it
        // must not write a default over it.
        EXPECT_EQ(device_.read(statePath), damaged) << "an unreadable file is left alone";
    }
}
