#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPClient.h"
#include "ports/MPPort.h"

#include <gtest/gtest.h>

namespace {

MPMessage simpleMessage(std::int32_t identifier)
{
    return MPRequestBuilder(identifier).build();
}

} // namespace

// A name is held while its receive right lives; look-ups of unknown or dead names fail.
TEST(MPBootstrap, NamesLiveWithTheirReceiveRight)
{
    EXPECT_EQ(MPBootstrap::lookUp("com.varnel.test"), nullptr);
    auto port = MPBootstrap::registerName("com.varnel.test");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(MPBootstrap::registerName("com.varnel.test"), nullptr);
    auto right = MPBootstrap::lookUp("com.varnel.test");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->portName(), port->name());
    port.reset();
    EXPECT_TRUE(right->isDead());
    EXPECT_EQ(MPBootstrap::lookUp("com.varnel.test"), nullptr);
    EXPECT_NE(MPBootstrap::registerName("com.varnel.test"), nullptr);
}

// The queue holds at most its limit; later sends fail at once rather than pile up.
TEST(MPPort, QueueLimitBoundsTheBacklog)
{
    auto port = MPPort::make();
    EXPECT_EQ(port->queueLimit(), kMPDefaultQueueLimit);
    port->setQueueLimit(16);
    auto right = port->makeSendRight();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(right->send(simpleMessage(i), nullptr), kMPSuccess) << i;
    EXPECT_EQ(right->send(simpleMessage(16), nullptr), kMPSendQueueFull);
    ASSERT_TRUE(port->tryReceive());
    EXPECT_EQ(right->send(simpleMessage(17), nullptr), kMPSuccess);
    port->setQueueLimit(0);
    EXPECT_EQ(port->queueLimit(), 1u);
}

// The transport stamps header words and the sender; a client cannot claim another sender or size.
TEST(MPPort, TransportStampsHeaderAndSender)
{
    auto port = MPPort::make();
    auto sender = GWAuditToken::tokenWithFields({.pid = 4242});
    MPMessage message = MPRequestBuilder(7).int32(1).build();
    MPWriteWord(message.bytes, 4, 9999);
    MPWriteWord(message.bytes, 12, 1);
    auto reply = MPPort::make();
    message.replyTo = reply->makeSendOnceRight();
    ASSERT_EQ(port->makeSendRight()->send(std::move(message), sender), kMPSuccess);
    auto received = port->tryReceive();
    ASSERT_TRUE(received);
    EXPECT_EQ(MPReadWord(received->bytes, 4), 36u);
    EXPECT_EQ(MPReadWord(received->bytes, 8), reply->name());
    EXPECT_EQ(MPReadWord(received->bytes, 12), port->name());
    const FNData withTrailer = received->receivedBytesWithAuditTrailer();
    ASSERT_EQ(withTrailer.size(), 36 + kMPAuditTrailerSize);
    EXPECT_EQ(MPReadWord(withTrailer, 36), 0u);
    EXPECT_EQ(MPReadWord(withTrailer, 40), kMPAuditTrailerSize);
    EXPECT_EQ(std::int32_t(MPReadWord(withTrailer, 36 + kMPAuditTrailerTokenOffset + 20)), 4242);
}

// Descriptors must match what is attached; a port's disposition reaches the receiver as a moved
// send or send-once right, and unknown types or dispositions are refused at the send.
TEST(MPPort, DescriptorsMatchTheirAttachments)
{
    auto port = MPPort::make();
    auto right = port->makeSendRight();
    auto client = MPPort::make();
    struct Case {
        const char* what;
        MPMessage message;
        int result;
    } cases[] = {
        {"port and region", MPRequestBuilder(1).port(client->makeSendRight()).outOfLine(FNData(5, 1)).build(), kMPSuccess},
        {"count above the attachments", MPRequestBuilder(1).port(client->makeSendRight()).descriptorCount(2).build(),
         kMPSendInvalidData},
        {"count beyond the bytes", MPRequestBuilder(1).descriptorCount(9999).complex(true).build(), kMPSendInvalidData},
        {"attachments on a simple message", MPRequestBuilder(1).outOfLine(FNData(3)).complex(false).build(),
         kMPSendInvalidData},
        {"receive disposition", MPRequestBuilder(1).port(client->makeSendRight(), 16).build(), kMPSendInvalidData},
    };
    for (auto& c : cases) {
        EXPECT_EQ(right->send(std::move(c.message), nullptr), c.result) << c.what;
        while (port->tryReceive()) {
        }
    }
    ASSERT_EQ(right->send(MPRequestBuilder(1).port(client->makeSendOnceRight(), kMPDispositionMakeSendOnce).build(), nullptr),
              kMPSuccess);
    auto received = port->tryReceive();
    ASSERT_TRUE(received);
    EXPECT_EQ(MPReadWord(received->bytes, 28), client->name());
    EXPECT_EQ(received->bytes[28 + 10], kMPDispositionMoveSendOnce);
    MPMessage huge = simpleMessage(1);
    huge.bytes.resize(kMPMaximumMessageSize + 4);
    EXPECT_EQ(right->send(std::move(huge), nullptr), kMPSendTooLarge);
}

// A send-once right carries one message; a dead port takes none.
TEST(MPPort, SendOnceIsSpentAndDeadPortsRefuse)
{
    auto port = MPPort::make();
    auto once = port->makeSendOnceRight();
    EXPECT_EQ(once->send(simpleMessage(1), nullptr), kMPSuccess);
    EXPECT_EQ(once->send(simpleMessage(2), nullptr), kMPSendInvalidDestination);
    auto right = port->makeSendRight();
    port.reset();
    EXPECT_EQ(right->send(simpleMessage(3), nullptr), kMPSendInvalidDestination);
}

// A dead-name notice runs once on its queue when the receiver goes, at once for a port already
// dead, and never once cancelled; rights queued in the dead port's messages die with it.
TEST(MPPort, DeadNameNoticesFireOnce)
{
    auto port = MPPort::make();
    auto right = port->makeSendRight();
    int fired = 0, cancelledFired = 0, queuedFired = 0;
    auto notice = right->requestDeadNameNotice(FNQueue::main(), [&] { ++fired; });
    auto cancelled = right->requestDeadNameNotice(FNQueue::main(), [&] { ++cancelledFired; });
    cancelled->cancel();
    auto inner = MPPort::make();
    auto innerRight = inner->makeSendRight();
    auto innerNotice = innerRight->requestDeadNameNotice(FNQueue::main(), [&] { ++queuedFired; });
    ASSERT_EQ(right->send(MPRequestBuilder(1).port(inner->makeSendRight()).build(), nullptr), kMPSuccess);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(fired, 0);
    port.reset();
    EXPECT_EQ(fired, 0) << "told on its queue, not inside the release";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
    int late = 0;
    auto lateNotice = right->requestDeadNameNotice(FNQueue::main(), [&] { ++late; });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(queuedFired, 0) << "the queued right was a second send right; the port lives while its receiver does";
}
