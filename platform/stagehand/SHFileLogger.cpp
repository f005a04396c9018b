/*
 * Works out from the defaults whether a logger is on, and sends the lines its level admits to the
 * system log, a file or both. reloadFromDefaults hands the switch to the subclass through
 * _setEnabled, and logAtLevel asks the subclass for its level on each call. The file is opened
 * anew for each line and rotated first when full, under the logger's own mutex.
 */
#include "stagehand/SHFileLogger.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileDescriptor.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <sys/stat.h>

namespace {

std::atomic<bool> internalBuild{false};
constexpr const char* kLogDirectory = "/Library/Logs/Hearth";

} // namespace

void SHFileLogger::setInternalBuildForTesting(bool internal)
{
    internalBuild.store(internal);
}

void SHFileLogger::reloadFromDefaults()
{
    bool enabled = internalBuild.load() && shouldEnableOnInternalBuilds();
    // A value stored under the key overrides the internal-build rule both ways: a stored false
    // turns off a logger the rule would turn on.
    if (const std::string key = logPreferenceName(); !key.empty()) {
        auto defaults = FNUserDefaults::withDomain(logPreferenceDomain());
        const FNValue value = defaults->objectForKey(key);
        if (!value.isNull())
            enabled = value.boolValue();
    }
    _setEnabled(enabled);
}

std::string SHFileLogger::logFilePath() const
{
    return FNFormat("%s/%@.log", kLogDirectory, name());
}

std::string SHFileLogger::rotatedLogFilePath(int index) const
{
    return FNFormat("%s/%@.%d.log", kLogDirectory, name(), index);
}

// Call with mutex_ held. With a maxLogCount of 3, kept is 2: file 1 is removed, file 0 becomes 1
// and the current file becomes 0. Going from the oldest down frees each name before it is needed.
void SHFileLogger::rotate()
{
    auto files = FNFileManager::defaultManager();
    const int kept = std::max(maxLogCount() - 1, 0);
    files->removeItemAtPath(rotatedLogFilePath(kept - 1));
    for (int index = kept - 2; index >= 0; --index)
        files->moveItemAtPath(rotatedLogFilePath(index), rotatedLogFilePath(index + 1));
    if (kept > 0)
        files->moveItemAtPath(logFilePath(), rotatedLogFilePath(0));
    else
        files->removeItemAtPath(logFilePath());
}

void SHFileLogger::logAtLevel(int lineLevel, const std::string& category, const std::string& message)
{
    if (lineLevel < 0 || lineLevel > level())
        return;
    const std::uint32_t destinations = logDestinations();
    auto prefixed = [&](std::uint32_t destination) {
        const std::string prefix = logPrefixForCategoryDestination(category, destination);
        return prefix.empty() ? message : prefix + " " + message;
    };
    if (destinations & SHFileLoggerDestinationSystemLog)
        FNLogWrite(FNLogLevel::Default, prefixed(SHFileLoggerDestinationSystemLog));
    if (!(destinations & SHFileLoggerDestinationFile))
        return;

    std::lock_guard lock(mutex_);
    FNFileManager::defaultManager()->createDirectoryAtPath(kLogDirectory, true);
    // O_NONBLOCK keeps the open from waiting on a FIFO without a reader, and O_NOFOLLOW refuses a
    // symbolic link as the file itself.
    constexpr int kAppend = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    FNFileDescriptor file = FNDevice::open(logFilePath(), kAppend, 0644);
    struct stat info {};
    // The size is checked before the write, so the last line may carry a file past the limit.
    if (file && ::fstat(file.get(), &info) == 0 && static_cast<std::size_t>(info.st_size) >= kMaximumFileSize) {
        file.close();
        rotate();
        file = FNDevice::open(logFilePath(), kAppend, 0644);
    }
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::string line =
        FNFormat("%@ %@\n", FNDate::now().iso8601String(), prefixed(SHFileLoggerDestinationFile));
    ssize_t ignored = ::write(file.get(), line.data(), line.size());
    (void)ignored;
}
