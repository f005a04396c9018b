#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinLocalObserverGateway.h"
#include "bulletins/HTBulletinSystemStateAdapter.h"
#include "bulletins/HTSettingsDataProvider.h"
#include "core/Hearth.h"
#include "postwall/PODataProviderConnection.h"
#include "device/HTBacklightController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "foundation/FNClock.h"
#include "foundation/FNDate.h"
#include "support/HTTestNotificationCenter.h"
#include "lostdevice/LFDLFTXManager.h"
#include "postwall/POBulletin.h"
#include "postwall/POBulletinRequest.h"
#include "foundation/FNQueue.h"
#include "postwall/POObserver.h"
#include "postwall/POServer.h"
#include "postwall/POSystemStateProvider.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo phone booted with its bulletin server and what tells it the device's state.
class HTBulletinServerStateTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        boot();
        runTransitions();
    }
    static std::optional<bool> state(int number)
    {
        const auto& states = POSystemStateProvider::reportedStates();
        auto found = states.find(number);
        return found == states.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    std::optional<bool> attendingForNewBulletin()
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("b" + std::to_string(++posted_));
        bulletin->setSectionID("com.varnel.Mailer");
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedList, true);
        return POServer::sharedInstance()->userAttendingForBulletinID(bulletin->bulletinID());
    }
    int posted_ = 0;
};

} // namespace

// The launch reports the starting states; a lock sends state 1, its dimmed lock screen event 1,
// lost mode state 2.
TEST_F(HTBulletinServerStateTest, ReportsLockDimmingAndLostMode)
{
    ASSERT_NE(HTBulletinSystemStateAdapter::sharedInstanceIfExists(), nullptr);
    EXPECT_EQ(state(HTBulletinSystemStateAdapter::kStateUILocked), HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(state(HTBulletinSystemStateAdapter::kStateLostMode), false);
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(state(HTBulletinSystemStateAdapter::kStateUILocked), false);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_EQ(state(HTBulletinSystemStateAdapter::kStateUILocked), true);
    // The lock puts the lock screen in screen-off mode, which dims it.
    EXPECT_EQ(POSystemStateProvider::reportedEvents(), std::vector<std::uint64_t>{HTBulletinSystemStateAdapter::kEventScreenDimmed});
    // The lost-device service turns lost mode on and says so system-wide.
    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
    runUntilIdle();
    EXPECT_EQ(state(HTBulletinSystemStateAdapter::kStateLostMode), true);
    LFDLFTXManager::sharedInstance()->disableLostModeFromRemoteRequest(true);
    runUntilIdle();
    EXPECT_EQ(state(HTBulletinSystemStateAdapter::kStateLostMode), false);
}

// The gateway says the user attends only with the screen on and the interface unlocked.
TEST_F(HTBulletinServerStateTest, GatewaySaysAttendingOnlyOnAnUnlockedLitScreen)
{
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(attendingForNewBulletin(), true);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    // The lock screen lit again: still not attending.
    HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(true);
    runUntilIdle();
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(attendingForNewBulletin(), false);
}

namespace {

// The demo phone booted, then the demo car plugged in.
class HTBulletinServerStateCarTest : public HTBulletinServerStateTest {
protected:
    void SetUp() override
    {
        writePlist("/device.plist", HTDeviceDescriptionWithDemoCarAccessory());
        HTBulletinServerStateTest::SetUp();
        HTPlugInCarDisplay();
    }
};

} // namespace

// With a car display the user attends the deliveries even while the interface is locked.
TEST_F(HTBulletinServerStateCarTest, GatewaySaysAttendingWithACarDisplay)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(attendingForNewBulletin(), true);
}

// The settings application's section comes through the shell's data-provider connection, kept out
// of the notification settings.
TEST_F(HTBulletinServerStateTest, PublishesTheSettingsSection)
{
    auto provider = HTSettingsDataProvider::sharedInstance();
    ASSERT_NE(provider->dataProviderProxy(), nullptr);
    EXPECT_EQ(hearth()->postwallConnection()->dataProviderForSectionID("com.varnel.Preferences").get(),
              static_cast<PORemoteDataProvider*>(provider.get()));
    auto sections = POServer::sharedInstance()->_sectionInfos();
    auto found = std::ranges::find_if(sections, [](const auto& info) { return info->sectionID() == "com.varnel.Preferences"; });
    ASSERT_NE(found, sections.end());
    EXPECT_EQ((*found)->pushSettings(), 9u);
    EXPECT_TRUE((*found)->suppressFromSettings());
    EXPECT_EQ((*found)->infoType(), 0);
    POBulletinRequestParameters parameters;
    parameters.publisherDestination = ~0u;
    EXPECT_FALSE(provider->bulletinsWithRequestParametersLastCleared(parameters, FNValue())) << "it publishes none";
}

namespace {

// An application's provider on the shell's connection: where the server's questions reach it, and
// the proxy it publishes through.
struct HTQueueRecordingProvider : PORemoteDataProvider {
    std::shared_ptr<FNQueue> expected;
    std::atomic<int> asked{0};
    std::atomic<bool> onExpectedQueue{false};
    std::string sectionIdentifier() override { return "com.example.reminders"; }
    std::optional<Bulletins> bulletinsWithRequestParametersLastCleared(const POBulletinRequestParameters&, const FNValue&) override
    {
        ++asked;
        onExpectedQueue = expected && expected->isCurrent();
        return Bulletins{};
    }
};

} // namespace

// The shell's providers share one connection, named for the shell's data providers, whose
// questions run on the serial queue of that name.
TEST_F(HTBulletinServerStateTest, OpensTheDataProviderConnectionOnItsOwnQueue)
{
    auto connection = hearth()->postwallConnection();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->serviceName(), "com.varnel.hearth.PODataProvider");
    ASSERT_NE(connection->queue(), nullptr);
    EXPECT_EQ(connection->queue(), hearth()->postwallQueue());
    EXPECT_EQ(connection->queue()->label(), "com.varnel.hearth.PODataProvider");
    EXPECT_FALSE(connection->queue()->isMain());

    auto provider = std::make_shared<HTQueueRecordingProvider>();
    provider->expected = connection->queue();
    ASSERT_NE(connection->addDataProvider(provider), nullptr);
    bool answered = false;
    connection->requestBulletinsForSectionID("com.example.reminders", POBulletinRequestParameters{},
                                             [&](const auto& bulletins) { answered = bulletins.has_value(); });
    runUntilIdle();
    EXPECT_EQ(provider->asked, 1);
    EXPECT_TRUE(provider->onExpectedQueue);
    EXPECT_TRUE(answered);
}

namespace {

constexpr double kExpiryDay = 24 * 3600.0;

// Bulletins of the booted shell's server in the notifications column the user pulled down.
class HTBulletinExpiryShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
    }
    static std::shared_ptr<POBulletin> aged(const std::string& identifier, double age)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID("com.varnel.Messages");
        bulletin->setTitle("Ada");
        bulletin->setMessage("Message " + identifier);
        bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - age);
        return bulletin;
    }
    std::vector<std::string> rows()
    {
        runUntilIdle();
        std::vector<std::string> identifiers;
        auto column = HTNotificationCenterController::sharedInstance()->notificationsColumn();
        if (!column)
            return identifiers;
        if (auto found = column->ncTableViewController()->rowsInSectionWithIdentifier("com.varnel.Messages"))
            for (const auto& row : *found)
                identifiers.push_back(row->identifier());
        return identifiers;
    }
    void pullDown()
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(false);
        runUntilIdle();
        EXPECT_TRUE(HTTapNotificationCenterSegment("Notifications"));
        advance(0.5);
        runUntilIdle();
    }
};

} // namespace

// The shell's server withdraws a bulletin once it is a week old, on the virtual clock: the row
// leaves the centre while a younger one stays; one already a week old is refused with a log line.
TEST_F(HTBulletinExpiryShellTest, WeekOldBulletinsLeaveTheCentre)
{
    pullDown();
    auto server = POServer::sharedInstance();
    EXPECT_EQ(server->defaultExpirationComponents(), std::optional<double>(-7 * kExpiryDay));
    EXPECT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(aged("old", 7 * kExpiryDay - 60), HTBulletinFeedList, false));
    EXPECT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(aged("recent", 3600), HTBulletinFeedList, false));
    EXPECT_FALSE(server->publishBulletinForFeedsPlayLightsAndSirens(aged("stale", 8 * kExpiryDay), HTBulletinFeedList, false));
    EXPECT_TRUE(log_.contains("Not publishing bulletin stale: its date lies past the expiration"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"recent", "old"}));

    advance(59);
    EXPECT_EQ(rows(), (std::vector<std::string>{"recent", "old"}));
    advance(2);
    EXPECT_EQ(rows(), (std::vector<std::string>{"recent"}));
    EXPECT_EQ(server->feedsOfBulletinWithID("old"), 0u);

    // The user sets the date a week on: the younger one goes at once, without waiting out its timer.
    clock_.clock().setNow(FNDate::now().dateByAddingTimeInterval(7 * kExpiryDay));
    EXPECT_EQ(rows(), std::vector<std::string>{});
    EXPECT_EQ(server->feedsOfBulletinWithID("recent"), 0u);
}
