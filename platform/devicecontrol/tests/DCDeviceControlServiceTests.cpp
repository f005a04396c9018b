/*
 * Checks whom the control service answers and how it words its refusals, by sending it real port
 * messages under made-up sender tokens. The fixture starts the service on a virtual clock; ask
 * sends a request, drains the main run loop and decodes the reply. Success is an empty dictionary,
 * a refusal is a dictionary with an "error" string.
 */
#include "devicecontrol/DCDeviceControl.h"
#include "devicecontrol/DCDeviceControlService.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPClient.h"
#include "ports/MPPropertyListMessage.h"
#include "ports/MPSocketTransport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The control service on the main run loop, asked as a peer of the socket would be.
class DCDeviceControlServiceTest : public testing::Test {
protected:
    FNValue ask(const std::shared_ptr<GWAuditToken>& sender, const MPMessage& request)
    {
        auto pending = MPClient(sender).send(kDCDeviceControlServiceName, request);
        // The service answers from this same run loop, so the loop has to run before the reply can
        // be taken.
        FNRunLoopTesting::runUntilIdleForTesting();
        auto reply = pending.take();
        // No reply, or one that does not decode, gives null. That differs from the empty
        // dictionary of success, so a silent service fails the comparison.
        if (!reply)
            return FNValue();
        MPMessage message{reply->bytes, {}, reply->outOfLine, nullptr, nullptr};
        return MPPropertyListOfMessage(message, kDCControlReply).value_or(FNValue());
    }
    FNValue ask(const std::shared_ptr<GWAuditToken>& sender, const FNValue& request)
    {
        return ask(sender, MPMessageWithPropertyList(kDCControlRequest, request));
    }
    // Stands for a peer nobody attached. The pid is this process's own, so only the uid tells one
    // outside sender from another.
    static std::shared_ptr<GWAuditToken> outside(uid_t uid)
    {
        return MPSocketTransport::unknownPeerToken({::getpid(), uid, ::getegid()});
    }

    // Declared before the service so that the virtual clock and the log capture are in place when
    // it starts; members are destroyed in reverse, so both outlast the fixture's reference to it.
    FNVirtualClockScope clock;
    FNLogCapture log;
    std::shared_ptr<DCDeviceControlService> service = DCDeviceControlService::start();
};

} // namespace

// Only the device's operator controls it: a process outside the device run by the shell's own user.
TEST_F(DCDeviceControlServiceTest, OnlyTheOperatorIsAnswered)
{
    ASSERT_NE(service, nullptr);
    // The same harmless request goes out under all three tokens, so a different answer can only
    // come from the sender.
    const FNValue wait = FNValue::dictionary({{"command", "wait"}, {"seconds", 0}});
    EXPECT_EQ(ask(outside(::geteuid()), wait), FNValue::dictionary());
    const std::string refusal = "only the device's operator controls the device";
    EXPECT_EQ(ask(GWAuditToken::tokenWithFields({.pid = 1001}), wait)["error"].stringValue(), refusal);
    EXPECT_EQ(ask(outside(::geteuid() + 1), wait)["error"].stringValue(), refusal);
}

// A request that cannot be done is refused with what it lacks, and the next one is served.
TEST_F(DCDeviceControlServiceTest, RequestsThatCannotBeDoneSayWhy)
{
    struct Case {
        FNValue request;
        const char* refusal;
    };
    // The tap lacks y, the battery level is one past its limit of 100, and the launch comes from a
    // sender that is not attached. The swipe has all four coordinates and a duration of 99, yet
    // expects the text about coordinates.
    const std::vector<Case> cases{
        {FNValue::dictionary({{"command", "tap"}, {"x", 10}}), "a tap needs x and y in points on a display that is connected"},
        {FNValue::dictionary({{"command", "swipe"}, {"x", 1}, {"y", 1}, {"toX", 2}, {"toY", 2}, {"duration", 99}}),
         "a swipe needs x, y, toX and toY in points on a display that is connected"},
        {FNValue::dictionary({{"command", "button"}, {"name", "eject"}}),
         "a button is home, lock, volume-up or volume-down, pressed with press, double or hold"},
        {FNValue::dictionary({{"command", "orientation"}, {"value", 9}}),
         "an orientation is 1 (portrait), 2 (upside down), 3 or 4 (landscape)"},
        {FNValue::dictionary({{"command", "battery"}, {"level", 101}}), "a battery level is 0 to 100"},
        {FNValue::dictionary({{"command", "launch"}, {"bundleIdentifier", "com.varnel.notes"}}),
         "a launch needs bundleIdentifier from a process attached to the device"},
        {FNValue::dictionary({{"command", "teleport"}}), "no command teleport"},
        {FNValue::dictionary({{"verb", "tap"}}), "a control request is a dictionary that names a command"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ask(outside(::geteuid()), c.request)["error"].stringValue(), c.refusal) << c.request.description();
    // This message carries a bare integer instead of a property list, and gets the same refusal as
    // a dictionary without a command.
    EXPECT_EQ(ask(outside(::geteuid()), MPRequestBuilder(kDCControlRequest).int32(1).build())["error"].stringValue(),
              "a control request is a dictionary that names a command");
    // A valid request after all the refusals must still succeed, which shows that none of them
    // left the service busy.
    EXPECT_EQ(ask(outside(::geteuid()), FNValue::dictionary({{"command", "wait"}, {"seconds", 0}})), FNValue::dictionary());
}
