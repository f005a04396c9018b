#include "assistant/HTAssistantController.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"

#include "applications/HTActivationSettings.h"
#include "assistant/HTAssistantWindow.h"
#include "assistant/HTUIPluginManager.h"
#include "core/Hearth.h"
#include "core/HTPolicyAggregator.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWEventQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "hearthui/HTUIPluginViewController.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWScreen.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSHIDServices.h"

#include <utility>

namespace {

FNProcessWide<HTAssistantController>& HTAssistantControllerShared()
{
    static FNProcessWide<HTAssistantController> shared;
    return shared;
}

constexpr double kHTAssistantMainScreenDismissDuration = 0.3;
constexpr const char* kHTAssistantLayoutElementIdentifier = "com.varnel.hearth.assistant";
constexpr const char* kHTAssistantMainScreenReason = "MainScreen";
constexpr const char* kHTAssistantAurigaScreenReason = "AurigaScreen";
constexpr int kHTAssistantEarGestureEvent = 4;
constexpr int kHTAssistantBluetoothEvent = 3;
constexpr int kHTAssistantCarEventFirst = 6;
constexpr int kHTAssistantCarEventLast = 10;
constexpr int kHTAssistantAlertSuspensionDurationSetting = 2;

std::shared_ptr<HTPolicyAggregator> HTAssistantMainPolicy()
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return scenes ? scenes->policyAggregator() : nullptr;
}

} // namespace

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstance()
{
    auto controller = HTAssistantControllerShared().get();
    if (!controller->started_) {
        controller->started_ = true;
        controller->_start();
    }
    return controller;
}

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstanceIfExists()
{
    return HTAssistantControllerShared().getIfMade();
}

void HTAssistantController::_start()
{
    operationQueue_ = GWEventQueue::eventQueueWithName("Vesper");
    resignActiveAssertion_ = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(4);
    mainDisplayLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(0, kHTAssistantLayoutElementIdentifier,
                                                                         HTSDisplayLayoutElementClassName);
    _observeAurigaVesperAppearance();
    if (pluginController() || !DQGetBoolAnswer("assistant"))
        return;
    auto self = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    if (!HTUIPluginManager::sharedInstance()->loadUIPluginNamedWithHost(HTAssistantPluginBundleName, self))
        FNLog("%s Assistant failed to load!", "-[HTAssistantController init]");
}

bool HTAssistantController::supportedAndEnabled()
{
    auto controller = sharedInstanceIfExists();
    return controller && controller->instanceSupportedAndEnabled();
}

bool HTAssistantController::shouldEnterAssistant()
{
    auto controller = sharedInstanceIfExists();
    return controller && controller->instanceShouldEnterAssistant();
}

bool HTAssistantController::isAssistantViewVisible(int viewType)
{
    auto controller = sharedInstanceIfExists();
    return controller && controller->instanceIsAssistantViewVisible(viewType);
}

bool HTAssistantController::isAssistantRunningHidden()
{
    auto controller = sharedInstanceIfExists();
    return controller && controller->isPluginRunning() && !controller->isPluginVisible() &&
           !controller->dismissingReasons_.contains(kHTAssistantMainScreenReason);
}

std::shared_ptr<HTActivationSettings> HTAssistantController::activationSettings()
{
    if (auto controller = sharedInstanceIfExists())
        return controller->_activationSettingsWithDismissalDisallowed(false);
    auto settings = std::make_shared<HTActivationSettings>();
    settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAssistant);
    return settings;
}

bool HTAssistantController::instanceSupportedAndEnabled() const
{
    auto policy = HTAssistantMainPolicy();
    return policy && policy->allowsCapability(HTPolicyCapabilityAssistantEnabled) && pluginSupportedAndEnabled();
}

bool HTAssistantController::instanceShouldEnterAssistant() const
{
    auto policy = HTAssistantMainPolicy();
    std::string explanation;
    if (!policy || !policy->allowsCapabilityExplanation(HTPolicyCapabilityAssistant, &explanation)) {
        FNLogDebug("Assistant shouldn't enter because: %@", explanation.empty() ? std::string("(unknown reason)") : explanation);
        return false;
    }
    if (!pluginController()) {
        FNLogDebug("Assistant shouldn't enter because the plugin couldn't be loaded");
        return false;
    }
    return true;
}

bool HTAssistantController::instanceIsAssistantViewVisible(int viewType) const
{
    const bool main = isPluginVisible();
    // The car screen may have taken its assistant down itself (a lock-out, the screen going).
    auto carManager = launchedInAuriga_ ? HTAurigaScreenManager::sharedInstanceIfExists() : nullptr;
    auto carScreen = carManager ? carManager->currentScreenController() : nullptr;
    const bool car = carScreen && (carScreen->vesperState() == HTAurigaScreenController::VesperPresenting ||
                                   carScreen->vesperState() == HTAurigaScreenController::VesperPresented);
    switch (viewType) {
    case HTAssistantViewTypeMainScreen: return main;
    case HTAssistantViewTypeAurigaScreen: return car;
    case HTAssistantViewTypeBoth: return main && car;
    case HTAssistantViewTypeAny: return main || car;
    }
    return false;
}

void HTAssistantController::addObserver(const std::shared_ptr<HTAssistantObserver>& observer)
{
    if (!observer)
        return;
    for (const auto& held : observers_)
        if (held.lock() == observer)
            return;
    observers_.push_back(observer);
}

void HTAssistantController::removeObserver(const HTAssistantObserver* observer)
{
    std::erase_if(observers_, [observer](const std::weak_ptr<HTAssistantObserver>& held) {
        auto alive = held.lock();
        return !alive || alive.get() == observer;
    });
}

bool HTAssistantController::handleVesperButtonDownEventFromSourceActivationEvent(int source, int event)
{
    if (isAssistantVisible() || isAssistantRunningHidden()) {
        HTUIPluginManager::sharedInstance()->handleButtonDownEventFromSource(source);
        return false;
    }
    if (pluginWantsActivationEventEventSourceInterval(event, source, nullptr))
        return activatePluginForEventEventSourceContext(event, source, FNValue());
    FNLogDebug("Not handling voice command button %d because the assistantController didn't want it", source);
    return false;
}

void HTAssistantController::handleVesperButtonUpEventFromSource(int source)
{
    if (isAssistantVisible() || isAssistantRunningHidden())
        HTUIPluginManager::sharedInstance()->handleButtonUpEventFromSource(source);
}

void HTAssistantController::handleVesperPreheatCommand()
{
    if (auto plugin = pluginController())
        plugin->handlePreheatCommand();
}

bool HTAssistantController::pluginWantsActivationEventEventSourceInterval(int event, int eventSource, double* interval)
{
    if (!supportedAndEnabled())
        return false;
    return HTUIPluginHost::pluginWantsActivationEventEventSourceInterval(event, eventSource, interval);
}

void HTAssistantController::preparePluginForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval)
{
    if (shouldEnterAssistant())
        HTUIPluginHost::preparePluginForActivationEventEventSourceAfterInterval(event, eventSource, interval);
}

void HTAssistantController::dismissPluginForEvent(int event)
{
    if (event == kHTAssistantBluetoothEvent && isPluginRunning()) {
        pluginController()->handleBluetoothDismissal();
        if (isPluginVisible())
            HTUIPluginHost::dismissPluginForEvent(event);
        return;
    }
    HTUIPluginHost::dismissPluginForEvent(event);
}

void HTAssistantController::_dismissUIPluginAnimated(const std::shared_ptr<HTUIPluginController>&, bool animated)
{
    const int viewType = pendingDismissViewType_ == -2 ? int(HTAssistantViewTypeBoth) : pendingDismissViewType_;
    dismissAssistantViewIfNecessaryWithAnimationCompletion(viewType, animated ? 1 : 0, nullptr);
}

void HTAssistantController::_notePluginVisibilityDidChange()
{
    HTUIPluginHost::_notePluginVisibilityDidChange();
    if (!isPluginVisible())
        dismissingReasons_.erase(kHTAssistantMainScreenReason);
    // An unlock lasts one showing, unless someone took its assertion over.
    setUnlockedDevice(false);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAssistantVisibilityDidChangeNotification);
}

void HTAssistantController::uiPluginIsNowRunning(HTUIPluginController& plugin, bool running)
{
    HTUIPluginHost::uiPluginIsNowRunning(plugin, running);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAssistantIsRunningDidChangeNotification);
}

bool HTAssistantController::uiPluginWantsActivationForEventCompletion(HTUIPluginController& plugin, int event,
                                                                     std::function<void(bool)> completion)
{
    FN_ASSERT(!plugin.isVisible(), "Assistant should not be visible if we are attempting to activate it - inAurigaMode? %d, inMainScreenMode: %d, activationEvent: %d",
              int(launchedInAuriga_), int(isPluginVisible()), event);
    auto finish = [&completion](bool shown) {
        if (completion)
            completion(shown);
    };
    activationEvent_ = event;
    if (!shouldEnterAssistant()) {
        finish(false);
        return false;
    }
    if (event == kHTAssistantEarGestureEvent && !plugin.isVisible() && KLSHIDServicesProximityDetectionActive()) {
        FNLogDebug("Not activating assistant from ear gesture, prox active: %c, assistant active: %c", 'Y', 'N');
        finish(false);
        return false;
    }
    if (event >= kHTAssistantCarEventFirst && event <= kHTAssistantCarEventLast) {
        auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
        auto car = manager ? manager->currentScreenController() : nullptr;
        if (manager && manager->isAurigaActive()) {
            // Already on the car: nothing is presented again.
            if (!launchedInAuriga_) {
                auto carContext = std::make_shared<HTUIPluginActivationContext>(event);
                carContext->setScreen(car ? car->screen() : nullptr);
                auto carView = car && car->screen() ? plugin.viewControllerForActivationContext(carContext) : nullptr;
                launchedInAuriga_ = carView && car->presentVesperViewController(true, carView);
            }
        } else {
            FNLogDebug("Not activating assistant in auriga mode because auriga is not active : event=%i state=%i", event,
                       car ? int(car->state()) : 0);
        }
        // Always after the request has returned.
        if (completion)
            FNQueue::main()->async([completion, shown = launchedInAuriga_] { completion(shown); });
        return true;
    }
    auto context = std::make_shared<HTUIPluginActivationContext>(event);
    context->setScreen(PWScreen::mainScreen());
    mainScreenViewController_ = plugin.viewControllerForActivationContext(context);
    if (!mainScreenViewController_) {
        finish(true);
        return true;
    }
    _presentForMainScreenAnimatedCompletion(true, std::move(completion));
    return true;
}

void HTAssistantController::dismissAssistantViewIfNecessary(int viewType)
{
    pendingDismissViewType_ = viewType;
    dismissPluginForEvent(0);
    pendingDismissViewType_ = -2;
}

void HTAssistantController::dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(int viewType, int animation,
                                                                                        std::shared_ptr<GWUIAnimationFactory> factory,
                                                                                        Completion completion)
{
    if (viewType == HTAssistantViewTypeNone)
        return;
    // Whichever screen finishes first calls the completion; the others find it gone.
    auto once = std::make_shared<Completion>(std::move(completion));
    auto wrapped = [once] {
        if (auto call = std::exchange(*once, nullptr))
            call();
    };
    bool started = false;
    if ((viewType == HTAssistantViewTypeAurigaScreen || viewType == HTAssistantViewTypeBoth) && launchedInAuriga_ &&
        !dismissingReasons_.contains(kHTAssistantAurigaScreenReason)) {
        auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
        auto car = manager ? manager->currentScreenController() : nullptr;
        if (car) {
            dismissingReasons_.insert(kHTAssistantAurigaScreenReason);
            std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
            // The car screen tells its animations apart (none, fade, slide over) itself.
            car->dismissVesperWithAnimationFactoryCompletion(animation, factory, [weak, wrapped] {
                if (auto self = weak.lock()) {
                    self->dismissingReasons_.erase(kHTAssistantAurigaScreenReason);
                    self->launchedInAuriga_ = false;
                }
                wrapped();
            });
            started = true;
        } else {
            launchedInAuriga_ = false;
        }
    }
    if ((viewType == HTAssistantViewTypeMainScreen || viewType == HTAssistantViewTypeBoth) && isPluginVisible() &&
        !dismissingReasons_.contains(kHTAssistantMainScreenReason)) {
        std::shared_ptr<GWUIAnimationFactory> used;
        if (animation != 0)
            used = factory ? factory : GWUIAnimationFactory::factoryWithDuration(kHTAssistantMainScreenDismissDuration);
        FNLogDebug("%s; screen=main : factory=%@", "-[HTAssistantController dismissAssistantViewIfNecessary:withAnimation:factory:completion:]",
                   used);
        lastDismissal_ = Dismissal{viewType, animation, used ? std::optional<double>(used->duration()) : std::nullopt};
        dismissingReasons_.insert(kHTAssistantMainScreenReason);
        _dismissForMainScreenWithFactoryCompletion(used, wrapped);
        started = true;
    }
    if (!started)
        wrapped();
}

void HTAssistantController::dismissAssistantViewForAlertActivation(int viewType, const HTActivationSettings* settings)
{
    const bool bothDismissing = dismissingReasons_.contains(kHTAssistantMainScreenReason) &&
                                dismissingReasons_.contains(kHTAssistantAurigaScreenReason);
    if (!(isPluginVisible() || launchedInAuriga_) || bothDismissing)
        return;
    std::shared_ptr<GWUIAnimationFactory> factory;
    if (settings) {
        const FNValue duration = settings->objectForActivationSetting(kHTAssistantAlertSuspensionDurationSetting);
        if (duration.isNumber())
            factory = GWUIAnimationFactory::factoryWithDuration(static_cast<float>(duration.doubleValue()));
    }
    dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, 1, factory, nullptr);
}

bool HTAssistantPluginHandledPasscodeUnlockWithCompletion(std::function<void(bool)> completion)
{
    auto assistant = HTAssistantController::sharedInstanceIfExists();
    return assistant && assistant->pluginHandledPasscodeUnlockWithCompletion(std::move(completion));
}

// The performance tests' bring-up.

namespace {

bool HTAssistantEndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

void HTAssistantController::_activateVesperForPPT()
{
    activatePluginForEventEventSourceContext(1, 1, FNValue());
}

bool HTAssistantController::_runActivateAssistantTest(const std::string& name)
{
    if (!supportedAndEnabled())
        return false;
    std::weak_ptr<HTAssistantController> weakSelf = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    FNQueue::main()->async([weakSelf, name] {
        auto self = weakSelf.lock();
        if (!self || !shouldEnterAssistant())
            return;
        if (auto shell = Hearth::sharedApplicationIfExists()) {
            if (HTAssistantEndsWith(name, "Beep"))
                shell->startedTest(name);
            else
                shell->startedIPTest(name);
        }
        if (name.empty() || name.find("Immediate") != std::string::npos) {
            self->_activateVesperForPPT();
            return;
        }
        if (self->pptActivationTimer_)
            self->pptActivationTimer_->invalidate();
        self->pptActivationTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(0.6, false, [weakSelf](FNTimer&) {
            if (auto self = weakSelf.lock())
                self->_activateVesperForPPT();
        });
        // The plug-in warms up for the moment the timer fires, as it would for a held button.
        const double left = self->pptActivationTimer_->fireDate() - FNClock::current().uptime();
        self->preparePluginForActivationEventEventSourceAfterInterval(1, 0, left);
    });
    return true;
}
