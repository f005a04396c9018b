/*
 * Packs a dictionary into a message and unpacks it again, sends such replies, and ties a port to a
 * source on the main run loop. The receiving side yields a dictionary only when identifier,
 * attachments and type all fit. A reply that cannot be sent is only logged.
 */
#include "ports/MPPropertyListMessage.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "ports/MPClient.h"

std::optional<FNValue> MPPropertyListOfMessage(const MPMessage& message, std::int32_t identifier)
{
    if (MPReadWord(message.bytes, 20) != std::uint32_t(identifier) || message.outOfLine.size() != 1 || !message.ports.empty())
        return std::nullopt;
    auto value = FNPropertyListSerialization::propertyListWithData(message.outOfLine.front());
    if (!value || !value->isDictionary())
        return std::nullopt;
    return value;
}

MPMessage MPMessageWithPropertyList(std::int32_t identifier, const FNValue& dictionary)
{
    return MPRequestBuilder(identifier).propertyList(dictionary).build();
}

void MPReplyWithPropertyList(const std::shared_ptr<MPSendRight>& reply, std::int32_t identifier, const FNValue& dictionary)
{
    if (!reply)
        return;
    if (const int sent = reply->send(MPMessageWithPropertyList(identifier, dictionary), nullptr); sent != kMPSuccess)
        FNLogDebug("A reply found nobody to hear it: 0x%x", sent);
}

std::shared_ptr<FNRunLoopSource> MPMainRunLoopSourceForPort(const std::shared_ptr<MPPort>& port, std::function<void()> perform)
{
    auto source = std::make_shared<FNRunLoopSource>(0, std::move(perform));
    std::weak_ptr<FNRunLoopSource> weakSource = source;
    // Installed before the queuedCount test below, so a message that arrives in between still
    // signals. Messages already waiting get one signal between them, so perform has to drain the
    // port.
    port->setArrivalHandler([weakSource] {
        if (auto strong = weakSource.lock())
            strong->signal();
    });
    FNRunLoop::main()->addSourceForMode(source, kFNRunLoopCommonModes);
    if (port->queuedCount())
        source->signal();
    return source;
}
