#include "medialibrary/MBMediaLibrary.h"

#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The query keeps the database's order and leaves out entries without an identifier or a path;
// a large identifier stored as a negative number keeps all its bits.
TEST(MBMediaLibrary, SongsByPersistentIdentifier)
{
    FNTemporaryDevice device;
    device.write(MBMediaLibrary::kDatabasePath, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>PersistentID</key><integer>7</integer><key>Title</key><string>Dawn</string><key>Path</key><string>/home/Media/Dawn.m4a</string></dict>
<dict><key>PersistentID</key><integer>-8446744073709551616</integer><key>Path</key><string>/home/Media/Big.m4a</string></dict>
<dict><key>PersistentID</key><integer>7</integer><key>Title</key><string>Dawn (live)</string><key>Path</key><string>/home/Media/Live.m4a</string></dict>
<dict><key>PersistentID</key><integer>9</integer></dict>
<string>no song</string>
</array></plist>)");
    const auto library = MBMediaLibrary::defaultMediaLibrary();
    EXPECT_EQ(library->songsWithPersistentID(7), (std::vector<MBSong>{{7, "Dawn", "/home/Media/Dawn.m4a"},
                                                                      {7, "Dawn (live)", "/home/Media/Live.m4a"}}));
    EXPECT_EQ(library->songsWithPersistentID(10000000000000000000ull),
              (std::vector<MBSong>{{10000000000000000000ull, "", "/home/Media/Big.m4a"}}));
    EXPECT_TRUE(library->songsWithPersistentID(9).empty());
    EXPECT_EQ(library->allSongs().size(), 3u);
}

// No database is an empty library; a damaged one too, with a line saying so.
TEST(MBMediaLibrary, MissingOrDamagedDatabaseHoldsNoSongs)
{
    FNTemporaryDevice device;
    FNLogCapture log;
    EXPECT_TRUE(MBMediaLibrary::defaultMediaLibrary()->allSongs().empty());
    EXPECT_FALSE(log.contains("MBMediaLibrary"));
    for (const char* contents : {"<plist><array><dict>", "<plist version=\"1.0\"><dict/></plist>"}) {
        SCOPED_TRACE(contents);
        device.write(MBMediaLibrary::kDatabasePath, contents);
        EXPECT_TRUE(MBMediaLibrary::defaultMediaLibrary()->allSongs().empty());
        EXPECT_TRUE(log.contains("MBMediaLibrary: the songs database is no list of songs"));
    }
}
