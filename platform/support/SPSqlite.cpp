/*
 * Opens SQLite connections for device paths using two process-wide defaults held in atomics. A
 * file path is first resolved to an open directory and a name, SQLite opens the file through that
 * descriptor, and the connection then takes the descriptor over. The defaults are read at each
 * open, so a later change does not reconfigure connections already open.
 */
#include "support/SPSqlite.h"

#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>

namespace {

std::atomic<int> defaultPageCacheSize{0};
std::atomic<bool> sharedCacheEnabled{false};

} // namespace

void SPSqliteSetDefaultPageCacheSize(int pages)
{
    defaultPageCacheSize.store(pages);
}

int SPSqliteDefaultPageCacheSize()
{
    return defaultPageCacheSize.load();
}

void SPSqliteSetDefaultSharedCacheModeEnabledState(bool enabled)
{
    sharedCacheEnabled.store(enabled);
}

bool SPSqliteDefaultSharedCacheModeEnabledState()
{
    return sharedCacheEnabled.load();
}

sqlite3* SPSqliteOpenDatabase(const std::string& devicePath)
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    flags |= sharedCacheEnabled.load() ? SQLITE_OPEN_SHAREDCACHE : SQLITE_OPEN_PRIVATECACHE;
    std::string path = devicePath;
    std::optional<FNDeviceEntry> entry;
    // An in-memory database has no directory, so its name goes to SQLite unchanged and entry stays
    // empty.
    if (devicePath != ":memory:") {
        entry = FNDevice::openEntry(devicePath, O_PATH);
        if (!entry) {
            FNLogError("Could not open database %@: %s", FNLogQuoted(devicePath), std::strerror(errno));
            return nullptr;
        }
        // The directory as this process holds it open, not as its path resolves now.
        path = "/proc/self/fd/" + std::to_string(entry->directory.get()) + "/" + entry->name;
    }
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
        FNLogError("Could not open database %@: %s", FNLogQuoted(devicePath),
                   database ? sqlite3_errmsg(database) : "out of memory");
        // A failed open can still leave a handle that must be closed, and only after its message
        // has been read; closing null does nothing.
        sqlite3_close(database);
        return nullptr;
    }
    if (entry) {
        // The connection keeps the directory open: a function's destructor runs when it closes.
        auto* directory = new FNFileDescriptor(std::move(entry->directory));
        // The function does nothing when called and exists for its destructor. Registering another
        // under the same name, argument count and encoding would run that destructor and close the
        // directory early.
        sqlite3_create_function_v2(
            database, "_sp_directory", 0, SQLITE_UTF8, directory, [](sqlite3_context*, int, sqlite3_value**) {},
            nullptr, nullptr, [](void* held) { delete static_cast<FNFileDescriptor*>(held); });
    }
    // Zero, the initial value, leaves SQLite's own default. A negative cache_size would be taken
    // as kibibytes, not pages.
    if (const int pages = defaultPageCacheSize.load(); pages > 0) {
        const std::string pragma = "PRAGMA cache_size = " + std::to_string(pages);
        sqlite3_exec(database, pragma.c_str(), nullptr, nullptr, nullptr);
    }
    return database;
}
