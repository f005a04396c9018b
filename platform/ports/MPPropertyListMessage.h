#pragma once

#include "foundation/FNValue.h"
#include "ports/MPPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class FNRunLoopSource;

// The simple services of the simulation and the bulletin server take a request as one message:
// the identifier and a single out-of-line region holding a binary property list (a dictionary);
// the reply is the same with the reply identifier ("error" naming the reason of a refusal).
// The dictionary of such a message; nothing for any other message (outside input).
std::optional<FNValue> MPPropertyListOfMessage(const MPMessage& message, std::int32_t identifier);
MPMessage MPMessageWithPropertyList(std::int32_t identifier, const FNValue& dictionary);
// Sends the reply on the right, if there is one, logging what could not be sent.
void MPReplyWithPropertyList(const std::shared_ptr<MPSendRight>& reply, std::int32_t identifier, const FNValue& dictionary);

// A source on the main run loop, in the common modes, that performs whenever a message reaches the
// port; the port holds it only weakly. Invalidate it to stop.
std::shared_ptr<FNRunLoopSource> MPMainRunLoopSourceForPort(const std::shared_ptr<MPPort>& port, std::function<void()> perform);
