#pragma once

#include <string>

struct sqlite3;

// The platform support library's SQLite settings: process-wide defaults applied to every
// connection opened through it.
void SPSqliteSetDefaultPageCacheSize(int pages);
int SPSqliteDefaultPageCacheSize();
void SPSqliteSetDefaultSharedCacheModeEnabledState(bool enabled);
bool SPSqliteDefaultSharedCacheModeEnabledState();

// Opens a database at a host path (or ":memory:") with the defaults above; nullptr on failure.
sqlite3* SPSqliteOpenDatabase(const std::string& path);
