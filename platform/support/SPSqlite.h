#pragma once

#include <string>

struct sqlite3;

// The platform support library's SQLite settings: process-wide defaults applied to every
// connection opened through it.
void SPSqliteSetDefaultPageCacheSize(int pages);
int SPSqliteDefaultPageCacheSize();
void SPSqliteSetDefaultSharedCacheModeEnabledState(bool enabled);
bool SPSqliteDefaultSharedCacheModeEnabledState();

// Opens a database at a device path (or ":memory:") with the defaults above; nullptr on failure. The
// file's directory is reached through the device mapping, held open for the connection, and the
// database and its journals are opened in it, so a link planted on the way cannot send them outside.
sqlite3* SPSqliteOpenDatabase(const std::string& devicePath);
