#include "assistant/HTAssistantController.h"
#include "assistant/HTUIPluginHost.h"
#include "assistant/HTUIPluginManager.h"

#include "applications/HTActivationSettings.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "hearthuiservices/HTUINotifications.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestPlugins.h"

#include <optional>

namespace {

// A host that answers the manager's questions as the test sets and counts its dismissals.
class HTTestPluginHost : public HTUIPluginHost {
public:
    std::optional<double> dimInterval;
    std::optional<int> orientation;
    bool suppresses = false;
    std::vector<bool> dismissals;

    bool pluginWantsScreenDimInterval(double* interval) override
    {
        if (!dimInterval)
            return false;
        *interval = *dimInterval;
        return true;
    }
    bool pluginWantsInterfaceOrientation(int* wanted) override
    {
        if (!orientation)
            return false;
        *wanted = *orientation;
        return true;
    }
    bool pluginSuppressesNotifications() override { return suppresses; }
    void _dismissUIPluginAnimated(const std::shared_ptr<HTUIPluginController>&, bool animated) override { dismissals.push_back(animated); }
};

// User-interface plug-ins of the device's plug-in directory, scripted, each with its own host.
class HTUIPluginManagerTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    std::pair<std::shared_ptr<HTTestPluginHost>, std::shared_ptr<HTUIScriptedPluginController>> load(const std::string& fileName)
    {
        plugins_.install(fileName, {}, kHTTestPluginUIClass);
        auto host = std::make_shared<HTTestPluginHost>();
        auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(manager()->loadUIPluginNamedWithHost(fileName, host));
        EXPECT_TRUE(plugin);
        return {host, plugin};
    }
    static std::shared_ptr<HTUIPluginManager> manager() { return HTUIPluginManager::sharedInstance(); }
    static std::shared_ptr<HTAssistantController> assistant() { return HTAssistantController::sharedInstance(); }
    static std::shared_ptr<HTUIScriptedPluginController> assistantPlugin()
    {
        return std::dynamic_pointer_cast<HTUIScriptedPluginController>(assistant()->pluginController());
    }

    HTTestPlugins plugins_;
};

} // namespace

// The dim interval: the backlight's default unless a host asks for more; -1 (never) wins over
// everything; no host answering leaves the value alone.
TEST_F(HTUIPluginManagerTest, ScreenDimIntervalTable)
{
    auto [first, firstPlugin] = load("First.uibundle");
    auto [second, secondPlugin] = load("Second.uibundle");
    ASSERT_DOUBLE_EQ(HTBacklightController::defaultLockScreenDimInterval(), 6.0);
    struct Case {
        std::optional<double> first, second;
        bool answered;
        double result;
    } cases[] = {
        {std::nullopt, std::nullopt, false, 42.0},
        {30.0, std::nullopt, true, 30.0},
        {5.0, std::nullopt, true, 6.0},
        {60.0, -1.0, true, -1.0},
        {-1.0, 60.0, true, -1.0},
        {5.0, 10.0, true, 10.0},
    };
    for (const Case& c : cases) {
        first->dimInterval = c.first;
        second->dimInterval = c.second;
        double interval = 42.0;
        EXPECT_EQ(manager()->overrideScreenDimInterval(&interval), c.answered);
        EXPECT_DOUBLE_EQ(interval, c.result);
    }
    EXPECT_THROW(manager()->overrideScreenDimInterval(nullptr), FNInternalInconsistencyException);
}

// An orientation outside 1 to 4 is passed over for the next host's; suppression is asked of the
// visible plug-ins' hosts only.
TEST_F(HTUIPluginManagerTest, OrientationAndSuppression)
{
    auto [first, firstPlugin] = load("First.uibundle");
    auto [second, secondPlugin] = load("Second.uibundle");
    first->orientation = 0;
    second->orientation = 3;
    int orientation = 0;
    EXPECT_TRUE(manager()->overrideInterfaceOrientation(&orientation));
    EXPECT_EQ(orientation, 3);
    second->orientation = 7;
    EXPECT_FALSE(manager()->overrideInterfaceOrientation(&orientation));

    first->suppresses = true;
    EXPECT_FALSE(manager()->suppressingNotifications());
    firstPlugin->setVisible(true);
    EXPECT_TRUE(manager()->suppressingNotifications());
}

// A second load of one name answers the first plug-in and never adopts the second host; a load
// without a host is refused.
TEST_F(HTUIPluginManagerTest, SecondLoadKeepsTheFirstHost)
{
    auto [first, plugin] = load("Once.uibundle");
    auto other = std::make_shared<HTTestPluginHost>();
    EXPECT_EQ(manager()->loadUIPluginNamedWithHost("Once.uibundle", other), plugin);
    EXPECT_EQ(plugin->host(), std::static_pointer_cast<HTUIPluginControllerHost>(first));
    EXPECT_FALSE(other->pluginController());
    EXPECT_EQ(plugin->registrations(), 1);
    EXPECT_FALSE(manager()->loadUIPluginNamedWithHost("Once.uibundle", nullptr));
    EXPECT_TRUE(log_.contains("plugin named \"Once.uibundle\" is already loaded. Ignoring."));
}

// Buttons go to the first host that takes them; an activation wanted is prepared for on the
// pending host and cancelled there; prepare and cancel without one do nothing more.
TEST_F(HTUIPluginManagerTest, ButtonsAndTheActivationProtocol)
{
    auto [first, firstPlugin] = load("First.uibundle");
    auto [second, secondPlugin] = load("Second.uibundle");
    secondPlugin->script().buttonSources = {10};
    EXPECT_TRUE(manager()->handleButtonDownEventFromSource(10));
    EXPECT_FALSE(manager()->handleButtonTapFromSource(2));

    assistantPlugin()->script().declinesActivationEvents = true;
    firstPlugin->script().declinesActivationEvents = true;
    secondPlugin->script().activationInterval = 0.4;
    double interval = 0;
    EXPECT_TRUE(manager()->wantsActivationEventEventSourceInterval(1, 1, &interval));
    EXPECT_DOUBLE_EQ(interval, 0.4);
    EXPECT_EQ(manager()->hostPendingActivation(), std::static_pointer_cast<HTUIPluginHost>(second));
    manager()->prepareForActivationEventEventSourceAfterInterval(1, 1, interval);
    manager()->cancelPendingActivationEvent(1);
    EXPECT_EQ(secondPlugin->preparedEvents(), std::vector<int>{1});
    EXPECT_EQ(secondPlugin->cancelledEvents(), std::vector<int>{1});
    EXPECT_FALSE(manager()->hostPendingActivation());
    manager()->prepareForActivationEventEventSourceAfterInterval(1, 1, 0);
    manager()->cancelPendingActivationEvent(1);
    EXPECT_EQ(secondPlugin->preparedEvents().size(), 1u);
    EXPECT_EQ(secondPlugin->cancelledEvents().size(), 1u);
}

// While visible (and only then) a plug-in is dismissed without animation for a lock notification,
// once after it was shown, hidden and shown again; a remote lock dismisses it too.
TEST_F(HTUIPluginManagerTest, HostDismissesOnLockWhileVisible)
{
    auto [host, plugin] = load("Locking.uibundle");
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_TRUE(host->dismissals.empty()) << "hidden: not observed";
    plugin->setVisible(true);
    plugin->setVisible(false);
    plugin->setVisible(true);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenUIRelockedNotification);
    EXPECT_EQ(host->dismissals, std::vector<bool>{false});
    plugin->setVisible(false);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTFeaturesShouldBeLockedForRemoteLockNotification);
    EXPECT_EQ(host->dismissals.size(), 1u) << "hidden: not observed";
    plugin->setVisible(true);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTFeaturesShouldBeLockedForRemoteLockNotification);
    EXPECT_EQ(host->dismissals.size(), 2u);

    EXPECT_FALSE(host->uiPluginOpenURL(*plugin, std::nullopt));
    EXPECT_TRUE(host->pluginSupportedAndEnabled());
    HTDefaults::localDefaults()->lockScreenDefaults()->setLimitFeaturesForRemoteLock(true);
    EXPECT_FALSE(host->pluginSupportedAndEnabled());
}

// The assistant's plug-in loads at boot; a handled activation shows it on the main screen.
// Dismissal: type 0 calls nothing; type 1 or 3 dismisses once, the completion called once when
// the view has gone; a view not shown completes at once.
TEST_F(HTUIPluginManagerTest, AssistantDismissalTypes)
{
    auto plugin = assistantPlugin();
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->handleActivationEventEventSourceContext(1, 1, FNValue()));
    EXPECT_TRUE(HTAssistantController::isAssistantViewVisible(1));
    EXPECT_FALSE(HTAssistantController::isAssistantViewVisible(3));
    EXPECT_TRUE(HTAssistantController::isAssistantViewVisible(-1));
    EXPECT_FALSE(HTAssistantController::isAssistantViewVisible(4));

    int calls = 0;
    assistant()->dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(0, 1, nullptr, [&] { ++calls; });
    runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());

    // Shown once the presentation has run; the dismissal then takes its 0.3 s.
    advance(0.31);
    runUntilIdle();
    assistant()->dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(3, 1, nullptr, [&] { ++calls; });
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    advance(0.29);
    runUntilIdle();
    EXPECT_EQ(calls, 0);
    advance(0.02);
    runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_EQ(assistant()->lastDismissal()->duration, std::optional<double>(0.3));

    assistant()->dismissAssistantViewIfNecessaryWithAnimationCompletion(1, 1, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

// An alert with a suspension duration of 0.2 s dismisses the assistant over 0.2 s; without one
// over the usual 0.3 s.
TEST_F(HTUIPluginManagerTest, AssistantDismissalForAnAlert)
{
    auto plugin = assistantPlugin();
    ASSERT_TRUE(plugin);
    HTActivationSettings settings;
    settings.setObjectForSetting(FNValue(0.2), 2);
    plugin->handleActivationEventEventSourceContext(1, 1, FNValue());
    assistant()->dismissAssistantViewForAlertActivation(1, &settings);
    ASSERT_TRUE(assistant()->lastDismissal());
    EXPECT_NEAR(*assistant()->lastDismissal()->duration, 0.2, 1e-6);
    advance(1);
    runUntilIdle();
    plugin->handleActivationEventEventSourceContext(1, 1, FNValue());
    assistant()->dismissAssistantViewForAlertActivation(1, nullptr);
    EXPECT_EQ(assistant()->lastDismissal()->duration, std::optional<double>(0.3));
    advance(1);
    runUntilIdle();
    // Nothing shown: nothing dismissed.
    assistant()->dismissAssistantViewForAlertActivation(1, &settings);
    EXPECT_EQ(assistant()->lastDismissal()->duration, std::optional<double>(0.3));
}

// The ear gesture is refused while proximity detection is on and the assistant is not up.
TEST_F(HTUIPluginManagerTest, EarGestureRefusedUnderProximity)
{
    auto plugin = assistantPlugin();
    ASSERT_TRUE(plugin);
    std::optional<bool> shown;
    KLSHIDServicesRequestProximityDetectionMode(3);
    EXPECT_FALSE(assistant()->uiPluginWantsActivationForEventCompletion(*plugin, 4, [&](bool result) { shown = result; }));
    EXPECT_EQ(shown, std::optional<bool>(false));
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_TRUE(assistant()->activateIgnoringTouches());
    KLSHIDServicesRequestProximityDetectionMode(0);
    EXPECT_TRUE(assistant()->uiPluginWantsActivationForEventCompletion(*plugin, 4, [&](bool result) { shown = result; }));
    // Told once the view did appear.
    advance(0.31);
    runUntilIdle();
    EXPECT_EQ(shown, std::optional<bool>(true));
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
}
