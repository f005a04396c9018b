#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class FNNotification;
class GWAuditToken;
class HTUserNotificationAlert;
class MPSendRight;

// One request as read from a message body: its flags (the message id) and its dictionary.
struct HTUserNotificationRequest {
    std::uint32_t flags = 0;
    FNValue message;
};
// Reads a message body: the 28-byte header, then a property list whose root is a dictionary.
// Anything shorter, a size word outside the bytes, or any other payload gives nothing, with the
// reason when asked; never reads past the bytes.
std::optional<HTUserNotificationRequest> HTUserNotificationRequestFromMessage(std::span<const std::uint8_t> body,
                                                                             std::string* why = nullptr);

// The shell's end of the user-notification port: it checks that each sender holds the
// entitlement, and creates, updates or cancels one alert per request token. Class-wide state,
// main thread.
class HTUserNotificationCenter : public FNObject {
public:
    // Registers the port and serves it from the calling thread's run loop in the common modes.
    static void startUserNotificationCenter();
    // Handles one authenticated request.
    static void dispatchUserNotificationFromMachMessageAuditToken(std::span<const std::uint8_t> body,
                                                                  const std::shared_ptr<MPSendRight>& replyPort,
                                                                  const std::shared_ptr<GWAuditToken>& auditToken);
    // The alerts that have not yet replied and cleaned up, oldest first.
    static std::vector<std::shared_ptr<HTUserNotificationAlert>> activeAlerts();

private:
    static void receiveOne();
    static void _userNotificationDone(const std::shared_ptr<FNNotification>& notification);
};
