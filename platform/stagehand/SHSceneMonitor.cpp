/*
 * Follows one scene, picked by identifier, and passes its creation, settings changes, commits,
 * client settings and destruction on to a single delegate. The scene manager calls the nested
 * watcher, which drops events of other scenes and turns the rest into delegate calls. Two stages
 * of a settings change are told apart: the host's request, told at once, and the client's commit,
 * told later as the effective settings. The watcher remembers the last committed settings, and the
 * monitor reads them from there.
 */
#include "stagehand/SHSceneMonitor.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHSSettingsDiff.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneManagerObserver.h"
#include "stagehand/SHSceneMonitorDelegate.h"
#include "stagehand/SHSceneSettings.h"

// The monitor's place among the scene manager's observers; it forgets the monitor when the
// monitor is invalidated, so a snapshot of observers never reaches a monitor that is gone.
class SHSceneMonitor::Watcher : public SHSceneManagerObserver {
public:
    explicit Watcher(SHSceneMonitor* monitor) : monitor_(monitor) {}

    void forgetMonitor() { monitor_ = nullptr; }

    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene,
                                              const std::shared_ptr<SHApplicationProcess>&) override
    {
        if (!isMine(scene))
            return;
        committed_ = scene->committedSettings();
        tell([&](SHSceneMonitorDelegate& delegate) { delegate.sceneMonitorSceneWasCreated(*monitor_, scene); });
    }
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>&,
                                                                  const std::shared_ptr<SHScene>& scene,
                                                                  std::shared_ptr<SHSceneSettings> newSettings,
                                                                  std::shared_ptr<FNObject>) override
    {
        // Told before the new settings apply, so a delegate that reads the scene's own settings
        // here still gets the previous ones.
        if (!isMine(scene))
            return;
        auto previous = scene->settings();
        auto diff = SHSSettingsDiff::diffFromSceneSettingsToSceneSettings(previous, newSettings);
        if (!diff->isEmpty())
            tell([&](SHSceneMonitorDelegate& delegate) {
                delegate.sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(*monitor_, diff, previous);
            });
    }
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<SHSceneManager>&,
                                                                 const std::shared_ptr<SHScene>& scene, std::uint32_t,
                                                                 bool success) override
    {
        // Compares the pointers, not the contents: the same settings object again means nothing
        // new took effect. With A remembered, a successful commit of B tells the diff from A to B
        // and remembers B; a failed commit after that leaves B in place.
        if (!success || !isMine(scene) || scene->committedSettings() == committed_)
            return;
        // Remembered before the delegate is looked up, so the effective settings stay current
        // while there is no delegate, and a delegate set later gets its diff from the right
        // starting point.
        auto previous = std::exchange(committed_, scene->committedSettings());
        // Nobody to tell, no diff to make.
        const auto delegate = monitor_->delegate();
        if (!delegate)
            return;
        auto diff = SHSSettingsDiff::diffFromSceneSettingsToSceneSettings(previous, committed_);
        if (!diff->isEmpty())
            delegate->sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(*monitor_, diff, previous);
    }
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
        const std::shared_ptr<SHSceneClientSettings>&, const std::shared_ptr<FNObject>& transitionContext) override
    {
        if (isMine(scene))
            tell([&](SHSceneMonitorDelegate& delegate) {
                delegate.sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(*monitor_, diff, transitionContext);
            });
    }
    void sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene) override
    {
        if (!isMine(scene))
            return;
        // Cleared before the delegate hears of it, so the effective settings are already null
        // inside that call.
        committed_ = nullptr;
        tell([&](SHSceneMonitorDelegate& delegate) { delegate.sceneMonitorSceneWasDestroyed(*monitor_, scene); });
    }

    std::shared_ptr<SHSceneSettings> committed_;

private:
    bool isMine(const std::shared_ptr<SHScene>& scene) const
    {
        // Matches by identifier, not by object, so a scene made anew under the same identifier is
        // followed too. After invalidation nothing matches.
        return monitor_ && scene->identifier() == monitor_->sceneIdentifier();
    }
    template <typename Body> void tell(Body&& body)
    {
        if (auto delegate = monitor_ ? monitor_->delegate() : nullptr)
            body(*delegate);
    }

    SHSceneMonitor* monitor_;
};

SHSceneMonitor::SHSceneMonitor(std::string sceneIdentifier, std::shared_ptr<SHSceneManager> manager)
    : sceneIdentifier_(std::move(sceneIdentifier)), manager_(manager ? std::move(manager) : SHSceneManager::sharedInstance()),
      watcher_(std::make_shared<Watcher>(this))
{
    // A scene may exist before its monitor; starting from what it has committed makes the next
    // commit's diff cover only what changed since.
    if (auto existing = manager_->sceneWithIdentifier(sceneIdentifier_))
        watcher_->committed_ = existing->committedSettings();
    manager_->addObserver(watcher_);
}

SHSceneMonitor::~SHSceneMonitor()
{
    invalidate();
}

std::shared_ptr<SHScene> SHSceneMonitor::scene() const
{
    return watcher_ ? manager_->sceneWithIdentifier(sceneIdentifier_) : nullptr;
}

std::shared_ptr<SHSceneSettings> SHSceneMonitor::effectiveSceneSettings() const
{
    return watcher_ ? watcher_->committed_ : nullptr;
}

// Can be called repeatedly, and the destructor relies on that. The watcher forgets the monitor
// first because a notification under way may still hold the watcher after its removal.
void SHSceneMonitor::invalidate()
{
    if (!watcher_)
        return;
    watcher_->forgetMonitor();
    manager_->removeObserver(watcher_);
    watcher_ = nullptr;
}

std::string SHSceneMonitor::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(sceneIdentifier_, "sceneID");
    builder->appendBoolIfYes(!isValid(), "invalid");
    return builder->build();
}
