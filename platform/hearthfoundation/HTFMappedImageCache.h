#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// A named cache of image bytes by key, kept on disk in the device's caches directory (so it
// survives a relaunch) with the entries read this run held in memory.
class HTFMappedImageCache : public FNObject {
public:
    explicit HTFMappedImageCache(std::string name);
    static std::shared_ptr<HTFMappedImageCache> withName(const std::string& name)
    {
        return std::make_shared<HTFMappedImageCache>(name);
    }

    // The shared caches: images that outlive updates of the shell, wallpaper images, and the
    // images of one run of the shell ("Session", emptied at every launch).
    static std::shared_ptr<HTFMappedImageCache> systemAppPersistenteCache();
    static std::shared_ptr<HTFMappedImageCache> persistentCache() { return systemAppPersistenteCache(); }
    static std::shared_ptr<HTFMappedImageCache> wallpaperCache();
    static std::shared_ptr<HTFMappedImageCache> sessionCache();

    const std::string& name() const { return name_; }
    // Device path of the cache's directory.
    std::string directoryPath() const;

    std::optional<FNData> imageDataForKey(const std::string& key);
    void setImageDataForKey(const FNData& data, const std::string& key);
    // The cached bytes, made by the generator (and stored) when the key is missing; a generator
    // that answers nothing stores nothing.
    std::optional<FNData> imageDataForKeyGeneratingIfNecessary(const std::string& key,
                                                               const std::function<std::optional<FNData>()>& generator);
    void removeImageForKey(const std::string& key);
    void removeAllObjects();

    std::string description() const override;

private:
    std::string pathForKey(const std::string& key) const;

    std::string name_;
    std::mutex mutex_;
    std::map<std::string, FNData> memory_;
};
