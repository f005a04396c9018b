#include "testrecipes/HTWindowManagerTestRecipe.h"

#include "toolkit/PWScreen.h"

void HTWindowManagerTestRecipe::handleVolumeIncrease()
{
    sceneUpdates_->bringSceneToForeground(kTestApplicationBundleIdentifier, PWScreen::mainScreen()->bounds(), kSceneLevel, 1);
}

void HTWindowManagerTestRecipe::handleVolumeDecrease()
{
    HTTestRecipeSceneUpdates::sendSceneToBackground(kTestApplicationBundleIdentifier);
}
