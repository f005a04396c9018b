#include "support/SPSqlite.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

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
    SPSqliteSetDefaultPageCacheSize(10);
    SPSqliteSetDefaultSharedCacheModeEnabledState(true);
    EXPECT_TRUE(SPSqliteDefaultSharedCacheModeEnabledState());
    sqlite3* database = SPSqliteOpenDatabase(":memory:");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(pragmaValue(database, "PRAGMA cache_size"), 10);
    sqlite3_close(database);
    EXPECT_EQ(SPSqliteOpenDatabase("/nonexistent-directory/x.db"), nullptr);
}
