#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One song of the media library: its persistent identifier, its title and the device path of its
// file.
struct MBSong {
    std::uint64_t persistentID = 0;
    std::string title;
    std::string path;
    bool operator==(const MBSong&) const = default;
};

// The device's media library. Its database is the property list at kDatabasePath: an array of
// songs, each a dictionary with "PersistentID" (integer), "Title" and "Path" (strings). Every
// query reads it anew; a database that is missing, damaged or too large holds no songs (with a
// log line), and an entry without an identifier or path is left out. Main thread or any, it keeps
// no state.
class MBMediaLibrary : public FNObject {
public:
    static constexpr const char* kDatabasePath = "/home/Media/Library/Songs.plist";
    static constexpr std::size_t kMaximumDatabaseBytes = 16u << 20;

    static std::shared_ptr<MBMediaLibrary> defaultMediaLibrary();

    // The songs query filtered on one persistent identifier: its songs in the database's order.
    std::vector<MBSong> songsWithPersistentID(std::uint64_t persistentID) const;
    std::vector<MBSong> allSongs() const;
};
