/*
 * Raises when the abstract base is asked for a layer; being static, the function is hidden by the
 * concrete classes, not overridden.
 */
#include "wallpaper/HTComposedWallpaperSpecificationLayer.h"

#include "foundation/FNAssert.h"

std::shared_ptr<HTComposedWallpaperSpecificationLayer>
HTComposedWallpaperSpecificationLayer::withLayerDictionary(const FNValue&)
{
    FNRaiseInternalInconsistency("Subclasses should override this method");
}
