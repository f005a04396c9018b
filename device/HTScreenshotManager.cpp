#include "device/HTScreenshotManager.h"

#include "audio/SoundServices.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTPolicyAggregator.h"
#include "device/HTScreenFlash.h"
#include "device/_HTScreenshotPersistenceCoordinator.h"
#include "device/_HTScreenshotProvider.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

HTScreenshotManager::HTScreenshotManager(std::shared_ptr<HTScreenshotManagerDataSourceProtocol> dataSource)
    : HTScreenshotManager(std::move(dataSource), std::make_shared<_HTScreenshotPersistenceCoordinator>(),
                          HTSceneManagerCoordinator::sharedInstance())
{
}

HTScreenshotManager::HTScreenshotManager(std::shared_ptr<HTScreenshotManagerDataSourceProtocol> dataSource,
                                         std::shared_ptr<_HTScreenshotPersistenceCoordinator> persistenceCoordinator,
                                         std::shared_ptr<HTSceneManagerCoordinator> sceneManagerCoordinator)
    : dataSource_(std::move(dataSource))
    , persistenceCoordinator_(std::move(persistenceCoordinator))
    , sceneManagerCoordinator_(std::move(sceneManagerCoordinator))
{
}

void HTScreenshotManager::saveScreenshots()
{
    saveScreenshotsWithCompletion(nullptr);
}

std::shared_ptr<_HTDefaultScreenshotProvider> HTScreenshotManager::_providerForScreen(const std::shared_ptr<PWScreen>& screen)
{
    if (!screen)
        return nullptr;
    auto& provider = providers_[screen];
    if (!provider) {
        if (screen == PWScreen::mainScreen())
            provider = std::make_shared<_HTMainScreenScreenshotProvider>();
        else
            provider = std::make_shared<_HTDefaultScreenshotProvider>(screen);
    }
    return provider;
}

std::vector<std::shared_ptr<_HTDefaultScreenshotProvider>> HTScreenshotManager::_fetchEligibleScreenshotProvidersForSnapshotting()
{
    std::vector<std::shared_ptr<_HTDefaultScreenshotProvider>> providers;
    if (!dataSource_)
        return providers;
    const auto self = std::static_pointer_cast<HTScreenshotManager>(shared_from_this());
    for (const auto& screen : dataSource_->screenshotManagerDefaultScreensToScreenshot(self)) {
        auto display = SHDisplayManager::displayForScreen(screen);
        auto sceneManager = sceneManagerCoordinator_ ? sceneManagerCoordinator_->sceneManagerForDisplay(display) : nullptr;
        std::string explanation;
        if (sceneManager && sceneManager->policyAggregator()->allowsCapabilityExplanation(kScreenshotCapability, &explanation)) {
            if (auto provider = _providerForScreen(screen))
                providers.push_back(provider);
        } else {
            FNLog("Unable to snapshot display: %@ for reason: %@", display ? display->name() : std::string("(none)"), explanation);
        }
    }
    return providers;
}

void HTScreenshotManager::saveScreenshotsWithCompletion(std::function<void(const Images&)> completion)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    if (persistenceCoordinator_->isSaving()) {
        FNLog("Previous screenshot(s) are still being written");
        if (completion)
            completion({});
        return;
    }
    Images images;
    bool captured = false;
    for (const auto& provider : _fetchEligibleScreenshotProvidersForSnapshotting()) {
        auto image = provider->captureScreenshot();
        auto display = SHDisplayManager::displayForScreen(provider->screen());
        if (!image || !display)
            continue;
        captured = true;
        provider->flasher()->flashWhiteWithCompletion(nullptr);
        if (completion)
            images[display] = image;
        persistenceCoordinator_->saveScreenshotWithCompletion(image, nullptr);
        if (auto sceneManager = sceneManagerCoordinator_->sceneManagerForDisplay(display)) {
            for (const auto& scene : sceneManager->externalForegroundApplicationScenes()) {
                FNLog("sending screenshot action to scene: %@", scene);
                scene->sendActions({std::make_shared<PWDidTakeScreenshotAction>()});
            }
        }
    }
    if (captured)
        SoundServicesPlaySystemSound(kShutterSound);
    if (completion)
        completion(images);
}

std::vector<std::shared_ptr<PWScreen>>
HTScreenshotManagerDataSource::screenshotManagerDefaultScreensToScreenshot(const std::shared_ptr<HTScreenshotManager>&)
{
    std::vector<std::shared_ptr<PWScreen>> screens{PWScreen::mainScreen()};
    auto carScreens = HTAurigaScreenManager::sharedInstanceIfExists();
    if (auto controller = carScreens ? carScreens->activeScreenController() : nullptr)
        if (auto screen = controller->screen())
            screens.push_back(screen);
    return screens;
}
