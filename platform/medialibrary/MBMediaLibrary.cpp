/*
 * Turns the songs property list into MBSong values. Reading, checking and logging all happen in
 * allSongs, and the query by identifier filters its result, so both treat bad data alike.
 */
#include "medialibrary/MBMediaLibrary.h"

#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include <cerrno>

std::shared_ptr<MBMediaLibrary> MBMediaLibrary::defaultMediaLibrary()
{
    static const auto library = std::make_shared<MBMediaLibrary>();
    return library;
}

std::vector<MBSong> MBMediaLibrary::allSongs() const
{
    std::string error;
    const auto data = FNDataWithContentsOfFile(kDatabasePath, &error, kMaximumDatabaseBytes);
    // errno still belongs to the failed read here; a call put in between could change it.
    if (!data) {
        // A library nobody filled has no database yet; anything else is worth a line.
        if (errno != ENOENT)
            FNLog("MBMediaLibrary: cannot read the songs database: %@", error);
        return {};
    }
    const auto list = FNPropertyListSerialization::propertyListWithData(*data, nullptr, &error);
    const FNValue::Array* entries = list ? list->asArray() : nullptr;
    if (!entries) {
        // error holds a parser's reason only when there is no list; a list of another type needs
        // its own words.
        FNLog("MBMediaLibrary: the songs database is no list of songs: %@", list ? std::string("not an array") : error);
        return {};
    }
    std::vector<MBSong> songs;
    for (const FNValue& entry : *entries) {
        const auto identifier = entry["PersistentID"].asInteger();
        const auto path = entry["Path"].asString();
        if (!identifier || !path || path->empty())
            continue;
        // The cast keeps the bits: -8446744073709551616 becomes 10000000000000000000. A missing
        // title becomes an empty string.
        songs.push_back({static_cast<std::uint64_t>(*identifier), entry["Title"].stringValue(), std::string(*path)});
    }
    return songs;
}

std::vector<MBSong> MBMediaLibrary::songsWithPersistentID(std::uint64_t persistentID) const
{
    std::vector<MBSong> songs = allSongs();
    // Identifiers may repeat, so all matches stay, in their order.
    std::erase_if(songs, [persistentID](const MBSong& song) { return song.persistentID != persistentID; });
    return songs;
}
