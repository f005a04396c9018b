/*
 * Checks that opened connections take the page-cache default, and that database files are made
 * inside the device and not through a symbolic link put in place of their folder.
 */
#include "support/SPSqlite.h"

#include "foundation/FNTemporaryDevice.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

int pragmaValue(sqlite3* database, const char* pragma)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, pragma, -1, &statement, nullptr);
    int value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

} // namespace

// Connections opened through the support library get the process's page-cache default.
TEST(SPSqlite, ConnectionsTakeTheDefaults)
{
    // Both defaults belong to the process and are not put back here, so later opens in the same
    // run use them too.
    SPSqliteSetDefaultPageCacheSize(10);
    SPSqliteSetDefaultSharedCacheModeEnabledState(true);
    EXPECT_TRUE(SPSqliteDefaultSharedCacheModeEnabledState());
    sqlite3* database = SPSqliteOpenDatabase(":memory:");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(pragmaValue(database, "PRAGMA cache_size"), 10);
    sqlite3_close(database);
    // Opening may create a missing file, but not a missing directory.
    EXPECT_EQ(SPSqliteOpenDatabase("/nonexistent-directory/x.db"), nullptr);
}

// A database is a device file: made and journaled inside the device, and refused through a link
// planted at its folder.
TEST(SPSqlite, DatabasesStayInsideTheDevice)
{
    // Lends its root as the link's target; a file appearing there would show that the link was
    // followed.
    FNTemporaryDevice outside;
    FNTemporaryDevice device;
    device.write("/home/Library/Caches/.keep", "");
    sqlite3* database = SPSqliteOpenDatabase("/home/Library/Caches/store.db");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(sqlite3_exec(database, "CREATE TABLE t (v); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    EXPECT_TRUE(device.exists("/home/Library/Caches/store.db"));

    // The real folder has to go first, since a link cannot be created at a name already taken.
    std::filesystem::remove_all(device.host("/home/Library/Caches"));
    std::filesystem::create_symlink(outside.root(), device.host("/home/Library/Caches"));
    EXPECT_EQ(SPSqliteOpenDatabase("/home/Library/Caches/store.db"), nullptr);
    // A null result alone would not show that nothing was created behind the link.
    EXPECT_TRUE(std::filesystem::is_empty(outside.root()));
}
