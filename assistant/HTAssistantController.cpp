#include "assistant/HTAssistantController.h"

#include "applications/HTActivationSettings.h"

#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTUIPluginManager.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

std::shared_ptr<HTAssistantController>& assistantController()
{
    static auto* shared = new std::shared_ptr<HTAssistantController>;
    return *shared;
}

const FNProcessStateReset kResetAssistantController([] { FNProcessState::retire(std::exchange(assistantController(), nullptr)); });

constexpr double kDismissDuration = 0.3;

} // namespace

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstance()
{
    if (!assistantController())
        assistantController() = std::make_shared<HTAssistantController>();
    return assistantController();
}

std::shared_ptr<HTAssistantController> HTAssistantController::sharedInstanceIfExists()
{
    return assistantController();
}

bool HTAssistantController::isAssistantVisible()
{
    return assistantController() && assistantController()->visibleViewType_ != 0;
}

bool HTAssistantController::isAssistantViewVisible(int viewType)
{
    return assistantController() && viewType != 0 && assistantController()->visibleViewType_ == viewType;
}

void HTAssistantController::addObserver(const std::shared_ptr<HTAssistantObserver>& observer)
{
    if (observer)
        observers_.push_back(observer);
}

void HTAssistantController::removeObserver(const HTAssistantObserver* observer)
{
    std::erase_if(observers_, [observer](const std::weak_ptr<HTAssistantObserver>& held) {
        auto alive = held.lock();
        return !alive || alive.get() == observer;
    });
}

template <typename Call> void HTAssistantController::tellObservers(const Call& call)
{
    auto keep = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    for (const auto& held : std::vector(observers_))
        if (auto observer = held.lock())
            call(*observer);
}

void HTAssistantController::showAssistantView(int viewType)
{
    const bool wasVisible = visibleViewType_ != 0;
    visibleViewType_ = viewType;
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewWillAppear(*this, viewType); });
    if (wasVisible != (viewType != 0))
        FNNotificationCenter::defaultCenter()->postNotificationName(HTAssistantVisibilityDidChangeNotification);
}

void HTAssistantController::dismissAssistantViewIfNecessaryWithAnimationCompletion(int viewType, int animation,
                                                                                  Completion completion)
{
    const bool shown = visibleViewType_ == viewType;
    if (shown) {
        visibleViewType_ = 0;
        tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewDidDisappear(*this, viewType); });
        if (viewType != 0)
            FNNotificationCenter::defaultCenter()->postNotificationName(HTAssistantVisibilityDidChangeNotification);
    }
    if (!completion)
        return;
    if (!shown || animation == 0)
        FNQueue::main()->async(std::move(completion));
    else
        FNQueue::main()->asyncAfter(kDismissDuration, std::move(completion));
}

void HTAssistantController::dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(
    int reason, int animation, std::shared_ptr<GWUIAnimationFactory> factory, Completion completion)
{
    if (visibleViewType_ == 0) {
        if (completion)
            FNQueue::main()->async(std::move(completion));
        return;
    }
    lastDismissal_ = Dismissal{reason, animation, factory ? std::optional<double>(factory->duration()) : std::nullopt};
    const int viewType = visibleViewType_;
    dismissAssistantViewIfNecessaryWithAnimationCompletion(viewType, 0, nullptr);
    if (!completion)
        return;
    if (animation == 0)
        FNQueue::main()->async(std::move(completion));
    else
        FNQueue::main()->asyncAfter(factory ? factory->duration() : kDismissDuration, std::move(completion));
}

bool HTAssistantController::shouldEnterAssistant()
{
    return true;
}

void HTAssistantController::hostAssistantPluginActivations()
{
    HTUIPluginManager::sharedInstance()->setActivationHost([](int, const FNValue&) {
        HTAssistantController::sharedInstance()->showAssistantView(1);
        return true;
    });
}

std::shared_ptr<HTActivationSettings> HTAssistantController::activationSettings()
{
    auto settings = std::make_shared<HTActivationSettings>();
    settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAssistant);
    return settings;
}
