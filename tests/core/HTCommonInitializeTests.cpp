#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTSignalHandling.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/HTUINotifications.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "support/HTApplicationScope.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWApplication.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// An application object that notes the signals handed to it, and on which thread.
class SignalNotingApplication : public PWApplication, public HTSignalHandling {
public:
    void handleSignal(int signalNumber) override
    {
        signals.push_back(signalNumber);
        onMainThread.push_back(FNIsMainThread());
    }

    std::vector<int> signals;
    std::vector<bool> onMainThread;
};

// The demo phone with a signal-noting application object, after the common start-up.
class HTCommonInitializeTest : public testing::Test {
protected:
    void SetUp() override { HTCommonInitialize(); }

    // Sets the proximity sensor's state and posts its system-wide notification.
    void reportProximity(std::uint64_t state)
    {
        FCNotifyCenter::sharedInstance()->setStateForName("com.varnel.keelson.proximity.changed", state);
        FCNotifyCenter::sharedInstance()->post("com.varnel.keelson.proximity.changed");
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{kDemoPhone};
    FNLogCapture log_;
    std::shared_ptr<SignalNotingApplication> application_ = std::make_shared<SignalNotingApplication>();
    HTApplicationScope applicationScope_{application_};
};

} // namespace

// Before the start-up the scale is 0 and nothing is kept.
TEST(HTCommonBeforeInitialize, ScaleIsZero)
{
    FNTemporaryDevice device(kDemoPhone);
    EXPECT_EQ(HTScreenScale(), 0.0f);
    EXPECT_EQ(HTScaledSize({10, 20}), (FNSize{0, 0}));
    EXPECT_EQ(HTGlobalApplication(), nullptr);
}

// The start-up keeps the application object, even after the toolkit lets it go, and caches the
// main screen's scale for every scaling helper.
TEST_F(HTCommonInitializeTest, KeepsTheApplicationAndTheScale)
{
    PWApplication::setSharedApplication(nullptr);
    EXPECT_EQ(HTGlobalApplication(), application_);
    EXPECT_EQ(HTScreenScale(), 2.0f);
    EXPECT_EQ(HTScaledPoint({1.5, -2}), (FNPoint{3, -4}));
    EXPECT_EQ(HTScaledSize({10, 20}), (FNSize{20, 40}));
    EXPECT_EQ(HTScaledRect(FNRect::make(1, 2, 3, 4)), FNRect::make(2, 4, 6, 8));

    auto layer = std::make_shared<LYLayer>();
    HTSetLayerRasterizes(layer, true);
    EXPECT_TRUE(layer->shouldRasterize());
    EXPECT_EQ(layer->rasterizationScale(), 2.0);
    HTSetLayerRasterizes(layer, false);
    EXPECT_FALSE(layer->shouldRasterize());
    HTSetLayerRasterizes(nullptr, true);
}

// A proximity report sets the flag and is passed on in-process with its state; the log line
// appears only while the sibling foundation's logging is on.
TEST_F(HTCommonInitializeTest, ProximityObserver)
{
    std::vector<FNValue> states;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTProximityDidChangeNotification, nullptr, nullptr,
        [&](const std::shared_ptr<FNNotification>& notification) {
            EXPECT_EQ(notification->object(), nullptr);
            states.push_back(notification->userInfo()[kHTNotificationKeyState]);
        });

    reportProximity(1);
    EXPECT_TRUE(HTProximityDetected());
    EXPECT_FALSE(log_.contains("Prox state changed"));

    HTFSetLogEnabledForTesting(true);
    reportProximity(0);
    EXPECT_FALSE(HTProximityDetected());
    EXPECT_TRUE(log_.contains("Prox state changed: FALSE"));
    reportProximity(7);
    EXPECT_TRUE(HTProximityDetected());
    EXPECT_TRUE(log_.contains("Prox state changed: TRUE"));
    EXPECT_EQ(states, (std::vector<FNValue>{1, 0, 7}));
}

// The simulated sensor's reports reach the flag while detection is on.
TEST_F(HTCommonInitializeTest, ProximityFromTheSimulatedSensor)
{
    auto server = KLSServerSimulation::sharedInstance();
    server->proximity()->setDetectionMode(1);
    server->proximity()->injectChange(true);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(HTProximityDetected());
    server->proximity()->injectChange(false);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(HTProximityDetected());
}

// SIGUSR1 and SIGUSR2 reach the application object's handleSignal on the main thread, once each
// however often the start-up ran.
TEST_F(HTCommonInitializeTest, SignalsAreHandedToTheApplicationOnTheMainQueue)
{
    HTCommonInitialize();
    std::raise(SIGUSR1);
    FNRunLoopTesting::runUntilIdleForTesting();
    std::raise(SIGUSR2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(application_->signals, (std::vector<int>{SIGUSR1, SIGUSR2}));
    EXPECT_EQ(application_->onMainThread, (std::vector<bool>{true, true}));
}

// An application object that takes no signals has them dropped with a log line, not a crash.
TEST(HTCommonSignals, ApplicationWithoutSignalHandlingDropsThem)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device(kDemoPhone);
    FNLogCapture log;
    PWApplication::setSharedApplication(std::make_shared<PWApplication>());
    HTCommonInitialize();
    std::raise(SIGUSR2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(log.contains("the application object takes no signals"));
    PWApplication::setSharedApplication(nullptr);
}
