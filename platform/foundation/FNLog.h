#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The system log: standard error, and a file when one is set. A line is the message, nothing more.
enum class FNLogLevel { Debug = 0, Info = 1, Default = 2, Error = 3, Fault = 4 };

// Longer messages are cut there, so no outside input can make a line of any length.
inline constexpr std::size_t kFNLogMaximumLineLength = 8192;
void FNLogWrite(FNLogLevel level, std::string message);

// Outside text (a name from a file, a path from a message) as a log line quotes it: whole when short,
// else its first bytes (never a split character) and how long it was.
inline constexpr std::size_t kFNLogQuotedPrefixLength = 256;
std::string FNLogQuoted(std::string_view text, std::size_t limit = kFNLogQuotedPrefixLength);
// One message the system log holds, as a query answers it.
struct FNLogMessage {
    FNDate time;
    std::string sender;
    std::string message;
    FNLogLevel level;
};

// The messages the system log still holds, oldest first (the most recent few thousand).
std::vector<FNLogMessage> FNLogQueryAllMessages();
// The name messages are logged under (the program's name).
void FNLogSetSender(const std::string& sender);

// Lines below this level are dropped (Default unless set).
void FNLogSetMinimumLevel(FNLogLevel level);
FNLogLevel FNLogMinimumLevel();
// Also appends every line to this host file; empty stops it. With a bound, a line that would take
// the file past it first moves the file to "<path>.1" (the older one goes) and starts a new one,
// so a long-running program keeps at most twice the bound.
void FNLogSetFile(const std::string& hostPath, std::size_t maximumBytes = 0);

// A line below the minimum level is dropped before it is formatted.
template <typename... Args> void FNLog(std::string_view format, const Args&... args)
{
    if (FNLogMinimumLevel() <= FNLogLevel::Default)
        FNLogWrite(FNLogLevel::Default, FNFormat(format, args...));
}
template <typename... Args> void FNLogDebug(std::string_view format, const Args&... args)
{
    if (FNLogMinimumLevel() <= FNLogLevel::Debug)
        FNLogWrite(FNLogLevel::Debug, FNFormat(format, args...));
}
template <typename... Args> void FNLogInfo(std::string_view format, const Args&... args)
{
    if (FNLogMinimumLevel() <= FNLogLevel::Info)
        FNLogWrite(FNLogLevel::Info, FNFormat(format, args...));
}
template <typename... Args> void FNLogError(std::string_view format, const Args&... args)
{
    if (FNLogMinimumLevel() <= FNLogLevel::Error)
        FNLogWrite(FNLogLevel::Error, FNFormat(format, args...));
}

// Collects every line logged while it lives, at every level, and keeps them off standard error (tests).
class FNLogCapture {
public:
    FNLogCapture();
    ~FNLogCapture();
    FNLogCapture(const FNLogCapture&) = delete;
    FNLogCapture& operator=(const FNLogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Whether any line contains the text.
    bool contains(std::string_view text) const;
    std::size_t countContaining(std::string_view text) const;
    void clear();

private:
    FNLogLevel previousLevel_;
};
