/*
 * Drives a routine table through whole requests and checks the bytes, result codes and rights that
 * come back. The fixture builds a table whose handlers record their effects in a run counter and a
 * kept right, so a test can tell a refusal by the table from a failure by a handler. Requests
 * usually go through a real port, which stamps the header and the sender, before the table serves
 * them. Other tests hand the table bytes directly to damage the trailer, or attach it to the main
 * run loop and talk to it as a client. The last test replays stored fuzzer inputs with small
 * mutations.
 */
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPClient.h"
#include "ports/MPPort.h"
#include "ports/MPServerSource.h"
#include "ports/MPServerTable.h"
#include "MPFuzzRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using enum MPArgument;

// A table of three routines: an echo of a text, a sum of scalars with the caller's pid, and a
// routine that keeps a right and returns bytes.
class MPServerTableTest : public testing::Test {
protected:
    // Set by the "keep" handler and held by the fixture, so the right outlives both the request
    // and its reply.
    std::shared_ptr<MPSendRight> kept;
    int runs = 0;
    // The range is half open: 100 to 103 may have routines, 104 is already outside, and 102 is
    // left out to give a gap within the range. The handlers capture the fixture, so the table must
    // not be served after the fixture is gone.
    std::shared_ptr<MPServerTable> table = std::make_shared<MPServerTable>(
        "test table", 100, 104,
        std::map<std::int32_t, MPRoutine>{
            {100, {"echo", {{String}, {String}, false}, [this](MPServerCall& call) {
                       ++runs;
                       return call.setString(0, call.string(0).value_or("?")) ? 0 : 4;
                   }}},
            {101, {"sum", {{Int32, UInt8, Double}, {Int32, Double}, true}, [this](MPServerCall& call) {
                       ++runs;
                       call.setInt32(0, call.int32(0) + call.uint8(1) + call.token()->pid());
                       call.setDouble(1, call.float64(2) * 2);
                       return 0;
                   }}},
            {103, {"keep", {{SendRight, Data}, {Data}, true}, [this](MPServerCall& call) {
                       ++runs;
                       kept = call.takeRight(0);
                       // The right is taken before this check, so an empty region gives a failure
                       // that happens after ownership has moved.
                       if (call.bytes(1).empty())
                           return 5;
                       call.setBytes(0, FNData(call.bytes(1).begin(), call.bytes(1).end()));
                       return 0;
                   }}},
        });

    MPServerReply serve(const MPMessage& message, std::optional<GWAuditToken::Words> sender = std::nullopt)
    {
        // Through a port, so the request is what the transport delivers.
        auto port = MPPort::make();
        // Word 5 of the token is the pid, so a request without an explicit sender comes from pid
        // 77, which the sum routine adds to its result.
        auto token = GWAuditToken::tokenWithWords(sender.value_or(GWAuditToken::Words{0, 0, 0, 0, 0, 77, 0, 0}));
        EXPECT_EQ(port->makeSendRight()->send(message, token), kMPSuccess);
        // If the send failed, an empty message is served instead of reading an empty optional, and
        // the test goes on to report the failure.
        MPMessage received = port->tryReceive().value_or(MPMessage{});
        return table->serve(received.receivedBytesWithAuditTrailer(), received.ports, received.outOfLine);
    }
};

} // namespace

// The shape of every request is checked before its handler runs; replies carry id + 100.
TEST_F(MPServerTableTest, MalformedRequestsNeverReachTheHandler)
{
    // In the cases below, a wrong number of descriptors is a bad argument, while the right number
    // with the wrong kind or size is a type error, such as a count of 9 over a region of 8 bytes.
    auto client = MPPort::make();
    struct Case {
        const char* what;
        MPMessage message;
        int result;
    } cases[] = {
        {"below the range", MPRequestBuilder(99).build(), kMPResultBadIdentifier},
        {"no routine", MPRequestBuilder(102).build(), kMPResultBadIdentifier},
        {"at the end", MPRequestBuilder(104).build(), kMPResultBadIdentifier},
        {"short", MPRequestBuilder(101).int32(1).uint8(1).build(), kMPResultBadArguments},
        {"long", MPRequestBuilder(101).int32(1).uint8(1).float64(1).int32(0).build(), kMPResultBadArguments},
        {"complex where simple", MPRequestBuilder(101).int32(1).uint8(1).float64(1).complex(true).build(), kMPResultBadArguments},
        {"count 1025", MPRequestBuilder(100).rawString(1025, FNData(1028, 'a')).build(), kMPResultBadArguments},
        {"no NUL", MPRequestBuilder(100).rawString(4, FNData{'a', 'b', 'c', 'd'}).build(), kMPResultBadArguments},
        {"count 0", MPRequestBuilder(100).rawString(0, {}).build(), kMPResultBadArguments},
        {"count past the end", MPRequestBuilder(100).rawString(12, FNData{'a', 0, 0, 0}).build(), kMPResultBadArguments},
        {"simple where complex", MPRequestBuilder(103).int32(0).build(), kMPResultBadArguments},
        {"one descriptor of two", MPRequestBuilder(103).port(client->makeSendRight()).build(), kMPResultBadArguments},
        {"region where a port goes",
         MPRequestBuilder(103).outOfLine(FNData(2)).outOfLine(FNData(2)).build(), kMPResultTypeError},
        {"count unlike its region", MPRequestBuilder(103).port(client->makeSendRight()).outOfLine(FNData(8), 9).build(),
         kMPResultTypeError},
    };
    for (auto& c : cases) {
        const MPServerReply reply = serve(c.message);
        EXPECT_EQ(reply.result(), c.result) << c.what;
        // A refusal carries only the result after the fixed part, whatever outputs the routine
        // declares.
        EXPECT_EQ(reply.bytes.size(), 36u) << c.what;
        // The identifier is echoed even when it is outside the range: 99 is answered as 199.
        const std::int32_t request = std::int32_t(MPReadWord(c.message.bytes, 20));
        EXPECT_EQ(std::int32_t(MPReadWord(reply.bytes, 20)), request + 100) << c.what;
    }
    EXPECT_EQ(runs, 0);
}

// A string of 1024 bytes with its NUL passes; an output of 1023 fits and one of 1024 does not.
TEST_F(MPServerTableTest, StringsUpTo1024BytesWithTheirNul)
{
    const MPServerReply full = serve(MPRequestBuilder(100).string(std::string(1023, 'x')).build());
    ASSERT_EQ(full.result(), 0);
    // 36 bytes of fixed reply, two words ahead of the text, then 1023 characters and their NUL.
    EXPECT_EQ(full.bytes.size(), 36u + 8 + 1024);
    const MPReply reply{full.bytes, {}};
    EXPECT_EQ(reply.string(), std::string(1023, 'x'));
    EXPECT_EQ(reply.identifier(), 200);
    // NUL inside the count: the text ends at it.
    FNData bytes{'h', 'i', 0, 'z', 'z', 0, 0, 0};
    // The count of 6 takes in "hi", a NUL, "zz" and a closing NUL; the last two bytes only pad the
    // field to a whole word.
    const MPReply cut{serve(MPRequestBuilder(100).rawString(6, bytes).build()).bytes, {}};
    EXPECT_EQ(cut.string(), "hi");
    const MPServerReply invalid = serve(MPRequestBuilder(100).string("\xff\xfe").build());
    const MPReply unreadable{invalid.bytes, {}};
    EXPECT_EQ(unreadable.string(), "?") << "invalid UTF-8 reads as no text";
}

// Scalars and the trailer's token reach the handler; a trailer that is not the audit trailer is
// refused before it runs.
TEST_F(MPServerTableTest, TokenComesFromTheTrailer)
{
    const MPMessage message = MPRequestBuilder(101).int32(5).uint32(0xffffff02).float64(1.25).build();
    const MPServerReply reply = serve(message);
    ASSERT_EQ(reply.result(), 0);
    EXPECT_EQ(reply.bytes.size(), 36u + 4 + 8);
    const MPReply read{reply.bytes, {}};
    // The word 0xffffff02 is read as 2, so the sum is 84.
    EXPECT_EQ(std::int32_t(read.word(0)), 5 + 2 + 77) << "only the first byte of a byte's word counts";
    EXPECT_EQ(read.float64At(1), 2.5);

    // These bytes skip the port so that the trailer can be altered. The message is 48 bytes long,
    // which puts the trailer's first word at 48 and its size at 52.
    FNData received = message.receivedBytesWithAuditTrailer();
    std::vector<std::shared_ptr<MPSendRight>> none;
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t word;
    } trailers[] = {{"format 1", 48, 1}, {"size 28", 52, 28}};
    for (const auto& c : trailers) {
        // Each case starts from the intact bytes, so just one word is wrong at a time.
        FNData broken = received;
        MPWriteWord(broken, c.offset, c.word);
        EXPECT_EQ(table->serve(broken, none, {}).result(), kMPResultTrailerError) << c.what;
    }
    EXPECT_EQ(table->serve(std::span(received).first(48 + 20), none, {}).result(), kMPResultTrailerError) << "cut short";
    // Only the first, intact request ran the handler.
    EXPECT_EQ(runs, 1);
}

// Out-of-line output makes the 52-byte complex reply on success; failure sends the simple reply,
// and a right the handler took stays with it.
TEST_F(MPServerTableTest, OutOfLineRepliesAndRights)
{
    auto client = MPPort::make();
    const MPServerReply reply = serve(MPRequestBuilder(103).port(client->makeSendRight()).outOfLine(FNData{1, 2, 3}).build());
    EXPECT_EQ(reply.bytes.size(), 52u);
    EXPECT_EQ(reply.result(), 0);
    ASSERT_EQ(reply.outOfLine.size(), 1u);
    EXPECT_EQ(reply.outOfLine[0], (FNData{1, 2, 3}));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->portName(), client->name());
    // The empty region makes the handler return 5 after it has taken the right, so no output
    // region is sent.
    const MPServerReply failed = serve(MPRequestBuilder(103).port(client->makeSendRight()).outOfLine({}).build());
    EXPECT_EQ(failed.bytes.size(), 36u);
    EXPECT_EQ(failed.result(), 5);
    EXPECT_EQ(MPServerTable::maximumReplySize({{}, {Data}, false}), 52u);
    // The reply is one word longer than the longest echo request, because it also carries the
    // result.
    EXPECT_EQ(table->maximumMessageSize(), 36u + 8 + 1024) << "the echo's reply is its largest message";
}

// A source on a run loop answers on the reply right only while that loop turns; a message bigger
// than the table's largest is answered as malformed, unread.
TEST_F(MPServerTableTest, SourceServesWhileItsLoopTurns)
{
    auto port = MPBootstrap::registerName("com.varnel.test.server");
    auto source = MPServerSource::make(table, port, 0);
    FNRunLoop::main()->addSourceForMode(source, kFNRunLoopCommonModes);
    MPClient client(GWAuditToken::tokenWithFields({.pid = 9}));
    auto pending = client.send("com.varnel.test.server", MPRequestBuilder(101).int32(1).uint8(0).float64(0).build());
    ASSERT_EQ(pending.sendResult, kMPSuccess);
    // Sending only queues the request; nothing can answer until the loop runs.
    EXPECT_FALSE(pending.take());
    FNRunLoopTesting::runUntilIdleForTesting();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    // 1 + 0 + the client's pid of 9.
    EXPECT_EQ(std::int32_t(reply->word(0)), 10);

    MPMessage huge = MPRequestBuilder(100).string(std::string(2000, 'x')).build();
    auto refused = client.send("com.varnel.test.server", std::move(huge));
    FNRunLoopTesting::runUntilIdleForTesting();
    auto refusal = refused.take();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->result(), kMPResultBadArguments);
    // The text is refused for its size, yet the reply still carries the request's identifier plus
    // 100.
    EXPECT_EQ(refusal->identifier(), 200);
    EXPECT_EQ(runs, 1);
    // The main loop outlives this test, and the source leads to handlers that capture the fixture.
    FNRunLoop::main()->removeSourceForMode(source, kFNRunLoopCommonModes);
}

// Every committed input of the request fuzzer, and every cut and flipped byte of each, gets a
// bounded reply.
TEST(MPServerTableFuzzInputs, CommittedInputsAndTheirMutations)
{
    const std::filesystem::path corpus = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_mach_request";
    // Counted so that an empty directory fails the test instead of passing with nothing tried.
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::fstream::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const FNData data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++inputs;
        EXPECT_TRUE(MPServeFuzzRequest(data)) << entry.path();
        // Runs from the empty input to one byte short of the whole, so an input of n bytes is
        // served 2n + 1 times with the flips below.
        for (std::size_t cut = 0; cut < data.size(); ++cut)
            EXPECT_TRUE(MPServeFuzzRequest(std::span(data).first(cut))) << entry.path() << " cut at " << cut;
        for (std::size_t at = 0; at < data.size(); ++at) {
            FNData flipped = data;
            // Inverts all eight bits, so 0x01 becomes 0xfe, while the other bytes stay as stored.
            flipped[at] ^= 0xff;
            EXPECT_TRUE(MPServeFuzzRequest(flipped)) << entry.path() << " flipped at " << at;
        }
    }
    EXPECT_GT(inputs, 0);
}
