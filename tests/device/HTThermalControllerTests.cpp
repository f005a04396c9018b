#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "callcontrol/IQCallChat.h"

#include "device/HTThermalController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTDeviceLockController.h"
#include "telephony/HTConferenceManager.h"
#include "ports/MPPort.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "thermal/THThermal.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBarData.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The booted demo phone (a customer installation) under the simulated thermal service.
class HTThermalControllerTest : public HTUnlockedShellTestCase {
protected:
    int changes()
    {
        if (!observation_)
            observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTThermalConditionsDidChangeNotification, nullptr, nullptr, [this](const auto&) { ++changes_; });
        return changes_;
    }
    std::shared_ptr<FNNotificationObservation> observation_;
    int changes_ = 0;
};

// An internal installation of the demo phone.
class HTInternalThermalControllerTest : public HTThermalControllerTest {
protected:
    void SetUp() override
    {
        DQSetAnswerForTesting("InternalBuild", true);
        HTThermalControllerTest::SetUp();
    }
};

} // namespace

// The urgent level and above block the device behind the thermal block; below it the block goes.
// A customer installation keeps no colour level and announces nothing.
TEST_F(HTThermalControllerTest, UrgentLevelBlocksTheDevice)
{
    const struct {
        int level;
        bool blocked;
    } cases[] = {{0, false}, {29, false}, {30, true}, {45, true}, {12, false}};
    auto lock = HTDeviceLockController::sharedController();
    const int before = changes();
    for (const auto& c : cases) {
        THThermalSimulateLevel(c.level);
        runUntilIdle();
        EXPECT_EQ(lock->isBlockedForThermalCondition(), c.blocked) << c.level;
        EXPECT_EQ(HTThermalController::sharedInstance()->level(), 0) << c.level;
    }
    EXPECT_EQ(changes(), before);
}

// On an internal installation the colour level follows the pressure (cold pressure below the
// first warm level), with the sunlight state read for any level but 0; the status bar shows it.
TEST_F(HTInternalThermalControllerTest, ColourLevels)
{
    const struct {
        int level;
        std::uint64_t cold;
        std::uint64_t sunlight;
        int colour;
        bool inSunlight;
    } cases[] = {
        {40, 0, 1, 6, true}, {30, 0, 0, 5, false}, {20, 0, 1, 4, true}, {10, 1, 1, 3, true},
        {0, 1, 0, 2, false}, {0, 2, 1, 1, true}, {0, 3, 0, 0, true},
    };
    auto center = FCNotifyCenter::sharedInstance();
    auto thermal = HTThermalController::sharedInstance();
    for (const auto& c : cases) {
        center->setStateForName("com.varnel.system.thermalsunlightstate", c.sunlight);
        center->setStateForName("com.varnel.system.thermalpressurelevel.cold", c.cold);
        THThermalSimulateLevel(c.level);
        runUntilIdle();
        EXPECT_EQ(thermal->level(), c.colour) << c.level << " " << c.cold;
        EXPECT_EQ(thermal->isInSunlight(), c.inSunlight) << c.level << " " << c.cold;
        EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[27], c.colour != 0) << c.level << " " << c.cold;
    }
}

namespace {

// The booted demo phone with applications whose processes keep the processor as busy as told.
class HTThermalReaperTest : public HTThermalControllerTest {
protected:
    // Launches the applications in order (the last ends in front) with their loads.
    void run(const std::vector<std::pair<std::string, double>>& loads)
    {
        for (const auto& [bundleIdentifier, load] : loads) {
            launch(bundleIdentifier);
            process(bundleIdentifier)->setSimulatedCPULoad(load);
            bundleOfPID_[std::to_string(process(bundleIdentifier)->pid())] = bundleIdentifier;
        }
    }
    // The kill lines of the process manager's record since the last call, with bundles for pids.
    std::vector<std::string> newKills()
    {
        const auto& record = SHProcessManager::sharedInstance()->recordForTesting();
        std::vector<std::string> kills;
        for (; seen_ < record.size(); ++seen_) {
            const std::string& line = record[seen_];
            if (line.rfind("kill ", 0) != 0)
                continue;
            const std::string pid = line.substr(5, line.find(' ', 5) - 5);
            kills.push_back(bundleOfPID_[pid] + line.substr(line.find(' ', 5)));
        }
        return kills;
    }
    std::map<std::string, std::string> bundleOfPID_;
    std::size_t seen_ = 0;
};

} // namespace

// At the urgent level the application that used more than 30 % of the processor over the ten
// seconds sampled is ended; failing that the topmost one, unless it is the phone; the phone is
// never ended. Below the urgent level the sampling is cancelled and nothing ends.
TEST_F(HTThermalReaperTest, UrgentLevelEndsTheBusiestApplication)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, double>> loads;
        std::vector<std::string> kills;
        const char* logged;
    } cases[] = {
        {"busy", {{"com.varnel.Maps", 0.31}, {"com.varnel.notes", 0.1}},
         {"com.varnel.Maps reason 4 report 1 %CPU:                31.00% (sampled for 10.0 s)"},
         "Killing Maps, which used 31.00% CPU over the past 10.0 seconds."},
        {"at 30 % the topmost", {{"com.varnel.Maps", 0.30}, {"com.varnel.notes", 0.1}},
         {"com.varnel.notes reason 4 report 1 Topmost application"}, "Killing topmost app Notes."},
        {"phone in front", {{"com.varnel.Maps", 0.2}, {"com.varnel.phone", 0.1}}, {},
         "but there are no apps with high CPU usage, nor is there a frontmost app."},
        {"busy phone", {{"com.varnel.notes", 0.1}, {"com.varnel.phone", 0.9}}, {},
         "TCTL: Keeping phone alive since we need him for emergency calls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THThermalSimulateLevel(0);
        HTWorkspaceTerminateAllApplications(5, false, "next case");
        runTransitions();
        run(c.loads);
        newKills();
        THThermalSimulateLevel(30);
        runUntilIdle();
        EXPECT_TRUE(HTThermalController::sharedInstance()->isSampling());
        advance(9.9);
        runUntilIdle();
        EXPECT_TRUE(newKills().empty());
        advance(0.1);
        runUntilIdle();
        EXPECT_EQ(newKills(), c.kills);
        EXPECT_TRUE(log_.contains(c.logged)) << c.logged;
        EXPECT_FALSE(HTThermalController::sharedInstance()->isSampling());
    }
    // Still urgent 30 seconds later: a new period begins.
    const std::size_t started = log_.countContaining("Starting CPU usage sampling.");
    advance(30);
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Starting CPU usage sampling."), started + 1);

    THThermalSimulateLevel(0);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("TCTL: thermal status level is 0. Canceling CPU usage sampling."));
    advance(10);
    runUntilIdle();
    EXPECT_TRUE(newKills().empty());
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isBlockedForThermalCondition());
}

namespace {

// The booted demo phone with Maps in front, and the thermal service asking for its warning.
class HTThermalWarningTest : public HTThermalControllerTest {
protected:
    void SetUp() override
    {
        HTThermalControllerTest::SetUp();
        launch("com.varnel.Maps");
        decisions_ = FCNotifyCenter::sharedInstance()->registerDispatch(kTHThermalNotificationDecision, FNQueue::main(),
                                                                        [this](int) { ++decisionsPosted_; });
    }
    void TearDown() override
    {
        if (decisions_)
            FCNotifyCenter::sharedInstance()->cancel(*decisions_);
        HTThermalControllerTest::TearDown();
    }
    void serviceAsks(bool show)
    {
        auto center = FCNotifyCenter::sharedInstance();
        center->setStateForName(kTHThermalNotificationAlert, show ? 1 : 0);
        center->post(kTHThermalNotificationAlert);
        runUntilIdle();
        advance(1);
        runUntilIdle();
    }
    static std::vector<std::shared_ptr<HTAlertItem>> warnings()
    {
        return HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTThermalWarningAlertItem>();
    }
    static std::shared_ptr<HTThermalWarningAlertItem> visibleWarning()
    {
        return std::dynamic_pointer_cast<HTThermalWarningAlertItem>(
            HTAlertItemsController::sharedInstance()->visibleAlertItem());
    }
    static std::string lastEvent()
    {
        const auto entries = THServiceEventLogEntries();
        return entries.empty() ? "" : entries.back().front();
    }
    std::optional<int> decisions_;
    int decisionsPosted_ = 0;
};

} // namespace

// The warning asks once; the user's answer goes back to the service. Cooling down (asked or after
// 30 seconds unanswered) locks the device, quits every application and shows the warning again
// without buttons.
TEST_F(HTThermalWarningTest, TheAnswerGoesBackAndCoolingDownQuitsEverything)
{
    const struct {
        const char* name;
        const char* button; // nullptr: no answer
        const char* event;
        int decisionsPosted;
        std::uint64_t decision;
        bool coolsDown;
    } cases[] = {
        {"ignore", "Ignore", "ThermalWarningUIAction: Ignore", 1, 0, false},
        {"cool down", "Cool Down", "ThermalWarningUIAction: CoolDown", 1, 1, true},
        {"no answer", nullptr, "ThermalWarningUIAction: AutoCoolDown", 0, 0, true},
    };
    auto center = FCNotifyCenter::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serviceAsks(true);
        auto warning = visibleWarning();
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->isWaitingForResponse());
        EXPECT_EQ(lastEvent(), "ThermalWarningUIDisplayed");
        auto sheet = warning->alertSheet();
        EXPECT_EQ(sheet->title(), "Temperature");
        EXPECT_EQ(sheet->message(), "The phone is getting hot. Let it cool down now?");
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), std::optional<std::string>("Ignore"));
        if (std::string(c.name) == "ignore")
            HTRenderScreenToTestImage("thermal-warning", PWScreen::mainScreen()->scale());
        // Asked again while it waits: the same warning stays.
        serviceAsks(true);
        EXPECT_EQ(visibleWarning(), warning);
        EXPECT_EQ(warnings().size(), 1u);

        center->setStateForName(kTHThermalNotificationDecision, 7);
        decisionsPosted_ = 0;
        if (c.button) {
            HTTapAlertButtonTitled(sheet, c.button);
        } else {
            advance(29.9);
            runUntilIdle();
            EXPECT_EQ(visibleWarning(), warning);
            advance(0.1);
        }
        runUntilIdle();
        EXPECT_EQ(lastEvent(), c.event);
        EXPECT_EQ(decisionsPosted_, c.decisionsPosted);
        if (c.decisionsPosted) {
            EXPECT_EQ(center->stateForName(kTHThermalNotificationDecision), c.decision);
        }
        EXPECT_FALSE(warning->isWaitingForResponse());
        EXPECT_EQ(HTLockScreenManager::sharedInstance()->isUILocked(), c.coolsDown);
        runTransitions();
        EXPECT_EQ(process("com.varnel.Maps") == nullptr, c.coolsDown);
        if (c.coolsDown) {
            const auto& record = SHProcessManager::sharedInstance()->recordForTesting();
            EXPECT_NE(std::find_if(record.begin(), record.end(),
                                   [](const std::string& line) { return line.find("reason 4 report 0 thermal cool down") != std::string::npos; }),
                      record.end());
            // Shown again, it only says why.
            ASSERT_EQ(warnings().size(), 1u);
            EXPECT_EQ(warnings().front(), warning);
            EXPECT_FALSE(warning->undimsScreen());
            // The service takes it away; the user unlocks and opens Maps again for the next case.
            serviceAsks(false);
            EXPECT_TRUE(warnings().empty());
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
            runTransitions();
            launch("com.varnel.Maps");
        }
        EXPECT_TRUE(warnings().empty());
    }
}

// A cool-down ends the video calls as it ends telephone calls: a second one answered after the
// first as well.
TEST_F(HTThermalWarningTest, CoolingDownEndsAVideoCall)
{
    auto video = IQCallChat::receiveInvitation("friend@example.com", true);
    video->setState(3);
    IQCallChat::receiveInvitation("other@example.com", true)->setState(3);
    runUntilIdle();
    ASSERT_TRUE(HTConferenceManager::sharedInstance()->inVistel());
    serviceAsks(true);
    auto warning = visibleWarning();
    ASSERT_NE(warning, nullptr);
    HTTapAlertButtonTitled(warning->alertSheet(), "Cool Down");
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(HTConferenceManager::sharedInstance()->inVistel());
}

// Another process keeps the warning away while its port lives: taking the assertion hides a
// warning on screen, a request meanwhile is recorded as suppressed with the reason, and once the
// client dies the next request shows it. An assertion without a port is refused.
TEST_F(HTThermalWarningTest, SuppressionAssertionsLiveAsLongAsTheirPort)
{
    auto thermal = HTThermalController::sharedInstance();
    serviceAsks(true);
    ASSERT_NE(visibleWarning(), nullptr);
    auto port = MPPort::make();
    EXPECT_TRUE(thermal->captureWarningSuppressionAssertionWithPortReason(port->makeSendRight(), "Recording"));
    runUntilIdle();
    EXPECT_TRUE(log_.contains(FNFormat("Adding thermal warning assertion : <HTThermalWarningSuppressionAssertion: ")));
    EXPECT_TRUE(log_.contains(FNFormat(" port=%u reason=Recording>", port->name())));
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(warnings().empty());
    serviceAsks(true);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(lastEvent(), "ThermalWarningUISuppressed: Recording");

    port.reset();
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Removing thermal warning assertion : <HTThermalWarningSuppressionAssertion: "));
    EXPECT_EQ(thermal->warningSuppressionAssertionCount(), 0u);
    serviceAsks(true);
    EXPECT_NE(visibleWarning(), nullptr);

    EXPECT_FALSE(thermal->captureWarningSuppressionAssertionWithPortReason(nullptr, "No port"));
    EXPECT_TRUE(log_.contains("Failed to create thermal warning assertion for reason No port"));
    EXPECT_EQ(thermal->warningSuppressionAssertionCount(), 0u);
}

namespace {

class HTThermalShutdownTest : public HTShellTestCase {};

} // namespace

// After a shutdown for heat (its cookie in the caches) the boot says why the device turned off;
// the cookie stays. A device still too hot shows no such notice.
TEST_F(HTThermalShutdownTest, BootAfterAThermalShutdownSaysWhy)
{
    writePlist("/home/Library/Caches/HTThermalShutdownCookie", FNValue::dictionary());
    boot();
    auto notices = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTDismissOnlyAlertItem>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<HTDismissOnlyAlertItem>(notices.front())->title(),
              "The phone turned off because it was too hot.");
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath("/home/Library/Caches/HTThermalShutdownCookie"));
}
