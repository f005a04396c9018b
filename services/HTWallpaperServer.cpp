#include "services/HTWallpaperServer.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "hearthservices/HTSWallpaperService.h"

std::shared_ptr<HTWallpaperServer> HTWallpaperServer::sharedInstance()
{
    static FNProcessWide<HTWallpaperServer> server([] {
        auto made = std::make_shared<HTWallpaperServer>();
        SHSystemServiceFacility::registerFacility(made);
        return made;
    });
    return server.get();
}

HTWallpaperServer::HTWallpaperServer()
    : SHSystemServiceFacility(HTSWallpaperServiceIdentifier,
                              SHSSerialQueue::queueWithDispatchQueue(FNQueue::serial("com.varnel.hearth.wallpaper-server")), nullptr)
{
}

std::shared_ptr<HTWallpaperServerDelegate> HTWallpaperServer::delegate() const
{
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void HTWallpaperServer::setDelegate(const std::shared_ptr<HTWallpaperServerDelegate>& delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

void HTWallpaperServer::noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                std::int64_t type,
                                                                const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    if (type == 0)
        return _handleFetchThumbnailMessageFromClient(message, client);
    FNLog("[%@] Client process [%@] sent a message with an unknown format. Ignoring request.", className(), client);
}

std::int32_t HTWallpaperServer::_wallpaperVariantFromIPCDictionary(const FNValue& dictionary)
{
    const auto variant = std::int32_t(std::uint32_t(dictionary[kHTSWallpaperServiceClientMessageKeyVariant].unsignedIntegerValue()));
    return variant == 0 || variant == 1 ? variant : -1;
}

void HTWallpaperServer::_handleFetchThumbnailMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                               const std::shared_ptr<SHSystemServiceFacilityClient>&)
{
    auto reply = [message](std::optional<FNData> data) {
        FNValue payload = FNValue::dictionary();
        if (data)
            payload.set(kHTSWallpaperServiceClientMessageKeyImageData, FNValue(std::move(*data)));
        message->sendReplyWithPayload(std::move(payload));
    };
    if (!message->payload().isDictionary() || !GWAuditTokenTaskHasEntitlement(message->auditToken(), HTSWallpaperFetchServiceEntitlement))
        return reply(std::nullopt);
    const std::int32_t variant = _wallpaperVariantFromIPCDictionary(message->payload());
    auto delegate = this->delegate();
    if (variant < 0 || !delegate)
        return reply(std::nullopt);
    delegate->wallpaperServerFetchThumbnailDataForVariantCompletionHandler(
        std::static_pointer_cast<HTWallpaperServer>(shared_from_this()), variant, reply);
}
