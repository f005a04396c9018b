#include "eventstreams/ESEventStreamDirectory.h"
#include "eventstreams/ESEventStreamSubscription.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    return address;
}

// A fresh event-stream directory per test.
class ESEventStreamDirectoryTest : public testing::Test {
protected:
    // A socket bound on the stream the way a subscriber's is, for a process that then died without tidying.
    void leaveSocketOfDeadProcess(const std::string& stream, pid_t pid)
    {
        std::filesystem::create_directories(path_ + "/" + stream);
        const auto socketPath = directory().socketPath(stream, pid);
        ASSERT_TRUE(socketPath);
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = addressOf(*socketPath);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }

    // Sends raw bytes to a subscription's socket, as a hostile poster could.
    void sendRaw(const ESEventStreamSubscription& subscription, const std::string& bytes)
    {
        const auto socketPath = directory().socketPath(subscription.stream(), ::getpid());
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = addressOf(*socketPath);
        ASSERT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                           sizeof(address)),
                  static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    ESEventStreamDirectory directory() const { return ESEventStreamDirectory(path_); }

    FNTemporaryDevice device_;
    const std::string path_ = device_.root();
};

} // namespace

// A subscription is visible to posters while it lives, receives events in order, and leaves no trace.
TEST_F(ESEventStreamDirectoryTest, SubscriptionReceivesWhatIsPostedWhileItLives)
{
    const std::string stream = "com.varnel.notifyd.matching";
    auto subscription = ESEventStreamSubscription::subscribe(directory(), stream);
    ASSERT_TRUE(subscription);
    EXPECT_EQ(directory().subscribers(stream), std::vector<pid_t>{::getpid()});
    EXPECT_TRUE(directory().subscribers("com.varnel.distnoted.matching").empty());

    EXPECT_EQ(directory().post(stream, "com.varnel.first"), 1u);
    EXPECT_EQ(directory().post(stream, "caf\xC3\xA9"), 1u);
    EXPECT_EQ(subscription->receiveEvents(), (std::vector<std::string>{"com.varnel.first", "caf\xC3\xA9"}));
    EXPECT_TRUE(subscription->receiveEvents().empty());

    subscription.reset();
    EXPECT_TRUE(directory().subscribers(stream).empty());
    EXPECT_EQ(directory().post(stream, "com.varnel.late"), 0u);
}

// A dead process's socket is cleared by the next post; a dead process whose id came back is replaced.
TEST_F(ESEventStreamDirectoryTest, SocketsOfDeadProcessesAreCleared)
{
    leaveSocketOfDeadProcess("stream", 999999);
    leaveSocketOfDeadProcess("stream", ::getpid());
    EXPECT_EQ(directory().subscribers("stream"), (std::vector<pid_t>{::getpid(), 999999}));

    auto subscription = ESEventStreamSubscription::subscribe(directory(), "stream");
    ASSERT_TRUE(subscription);
    EXPECT_EQ(directory().post("stream", "event"), 1u);
    EXPECT_EQ(directory().subscribers("stream"), std::vector<pid_t>{::getpid()});
    EXPECT_EQ(subscription->receiveEvents(), std::vector<std::string>{"event"});
}

// Names that could leave the stream's folder or carry control bytes are refused on both sides.
TEST_F(ESEventStreamDirectoryTest, RefusesBadNames)
{
    FNLogCapture log;
    const std::string badStreams[] = {"", ".", "..", "a/b", "with space", "tab\t", std::string(129, 's')};
    for (const std::string& stream : badStreams) {
        EXPECT_FALSE(ESEventStreamDirectory::isValidStreamName(stream)) << stream;
        EXPECT_FALSE(ESEventStreamSubscription::subscribe(directory(), stream)) << stream;
        EXPECT_EQ(directory().post(stream, "event"), 0u);
    }
    EXPECT_TRUE(ESEventStreamDirectory::isValidStreamName(std::string(128, 's')));
    EXPECT_FALSE(std::filesystem::exists(path_ + "/a"));

    auto subscription = ESEventStreamSubscription::subscribe(directory(), "stream");
    ASSERT_TRUE(subscription);
    const std::string badEvents[] = {std::string(),         std::string(1025, 'e'), "bell\x07", std::string("nul\0x", 5),
                                     "\xC0\x80",            "\xFF",                 "\xE2\x82", "\xF5\x80\x80\x80"};
    for (const std::string& event : badEvents) {
        EXPECT_FALSE(ESEventStreamDirectory::isValidEventName(event)) << event;
        EXPECT_EQ(directory().post("stream", event), 0u);
    }
    EXPECT_TRUE(ESEventStreamDirectory::isValidEventName(std::string(1024, 'e')));
    EXPECT_TRUE(subscription->receiveEvents().empty());
    EXPECT_TRUE(log.contains("refused to post a malformed event on stream"));
}

// Bytes sent straight to the socket that are not an event are dropped, and later events still arrive.
TEST_F(ESEventStreamDirectoryTest, DropsMalformedDatagrams)
{
    auto subscription = ESEventStreamSubscription::subscribe(directory(), "stream");
    ASSERT_TRUE(subscription);
    FNLogCapture log;
    sendRaw(*subscription, std::string(4000, 'x'));
    sendRaw(*subscription, "\xFF\xFE");
    sendRaw(*subscription, "");
    directory().post("stream", "good");
    EXPECT_EQ(subscription->receiveEvents(), std::vector<std::string>{"good"});
    EXPECT_EQ(log.countContaining("dropped a malformed event on stream"), 3u);
}

// A directory so deep that the socket address cannot hold the path is refused, not truncated.
TEST_F(ESEventStreamDirectoryTest, RefusesPathsTooLongForASocket)
{
    FNLogCapture log;
    const ESEventStreamDirectory deep(path_ + "/" + std::string(100, 'd'));
    EXPECT_FALSE(ESEventStreamSubscription::subscribe(deep, "stream"));
    EXPECT_TRUE(log.contains("is too long"));
}

// The system directory follows its setting, then the runtime directory.
TEST(ESEventStreamDirectory, SystemPathFollowsTheEnvironment)
{
    ::setenv("HEARTH_EVENT_STREAMS", "/run/streams", 1);
    EXPECT_EQ(ESEventStreamDirectory::systemPath(), "/run/streams");
    ::unsetenv("HEARTH_EVENT_STREAMS");
    ::setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    EXPECT_EQ(ESEventStreamDirectory::systemPath(), "/run/user/7/hearth-event-streams");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ESEventStreamDirectory::systemPath(), "/tmp/hearth-event-streams-" + std::to_string(::getuid()));
}

// A stream folder planted as a link to a folder outside the directory is refused: no socket is made
// there, and a post neither reaches nor removes what the outside folder holds.
TEST_F(ESEventStreamDirectoryTest, RefusesStreamFoldersPlantedAsLinks)
{
    const ESEventStreamDirectory streams(path_ + "/streams");
    const std::string elsewhere = path_ + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(streams.hostPath());
    std::ofstream(elsewhere + "/4242") << "a file a post must not remove";
    std::filesystem::create_directory_symlink(elsewhere, streams.hostPath() + "/stream");
    FNLogCapture log;
    EXPECT_FALSE(ESEventStreamSubscription::subscribe(streams, "stream"));
    EXPECT_TRUE(log.contains("is not a folder of its own; refused"));
    EXPECT_TRUE(streams.subscribers("stream").empty());
    EXPECT_EQ(streams.post("stream", "event"), 0u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"4242"});

    // A link to a file is no folder either; a real folder next to it works.
    std::ofstream(path_ + "/file") << "x";
    std::filesystem::create_symlink(path_ + "/file", streams.hostPath() + "/other");
    EXPECT_FALSE(ESEventStreamSubscription::subscribe(streams, "other"));
    auto subscription = ESEventStreamSubscription::subscribe(streams, "real");
    ASSERT_TRUE(subscription);
    EXPECT_EQ(streams.post("real", "event"), 1u);
    EXPECT_EQ(subscription->receiveEvents(), std::vector<std::string>{"event"});
}
