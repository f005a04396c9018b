/*
 * Filters each line by level, shortens it if needed, records it in a ring in memory, then hands it
 * either to the live captures or to standard error and the optional file. One LogState, never
 * destroyed, holds everything; its mutex guards all of it but the minimum level, which is atomic
 * so that dropped lines take no lock. File rotation happens inside a write, under that same lock.
 * Captures share one list of lines, emptied when the last of them ends.
 */
#include "foundation/FNLog.h"
#include "foundation/FNLogCaptureLines.h"

#include "foundation/FNString.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <mutex>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The recent messages are kept in one buffer of this size, made at the first message and never
// grown, so a long session's heap stays flat however much it logs (some thousands of lines).
constexpr std::size_t kKeptBytes = 1u << 20;

// The recent messages, packed one after another in a ring of bytes: a header, the sender, the
// text. The oldest go as the newest need their room.
class KeptMessages {
public:
    void append(const FNDate& time, std::string_view sender, std::string_view message, FNLogLevel level)
    {
        if (bytes_.empty())
            bytes_.resize(kKeptBytes);
        const Header header{time.timeIntervalSinceReferenceDate, std::uint32_t(sender.size()), std::uint32_t(message.size()),
                            static_cast<std::int32_t>(level)};
        const std::size_t size = sizeof header + sender.size() + message.size();
        // A record larger than the whole ring would keep the loop below dropping after nothing is
        // left to drop.
        if (size > bytes_.size())
            return;
        // Room is made before anything is written, since dropOldest must still read the old
        // headers to find where the next record begins.
        while (used_ + size > bytes_.size())
            dropOldest();
        // The free space starts after the used bytes, wrapped round: with first_ at 1048000 and
        // 1000 bytes used, the record goes at 424.
        std::size_t at = (first_ + used_) % bytes_.size();
        at = put(at, &header, sizeof header);
        at = put(at, sender.data(), sender.size());
        put(at, message.data(), message.size());
        used_ += size;
        ++count_;
    }

    // Walks count_ records from the oldest; each header's lengths tell where the next one starts.
    // The strings are copies, so the result stays valid after later appends.
    std::vector<FNLogMessage> all() const
    {
        std::vector<FNLogMessage> messages;
        messages.reserve(count_);
        std::size_t at = first_;
        for (std::size_t index = 0; index < count_; ++index) {
            Header header;
            at = get(at, &header, sizeof header);
            FNLogMessage message{FNDate{header.time}, std::string(header.senderLength, '\0'),
                                 std::string(header.messageLength, '\0'), static_cast<FNLogLevel>(header.level)};
            at = get(at, message.sender.data(), header.senderLength);
            at = get(at, message.message.data(), header.messageLength);
            messages.push_back(std::move(message));
        }
        return messages;
    }

private:
    // Copied byte by byte through put and get, so it may start at any offset and even wrap round
    // the end. It must stay trivially copyable.
    struct Header {
        double time;
        std::uint32_t senderLength;
        std::uint32_t messageLength;
        std::int32_t level;
    };

    // Needs at least one record. Only the bookkeeping moves; the old bytes stay until they are
    // overwritten.
    void dropOldest()
    {
        Header header;
        get(first_, &header, sizeof header);
        const std::size_t size = sizeof header + header.senderLength + header.messageLength;
        first_ = (first_ + size) % bytes_.size();
        used_ -= size;
        --count_;
    }
    // Copies in two pieces when the range crosses the end: 30 bytes at 1048566 put 10 at the end
    // and 20 at the start, and 20 is returned as the next position.
    std::size_t put(std::size_t at, const void* from, std::size_t size)
    {
        const auto* source = static_cast<const char*>(from);
        const std::size_t first = std::min(size, bytes_.size() - at);
        std::copy_n(source, first, bytes_.data() + at);
        std::copy_n(source + first, size - first, bytes_.data());
        return (at + size) % bytes_.size();
    }
    std::size_t get(std::size_t at, void* to, std::size_t size) const
    {
        auto* target = static_cast<char*>(to);
        const std::size_t first = std::min(size, bytes_.size() - at);
        std::copy_n(bytes_.data() + at, first, target);
        std::copy_n(bytes_.data(), size - first, target + first);
        return (at + size) % bytes_.size();
    }

    std::vector<char> bytes_;
    std::size_t first_ = 0; // where the oldest begins
    std::size_t used_ = 0;
    std::size_t count_ = 0;
};

struct LogState {
    std::mutex mutex;
    std::string sender = "hearth";
    KeptMessages kept;
    std::atomic<FNLogLevel> minimum{FNLogLevel::Default};
    // -1 while no file is open.
    int fileDescriptor = -1;
    std::string filePath;
    // Zero means no bound, so the file is never rotated.
    std::size_t fileLimit = 0;
    std::size_t fileSize = 0;
    int captures = 0;
    std::vector<std::string> captured;
};

LogState& state()
{
    static LogState* logState = new LogState; // outlives every static that logs while it dies
    return *logState;
}

int openLogFile(const std::string& hostPath)
{
    // O_NOFOLLOW makes the open fail when the path's last component is a symbolic link, and
    // O_CLOEXEC keeps the descriptor out of programs started with exec.
    return ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
}

std::size_t logFileSize(int fileDescriptor)
{
    struct stat status {};
    return fileDescriptor >= 0 && ::fstat(fileDescriptor, &status) == 0 ? std::size_t(status.st_size) : 0;
}

// The full file becomes the previous one; a new one starts. Called with the log's mutex held.
void rotateLogFile(LogState& log)
{
    ::close(log.fileDescriptor);
    const std::string previous = log.filePath + ".1";
    // rename replaces an existing ".1", so one previous file remains at most.
    if (::rename(log.filePath.c_str(), previous.c_str()) != 0) {
        // Cannot set it aside: start the same file again rather than grow it without end.
        log.fileDescriptor = ::open(log.filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    } else {
        log.fileDescriptor = openLogFile(log.filePath);
    }
    // If reopening failed, the descriptor is -1 and the size 0: lines then go to standard error
    // alone until FNLogSetFile is called again.
    log.fileSize = logFileSize(log.fileDescriptor);
}

} // namespace

std::string FNLogQuoted(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    // The limit bounds the quoted prefix, not the result: 1000 bytes with a limit of 256 give up
    // to 256 bytes, then "... (1000 bytes)".
    return std::string(FNStringPrefixOnCharacterBoundary(text, limit)) + "... (" + std::to_string(text.size()) +
           " bytes)";
}

void FNLogWrite(FNLogLevel level, std::string message)
{
    LogState& log = state();
    if (level < log.minimum.load())
        return;
    if (message.size() > kFNLogMaximumLineLength)
        message = FNLogQuoted(message, kFNLogMaximumLineLength);
    const FNDate now = FNDate::now();
    std::lock_guard lock(log.mutex);
    // Recorded before the capture check, so a query also finds captured lines; it must also come
    // before the text is moved away.
    log.kept.append(now, log.sender, message, level);
    if (log.captures > 0) {
        log.captured.push_back(std::move(message));
        return;
    }
    message += '\n';
    std::fwrite(message.data(), 1, message.size(), stderr);
    if (log.fileDescriptor >= 0) {
        // With a limit of 1000 and 950 bytes in the file, a line of 60 rotates first. An empty
        // file is never rotated, so a line longer than the limit is still written.
        if (log.fileLimit > 0 && log.fileSize > 0 && log.fileSize + message.size() > log.fileLimit)
            rotateLogFile(log);
        // Checked again because rotation may have failed to open a new file.
        if (log.fileDescriptor >= 0) {
            const ssize_t written = ::write(log.fileDescriptor, message.data(), message.size());
            if (written > 0)
                log.fileSize += std::size_t(written);
        }
    }
}

std::vector<FNLogMessage> FNLogQueryAllMessages()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return log.kept.all();
}

void FNLogSetSender(const std::string& sender)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    log.sender = sender;
}

void FNLogSetMinimumLevel(FNLogLevel level)
{
    state().minimum.store(level);
}

FNLogLevel FNLogMinimumLevel()
{
    return state().minimum.load();
}

void FNLogSetFile(const std::string& hostPath, std::size_t maximumBytes)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.fileDescriptor >= 0)
        ::close(log.fileDescriptor);
    log.fileDescriptor = hostPath.empty() ? -1 : openLogFile(hostPath);
    log.filePath = hostPath;
    log.fileLimit = maximumBytes;
    // An existing file is appended to, so what it already holds counts towards the limit.
    log.fileSize = logFileSize(log.fileDescriptor);
}

// The old level is saved before Debug is stored. Nested captures that end in reverse order bring
// it back: the inner one restores Debug, the outer one the level before both.
FNLogCapture::FNLogCapture() : previousLevel_(FNLogMinimumLevel())
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    log.captures += 1;
    log.minimum.store(FNLogLevel::Debug);
}

FNLogCapture::~FNLogCapture()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    log.captures -= 1;
    // While another capture lives, the shared lines stay for it.
    if (log.captures == 0)
        log.captured.clear();
    log.minimum.store(previousLevel_);
}

std::vector<std::string> FNLogCapture::lines() const
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return log.captured;
}

std::size_t FNLogCaptureLineCount(const FNLogCapture&)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return log.captured.size();
}

std::vector<std::string> FNLogCaptureLinesFrom(const FNLogCapture&, std::size_t first)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    // Also keeps the iterator below in range when the list was cleared since the caller last
    // counted.
    if (first >= log.captured.size())
        return {};
    return std::vector<std::string>(log.captured.begin() + std::ptrdiff_t(first), log.captured.end());
}

bool FNLogCapture::contains(std::string_view text) const
{
    return countContaining(text) > 0;
}

std::size_t FNLogCapture::countContaining(std::string_view text) const
{
    std::size_t count = 0;
    // lines() copies the list under the lock, so the search runs without it. A line counts once
    // however often it holds the text.
    for (const std::string& line : lines())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void FNLogCapture::clear()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    // The storage goes too: a long capture cleared now and then would otherwise keep its peak.
    std::vector<std::string>().swap(log.captured);
}
