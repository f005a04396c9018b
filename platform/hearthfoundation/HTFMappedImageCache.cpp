#include "hearthfoundation/HTFMappedImageCache.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"

namespace {

// Keys become file names: anything but letters, digits, '-', '_' and inner dots is escaped, so
// no key can name another directory.
std::string fileNameForKey(const std::string& key)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string name;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && i > 0);
        if (plain) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += digits[c >> 4];
            name += digits[c & 15];
        }
    }
    return name.empty() ? std::string("%") : name;
}

std::shared_ptr<HTFMappedImageCache> sharedCache(const char* name)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<HTFMappedImageCache>> caches;
    static const FNProcessStateReset reset([] {
        std::lock_guard lock(mutex);
        caches.clear();
    });
    std::lock_guard lock(mutex);
    auto& cache = caches[name];
    if (!cache)
        cache = std::make_shared<HTFMappedImageCache>(name);
    return cache;
}

} // namespace

HTFMappedImageCache::HTFMappedImageCache(std::string name) : name_(fileNameForKey(name)) {}

std::shared_ptr<HTFMappedImageCache> HTFMappedImageCache::systemAppPersistenteCache()
{
    return sharedCache("Persistent");
}

std::shared_ptr<HTFMappedImageCache> HTFMappedImageCache::wallpaperCache()
{
    return sharedCache("Wallpaper");
}

std::shared_ptr<HTFMappedImageCache> HTFMappedImageCache::sessionCache()
{
    return sharedCache("Session");
}

std::string HTFMappedImageCache::directoryPath() const
{
    return FNPathByAppendingComponent(FNPathByAppendingComponent(FNDevice::cachesDirectory(), "MappedImageCache"),
                                      name_);
}

std::string HTFMappedImageCache::pathForKey(const std::string& key) const
{
    return FNPathByAppendingComponent(directoryPath(), fileNameForKey(key));
}

std::optional<FNData> HTFMappedImageCache::imageDataForKey(const std::string& key)
{
    std::lock_guard lock(mutex_);
    if (auto found = memory_.find(key); found != memory_.end())
        return found->second;
    std::optional<FNData> data = FNDataWithContentsOfFile(pathForKey(key));
    if (data)
        memory_[key] = *data;
    return data;
}

void HTFMappedImageCache::setImageDataForKey(const FNData& data, const std::string& key)
{
    std::lock_guard lock(mutex_);
    memory_[key] = data;
    FNFileManager::defaultManager()->createDirectoryAtPath(directoryPath(), true);
    FNDataWriteToFile(data, pathForKey(key));
}

std::optional<FNData> HTFMappedImageCache::imageDataForKeyGeneratingIfNecessary(
    const std::string& key, const std::function<std::optional<FNData>()>& generator)
{
    if (std::optional<FNData> cached = imageDataForKey(key))
        return cached;
    std::optional<FNData> made = generator ? generator() : std::nullopt;
    if (made)
        setImageDataForKey(*made, key);
    return made;
}

void HTFMappedImageCache::removeImageForKey(const std::string& key)
{
    std::lock_guard lock(mutex_);
    memory_.erase(key);
    FNFileManager::defaultManager()->removeItemAtPath(pathForKey(key));
}

void HTFMappedImageCache::removeAllObjects()
{
    std::lock_guard lock(mutex_);
    memory_.clear();
    FNFileManager::defaultManager()->removeItemAtPath(directoryPath());
}

std::string HTFMappedImageCache::description() const
{
    return FNFormat("<%@: %p; name = %@>", className(), static_cast<const void*>(this), name_);
}
