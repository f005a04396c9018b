#pragma once

#include "foundation/FNValue.h"
#include "stagehand/SHSystemServiceFacility.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class HTWallpaperServer;

// Gives the wallpaper service its thumbnails; called on the facility's queue.
class HTWallpaperServerDelegate {
public:
    virtual ~HTWallpaperServerDelegate() = default;
    virtual void wallpaperServerFetchThumbnailDataForVariantCompletionHandler(
        const std::shared_ptr<HTWallpaperServer>& server, std::int32_t variant,
        std::function<void(std::optional<FNData>)> completion) = 0;
};

// The wallpaper service facility: entitled processes fetch a thumbnail of the lock-screen (0) or
// home-screen (1) wallpaper. Refusals, malformed payloads and invalid variants all get the reply
// without image data.
class HTWallpaperServer : public SHSystemServiceFacility {
public:
    static std::shared_ptr<HTWallpaperServer> sharedInstance();
    HTWallpaperServer();

    std::shared_ptr<HTWallpaperServerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<HTWallpaperServerDelegate>& delegate);

    // SHSystemServiceFacility
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message, std::int64_t type,
                                                 const std::shared_ptr<SHSystemServiceFacilityClient>& client) override;

    // 0 or 1, else -1.
    static std::int32_t _wallpaperVariantFromIPCDictionary(const FNValue& dictionary);

private:
    void _handleFetchThumbnailMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                const std::shared_ptr<SHSystemServiceFacilityClient>& client);

    mutable std::mutex mutex_;
    std::weak_ptr<HTWallpaperServerDelegate> delegate_;
};
