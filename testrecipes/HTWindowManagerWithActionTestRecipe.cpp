#include "testrecipes/HTWindowManagerWithActionTestRecipe.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "keelson/KLSProcessAssertion.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWScreen.h"

HTWindowManagerWithActionTestRecipe::~HTWindowManagerWithActionTestRecipe()
{
    // The recipe's assertion goes with it rather than outliving the only reference to it.
    invalidateProcessAssertion();
}

void HTWindowManagerWithActionTestRecipe::handleVolumeIncrease()
{
    auto context = std::make_shared<PWApplicationSceneTransitionContext>();
    context->setActions({std::make_shared<PWOpenURLAction>(kOpenURL)});
    sceneUpdates_->bringSceneToForeground(kBundleIdentifier, PWScreen::mainScreen()->bounds(), kSceneLevel, 1, context);
}

void HTWindowManagerWithActionTestRecipe::handleVolumeDecrease()
{
    auto manager = SHSceneManager::sharedInstance();
    if (auto scene = manager->sceneWithIdentifier(kBundleIdentifier))
        manager->destroySceneWithTransitionContext(scene, nullptr);
}

void HTWindowManagerWithActionTestRecipe::takeProcessAssertionWithSequenceNumber(int sequenceNumber)
{
    invalidateProcessAssertion();
    assertion_ = std::make_shared<KLSProcessAssertion>(
        kBundleIdentifier, kAssertionFlags, kAssertionReason, FNFormat("Background Content Fetching (%d)", sequenceNumber),
        [](bool acquired) {
            FNLog("%s - acquired process assertion: %@",
                  "-[HTWindowManagerWithActionTestRecipe takeProcessAssertionWithSequenceNumber:]", acquired ? "YES" : "NO");
        });
    assertion_->acquire();
}

void HTWindowManagerWithActionTestRecipe::invalidateProcessAssertion()
{
    if (assertion_)
        assertion_->invalidate();
}
