/*
 * Keeps a table from message names to decoders and uses it to turn a received message into a call
 * on the exported object.
 */
#include "ports/FNIPCInterface.h"

void FNIPCInterface::addMessage(const std::string& name, bool hasReply, Decoder decoder)
{
    messages_[name] = Message{hasReply, std::move(decoder)};
}

bool FNIPCInterface::messageHasReply(const std::string& name) const
{
    auto found = messages_.find(name);
    return found != messages_.end() && found->second.hasReply;
}

bool FNIPCInterface::handleMessage(FNObject& exported, const std::string& name, const FNValue::Array& arguments,
                                   const Reply& reply) const
{
    auto found = messages_.find(name);
    if (found == messages_.end() || (found->second.hasReply && !reply))
        return false;
    // A reply offered for a message declared without one is withheld, so the decoder gets an empty
    // function.
    return found->second.decoder(exported, arguments, found->second.hasReply ? reply : Reply());
}
