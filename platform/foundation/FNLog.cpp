#include "foundation/FNLog.h"

#include "foundation/FNString.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

constexpr std::size_t kKeptMessages = 5000;

struct LogState {
    std::mutex mutex;
    std::string sender = "hearth";
    std::deque<FNLogMessage> kept;
    std::atomic<FNLogLevel> minimum{FNLogLevel::Default};
    int fileDescriptor = -1;
    int captures = 0;
    std::vector<std::string> captured;
};

LogState& state()
{
    static LogState* logState = new LogState; // outlives every static that logs while it dies
    return *logState;
}

} // namespace

std::string FNLogQuoted(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    return std::string(text.substr(0, FNUTF8PrefixLength(text, limit))) + "... (" + std::to_string(text.size()) +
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
    log.kept.push_back({now, log.sender, message, level});
    if (log.kept.size() > kKeptMessages)
        log.kept.pop_front();
    if (log.captures > 0) {
        log.captured.push_back(std::move(message));
        return;
    }
    message += '\n';
    std::fwrite(message.data(), 1, message.size(), stderr);
    if (log.fileDescriptor >= 0) {
        ssize_t ignored = ::write(log.fileDescriptor, message.data(), message.size());
        (void)ignored;
    }
}

std::vector<FNLogMessage> FNLogQueryAllMessages()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return {log.kept.begin(), log.kept.end()};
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

void FNLogSetFile(const std::string& hostPath)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.fileDescriptor >= 0)
        ::close(log.fileDescriptor);
    log.fileDescriptor = hostPath.empty()
                             ? -1
                             : ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
}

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

bool FNLogCapture::contains(std::string_view text) const
{
    return countContaining(text) > 0;
}

std::size_t FNLogCapture::countContaining(std::string_view text) const
{
    std::size_t count = 0;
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
