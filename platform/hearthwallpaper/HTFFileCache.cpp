/*
 * Hands out file contents by identifier from a bounded cache on disk, fetching what it lacks. A
 * load trims old entries, tries the stored copy, and otherwise fetches, writes and records the
 * file and trims again; the result goes to the completion on the main queue. The entries live in
 * memory and the contents on disk, and trimming uses the presence of the files to bring the two
 * back in step.
 */
#include "hearthwallpaper/HTFFileCache.h"

#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <cstdio>
#include <functional>

std::string HTFFileCacheFileStore::pathForIdentifier(const std::string& identifier) const
{
    // A name of the identifier's hash: identifiers are URLs, which may hold any character.
    char name[32];
    std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(identifier));
    return directory_ + "/" + name;
}

std::optional<FNData> HTFFileCacheURLFaultHandler::fetch(const std::string& url, std::string* error) const
{
    static const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0) {
        if (error)
            *error = "only device file URLs can be fetched";
        return std::nullopt;
    }
    return FNDataWithContentsOfFile(url.substr(scheme.size()), error);
}

HTFFileCache::HTFFileCache(std::shared_ptr<HTFFileCacheFileStore> store,
                           std::shared_ptr<HTFFileCacheURLFaultHandler> faultHandler, std::uint64_t maximumBytes,
                           std::size_t maximumFiles, double maximumAgeSinceAccess, double maximumAgeSinceCreation)
    : store_(std::move(store)), faultHandler_(std::move(faultHandler)), maximumBytes_(maximumBytes),
      maximumFiles_(maximumFiles), maximumAgeSinceAccess_(maximumAgeSinceAccess),
      maximumAgeSinceCreation_(maximumAgeSinceCreation)
{
}

void HTFFileCache::loadFileWithIdentifierCompletionHandler(const std::string& identifier,
                                                           std::function<void(std::shared_ptr<FNFileWrapper>)> completion)
{
    const double now = FNClock::current().uptime();
    // Expired entries go before the lookup, so a file past its age is fetched afresh instead of
    // served.
    trim(now);
    const std::string path = store_->pathForIdentifier(identifier);
    std::shared_ptr<FNFileWrapper> wrapper;
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.identifier == identifier; });
    if (entry != entries_.end()) {
        if (auto data = FNDataWithContentsOfFile(path)) {
            entry->accessed = now;
            wrapper = std::make_shared<FNFileWrapper>(identifier, std::move(*data));
        } else {
            // The file could not be read back; forgetting its entry keeps the push_back below from
            // listing the identifier twice.
            entries_.erase(entry);
        }
    }
    if (!wrapper) {
        std::string error;
        if (auto data = faultHandler_ ? faultHandler_->fetch(identifier, &error) : std::nullopt) {
            // A failed write costs just the caching: the caller still gets the data, and the next
            // load fetches again.
            if (FNDataWriteToFile(*data, path, &error))
                entries_.push_back({identifier, data->size(), now, now});
            else
                FNLog("Cannot keep %@ in the file cache: %@", identifier, error);
            wrapper = std::make_shared<FNFileWrapper>(identifier, std::move(*data));
            // The new entry may break the limits. A file larger than maximumBytes_ is dropped
            // right here, but the wrapper already holds its contents.
            trim(now);
        } else {
            FNLog("Cannot load %@: %@", identifier, error);
        }
    }
    // Posted even on a hit; a failed load passes a null wrapper.
    FNQueue::main()->async([completion = std::move(completion), wrapper] {
        if (completion)
            completion(wrapper);
    });
}

void HTFFileCache::removeAllFiles()
{
    auto files = FNFileManager::defaultManager();
    for (const Entry& entry : entries_)
        files->removeItemAtPath(store_->pathForIdentifier(entry.identifier));
    entries_.clear();
}

void HTFFileCache::trim(double now)
{
    auto files = FNFileManager::defaultManager();
    auto drop = [&](const Entry& entry) { files->removeItemAtPath(store_->pathForIdentifier(entry.identifier)); };
    std::erase_if(entries_, [&](const Entry& entry) {
        const bool old = now - entry.accessed > maximumAgeSinceAccess_ || now - entry.created > maximumAgeSinceCreation_;
        if (old)
            drop(entry);
        return old;
    });
    // Latest access first, so the limits below are spent on the recently used files.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.accessed > b.accessed; });
    std::uint64_t bytes = 0;
    std::size_t kept = 0;
    for (const Entry& entry : entries_) {
        // With room for 100 bytes, entries of 60, 50 and 30 keep the 60, drop the 50 (110 is too
        // much) and still keep the 30 (90).
        if (kept < maximumFiles_ && bytes + entry.bytes <= maximumBytes_) {
            bytes += entry.bytes;
            ++kept;
        } else {
            drop(entry);
        }
    }
    // The loop deletes files but leaves their entries, since erasing there would upset the
    // iteration; entries without a file go here.
    std::erase_if(entries_, [&](const Entry& entry) { return !files->fileExistsAtPath(store_->pathForIdentifier(entry.identifier)); });
}
