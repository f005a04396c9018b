#include "testrecipes/HTTestRecipeSceneUpdates.h"

#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"

void HTTestRecipeSceneUpdates::bringSceneToForeground(const std::string& bundleIdentifier, const FNRect& frame, double level,
                                                      int orientation, std::shared_ptr<FNObject> transitionContext)
{
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(frame);
    settings->setLevel(level);
    settings->setInterfaceOrientation(orientation);
    settings->setBackgrounded(false);
    auto transaction = std::make_shared<SHApplicationUpdateScenesTransaction>(bundleIdentifier);
    // The context's actions reach the scene's client once the update is committed.
    auto actions = std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(transitionContext);
    transaction->updateSceneWithIdentifierDisplaySettingsTransitionContext(
        bundleIdentifier, SHDisplayManager::mainDisplay(), settings, std::move(transitionContext),
        [] { return std::make_shared<SHSceneClientSettings>(); });
    std::weak_ptr<HTTestRecipeSceneUpdates> weakSelf = std::static_pointer_cast<HTTestRecipeSceneUpdates>(shared_from_this());
    std::weak_ptr<SHApplicationUpdateScenesTransaction> weakTransaction = transaction;
    transaction->setCompletionBlock([weakSelf, weakTransaction, actions, bundleIdentifier] {
        auto self = weakSelf.lock();
        auto done = weakTransaction.lock();
        if (done && !done->isFailed() && actions && !actions->actions().empty())
            if (auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier))
                scene->sendActions(actions->actions());
        if (!self)
            return;
        if (self->currentTransaction_ == done)
            self->currentTransaction_ = nullptr;
        // Let go of it once its completion has returned.
        FNQueue::main()->async([weakSelf, done] {
            if (auto owner = weakSelf.lock())
                std::erase(owner->runningTransactions_, done);
        });
    });
    // A press before the last update completed replaces the reference; that one runs on.
    currentTransaction_ = transaction;
    runningTransactions_.push_back(transaction);
    transaction->begin();
}

void HTTestRecipeSceneUpdates::sendSceneToBackground(const std::string& identifier)
{
    auto manager = SHSceneManager::sharedInstance();
    auto scene = manager->sceneWithIdentifier(identifier);
    if (!scene)
        return;
    auto settings = scene->settings() ? scene->settings()->copy() : std::make_shared<SHSceneSettings>();
    settings->setBackgrounded(true);
    manager->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
}
