#include "testrecipes/HTFullScreenOcclusionTestRecipe.h"

#include "core/HTWindow.h"
#include "foundation/FNLog.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

double HTFullScreenOcclusionTestRecipe::level()
{
    return PWHearthLockScreenWindowLevel + 50 - 1;
}

HTFullScreenOcclusionTestRecipe::HTFullScreenOcclusionTestRecipe()
{
    FNLog("%s %@", "-[HTFullScreenOcclusionTestRecipe init]", static_cast<const FNObject*>(this));
}

HTFullScreenOcclusionTestRecipe::~HTFullScreenOcclusionTestRecipe()
{
    if (scene_)
        SHSceneManager::sharedInstance()->destroySceneWithTransitionContext(scene_, nullptr);
    if (window_)
        window_->setHidden(true);
}

void HTFullScreenOcclusionTestRecipe::handleVolumeIncrease()
{
    FNLog("%s %@", "-[HTFullScreenOcclusionTestRecipe handleVolumeIncrease]", *this);
    auto manager = SHSceneManager::sharedInstance();
    if (scene_) {
        auto settings = scene_->settings() ? scene_->settings()->copy() : std::make_shared<SHSceneSettings>();
        settings->setBackgrounded(false);
        manager->updateSceneWithSettingsTransitionContextCompletion(scene_, settings, nullptr);
    } else {
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(PWScreen::mainScreen()->bounds());
        settings->setLevel(level());
        settings->setBackgrounded(false);
        settings->setInterfaceOrientation(1);
        scene_ = manager->createSceneWithIdentifier(kIdentifier, settings);
    }
    if (!window_) {
        window_ = HTWindow::make<HTWindow>(PWScreen::mainScreen(), nullptr, kIdentifier, scene_);
        window_->setWindowLevel(level());
        window_->setUserInteractionEnabled(false);
        window_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 0.2));
        window_->setHidden(false);
    }
}

void HTFullScreenOcclusionTestRecipe::handleVolumeDecrease()
{
    if (scene_) {
        auto settings = scene_->settings() ? scene_->settings()->copy() : std::make_shared<SHSceneSettings>();
        settings->setBackgrounded(true);
        SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene_, settings, nullptr);
    }
    if (auto window = std::exchange(window_, nullptr))
        window->setHidden(true);
}
