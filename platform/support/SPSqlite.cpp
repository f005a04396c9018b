#include "support/SPSqlite.h"

#include "foundation/FNLog.h"

#include <sqlite3.h>

#include <atomic>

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

sqlite3* SPSqliteOpenDatabase(const std::string& path)
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    flags |= sharedCacheEnabled.load() ? SQLITE_OPEN_SHAREDCACHE : SQLITE_OPEN_PRIVATECACHE;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
        FNLogError("Could not open database %@: %s", path, database ? sqlite3_errmsg(database) : "out of memory");
        sqlite3_close(database);
        return nullptr;
    }
    if (const int pages = defaultPageCacheSize.load(); pages > 0) {
        const std::string pragma = "PRAGMA cache_size = " + std::to_string(pages);
        sqlite3_exec(database, pragma.c_str(), nullptr, nullptr, nullptr);
    }
    return database;
}
