#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// What one side of a connection answers: its messages by name, each with the decoder that turns
// the arguments received (outside input) into a call on the exported object.
class FNIPCInterface : public FNObject {
public:
    using Reply = std::function<void(const FNValue&)>;
    // False when the arguments do not decode; the message is then dropped.
    using Decoder = std::function<bool(FNObject& exported, const FNValue::Array& arguments, const Reply& reply)>;

    explicit FNIPCInterface(std::string protocolName) : protocolName_(std::move(protocolName)) {}

    const std::string& protocolName() const { return protocolName_; }
    void addMessage(const std::string& name, bool hasReply, Decoder decoder);
    bool hasMessage(const std::string& name) const { return messages_.contains(name); }
    bool messageHasReply(const std::string& name) const;
    // False for an unknown message, a missing reply or arguments that do not decode.
    bool handleMessage(FNObject& exported, const std::string& name, const FNValue::Array& arguments,
                       const Reply& reply) const;

private:
    struct Message {
        bool hasReply = false;
        Decoder decoder;
    };
    const std::string protocolName_;
    std::map<std::string, Message> messages_;
};
