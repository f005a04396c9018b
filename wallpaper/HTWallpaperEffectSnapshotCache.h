#pragma once

#include "foundation/FNObject.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class GXImage;

// Expensive pictures derived from the home-screen wallpaper (dock, folder and switcher
// backgrounds), kept in the session image cache under the callers' keys and forgotten all at once
// when the home-screen wallpaper is about to change.
class HTWallpaperEffectSnapshotCache : public FNObject, public HTWallpaperObserver {
public:
    ~HTWallpaperEffectSnapshotCache() override;
    static std::shared_ptr<HTWallpaperEffectSnapshotCache> sharedInstance();

    // The key must not be empty.
    std::shared_ptr<GXImage> snapshotForKeyWithGenerationBlockIfNecessary(
        const std::string& key, const std::function<std::shared_ptr<GXImage>()>& generator);
    void wallpaperWillChangeForVariant(int variant) override;

    const std::set<std::string>& mappedImageKeys() const { return mappedImageKeys_; }

private:
    void forgetAll();
    std::set<std::string> mappedImageKeys_;
};
