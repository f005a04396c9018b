#include "workspace/HTSceneManager.h"

#include "core/HTPolicyAggregator.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTSceneLayoutViewController.h"

#include "stagehand/SHSSettingsDiff.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTSceneBackgroundedStatusAssertion.h"

namespace {

void logWorkspace(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", line);
}

void setMembership(HTSceneSet& set, const std::shared_ptr<SHScene>& scene, bool member)
{
    if (member)
        set.insert(scene);
    else
        set.erase(scene);
}

std::string identifiers(const HTSceneSet& scenes)
{
    std::string joined;
    for (const auto& scene : scenes)
        joined += (joined.empty() ? "" : ", ") + scene->identifier();
    return "{" + joined + "}";
}

} // namespace

HTSceneManager::HTSceneManager(std::shared_ptr<SHSDisplay> display)
    : sceneManager_(SHSceneManager::sharedInstance()), display_(std::move(display))
{
    FN_ASSERT(display_ != nullptr, "must have a valid display");
}

std::shared_ptr<HTSceneBackgroundedStatusAssertion> HTSceneManager::assertBackgroundedStatusForScenes(const HTSceneSet& scenes)
{
    if (scenes.empty())
        return nullptr;
    for (const auto& scene : scenes) {
        logWorkspace(FNFormat("Asserting background status for scenes: %@", scene));
        ++assertedBackgroundScenes_[scene];
        _updateStateForSceneWithSettings(scene, *scene->settings());
    }
    std::weak_ptr<HTSceneManager> weakSelf = std::static_pointer_cast<HTSceneManager>(shared_from_this());
    return std::make_shared<HTSceneBackgroundedStatusAssertion>(scenes, [weakSelf](const HTSceneSet& held) {
        if (auto self = weakSelf.lock())
            self->backgroundedStatusAssertionInvalidated(held);
    });
}

void HTSceneManager::backgroundedStatusAssertionInvalidated(const HTSceneSet& scenes)
{
    for (const auto& scene : scenes) {
        logWorkspace(FNFormat("Background status assertion invalidated for scene: %@", scene));
        auto held = assertedBackgroundScenes_.find(scene);
        if (held != assertedBackgroundScenes_.end() && --held->second == 0)
            assertedBackgroundScenes_.erase(held);
        if (sceneManager_->sceneWithIdentifier(scene->identifier()) == scene)
            _updateStateForSceneWithSettings(scene, *scene->settings());
    }
}

void HTSceneManager::destroyAllScenes()
{
    const auto scenes = allScenes_;
    for (const auto& scene : scenes)
        if (auto current = sceneManager_->sceneWithIdentifier(scene->identifier()))
            sceneManager_->destroySceneWithTransitionContext(current, nullptr);
}

int HTSceneManager::_hostingPolicyForScene(const std::shared_ptr<SHScene>&)
{
    return 0;
}

void HTSceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHScene>&, const std::vector<std::string>&, const std::shared_ptr<SHSceneClientSettings>&,
    const std::shared_ptr<FNObject>&)
{
}

void HTSceneManager::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>&,
                                                          const std::shared_ptr<SHScene>& scene,
                                                          const std::shared_ptr<SHApplicationProcess>&)
{
    // The shell's own scenes have no client process; they are application scenes, not external ones.
    const auto& client = scene->clientProcess();
    if (!client || client->isApplicationProcess()) {
        applicationScenes_.insert(scene);
        if (client)
            externalApplicationScenes_.insert(scene);
    } else {
        daemonScenes_.insert(scene);
    }
    // Before the scene joins the set of all scenes, so the first update is seen as new.
    _updateStateForSceneWithSettings(scene, *scene->settings());
    allScenes_.insert(scene);
}

void HTSceneManager::sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>&,
                                                                              const std::shared_ptr<SHScene>& scene,
                                                                              const std::shared_ptr<SHSceneSettings>& settings,
                                                                              const std::shared_ptr<FNObject>&)
{
    if (settings)
        _updateStateForSceneWithSettings(scene, *settings);
}

void HTSceneManager::sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene)
{
    for (HTSceneSet* set : {&allScenes_, &applicationScenes_, &foregroundApplicationScenes_,
                            &reportedForegroundApplicationScenes_, &externalApplicationScenes_,
                            &externalForegroundApplicationScenes_, &reportedExternalForegroundApplicationScenes_,
                            &pluginScenes_, &daemonScenes_})
        set->erase(scene);
}

int HTSceneManager::sceneManagerHostingPolicyForScene(const std::shared_ptr<SHSceneManager>&,
                                                      const std::shared_ptr<SHScene>& scene)
{
    return _hostingPolicyForScene(scene);
}

void HTSceneManager::sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
    const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>& transitionContext)
{
    _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(scene, diff ? diff->changedKeys() : std::vector<std::string>{},
                                                                            oldClientSettings, transitionContext);
}

void HTSceneManager::_updateStateForSceneWithSettings(const std::shared_ptr<SHScene>& scene, const SHSceneSettings& settings)
{
    if (!applicationScenes_.contains(scene))
        return;
    const bool isNew = !allScenes_.contains(scene);
    const bool wasReported = reportedForegroundApplicationScenes_.contains(scene);
    const bool external = externalApplicationScenes_.contains(scene);
    const bool foreground = !settings.isBackgrounded();
    const bool reported = foreground && !isHeldBack(scene);
    setMembership(foregroundApplicationScenes_, scene, foreground);
    setMembership(reportedForegroundApplicationScenes_, scene, reported);
    setMembership(externalForegroundApplicationScenes_, scene, foreground && external);
    setMembership(reportedExternalForegroundApplicationScenes_, scene, reported && external);
    if (isNew || wasReported != reported)
        if (auto delegate = delegate_.lock())
            delegate->sceneManagerSceneWillTransitionToState(std::static_pointer_cast<HTSceneManager>(shared_from_this()),
                                                             scene, reported ? 1 : 0);
}

std::string HTSceneManager::description() const
{
    HTSceneSet internal;
    for (const auto& scene : applicationScenes_)
        if (!externalApplicationScenes_.contains(scene))
            internal.insert(scene);
    HTSceneSet reportedInternal;
    for (const auto& scene : reportedForegroundApplicationScenes_)
        if (!reportedExternalForegroundApplicationScenes_.contains(scene))
            reportedInternal.insert(scene);
    HTSceneSet asserted;
    for (const auto& entry : assertedBackgroundScenes_)
        asserted.insert(entry.first);
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifiers(allScenes_), "AllScenes");
    builder->appendString(identifiers(internal), "internalAppScenes");
    builder->appendString(identifiers(externalApplicationScenes_), "externalAppScenes");
    builder->appendString(identifiers(reportedInternal), "reportedInternalForegroundAppScenes");
    builder->appendString(identifiers(reportedExternalForegroundApplicationScenes_), "reportedExternalForegroundAppScenes");
    builder->appendString(identifiers(asserted), "assertedBackgroundScenes");
    return builder->build();
}

namespace {

// Applications are shown by their container; until the switchers and their views exist, their
// elements are shown by the plain element view controller.
void registerStandInElementViewControllers()
{
    if (!HTLayoutElementViewController::isViewControllerClassRegistered("HTAppContainerViewController"))
        HTLayoutElementViewController::registerViewControllerClass(
            "HTAppContainerViewController",
            [](const std::shared_ptr<SHSDisplay>& display) { return std::make_shared<HTAppContainerViewController>(display); });
    for (const char* name : {"HTMainSwitcherViewController", "HTSideSwitcherViewController"})
        if (!HTLayoutElementViewController::isViewControllerClassRegistered(name))
            HTLayoutElementViewController::registerViewControllerClass(name, [](const std::shared_ptr<SHSDisplay>& display) {
                return std::make_shared<HTLayoutElementViewController>(display);
            });
}

} // namespace

std::shared_ptr<HTSceneLayoutViewController> HTSceneManager::layoutController()
{
    if (!layoutController_ && !invalidated_) {
        registerStandInElementViewControllers();
        layoutController_ = _newLayoutControllerForDisplay(display_);
    }
    return layoutController_;
}

std::shared_ptr<HTSceneLayoutViewController> HTSceneManager::_newLayoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTSceneLayoutViewController>(display);
}

std::shared_ptr<HTPolicyAggregator> HTSceneManager::policyAggregator()
{
    if (!policyAggregator_)
        policyAggregator_ = _newPolicyAggregatorForDisplay(display_);
    return policyAggregator_;
}

std::shared_ptr<HTPolicyAggregator> HTSceneManager::_newPolicyAggregatorForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTPolicyAggregator>(display);
}
