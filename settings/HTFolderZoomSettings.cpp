#include "settings/HTFolderZoomSettings.h"

#include "settings/HTAnimationSettings.h"

HTFolderZoomSettings::HTFolderZoomSettings() { declareChild<HTAnimationSettings>("innerFolderFadeSettings"); }

std::shared_ptr<HTAnimationSettings> HTFolderZoomSettings::innerFolderFadeSettings() const
{
    return childForKey<HTAnimationSettings>("innerFolderFadeSettings");
}
