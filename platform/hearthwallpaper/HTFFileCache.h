#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A file in memory: whether it is a regular file, its name and contents.
class FNFileWrapper : public FNObject {
public:
    FNFileWrapper(std::string filename, FNData contents) : filename_(std::move(filename)), contents_(std::move(contents)) {}
    bool isRegularFile() const { return true; }
    const std::string& filename() const { return filename_; }
    const FNData& regularFileContents() const { return contents_; }

private:
    std::string filename_;
    FNData contents_;
};

// Where cached files live: a directory of the device, one file per identifier.
class HTFFileCacheFileStore : public FNObject {
public:
    explicit HTFFileCacheFileStore(std::string directory) : directory_(std::move(directory)) {}
    const std::string& directory() const { return directory_; }
    std::string pathForIdentifier(const std::string& identifier) const;

private:
    std::string directory_;
};

// Fetches what is not in the store. Only file URLs of the device ("file:///...") can be fetched
// here (the device has no network); it keeps the retry intervals its owner chose, and a failed
// fetch is simply tried again at the next load.
class HTFFileCacheURLFaultHandler : public FNObject {
public:
    explicit HTFFileCacheURLFaultHandler(std::vector<double> retryIntervals) : retryIntervals_(std::move(retryIntervals)) {}
    const std::vector<double>& retryIntervals() const { return retryIntervals_; }
    std::optional<FNData> fetch(const std::string& url, std::string* error) const;

private:
    std::vector<double> retryIntervals_;
};

// A bounded cache of downloaded files by identifier (a URL): at most so many bytes and files,
// entries dropped a while after their last access and after they were made. Loads complete on
// the main queue, once each.
class HTFFileCache : public FNObject {
public:
    HTFFileCache(std::shared_ptr<HTFFileCacheFileStore> store, std::shared_ptr<HTFFileCacheURLFaultHandler> faultHandler,
                 std::uint64_t maximumBytes, std::size_t maximumFiles, double maximumAgeSinceAccess,
                 double maximumAgeSinceCreation);

    void loadFileWithIdentifierCompletionHandler(const std::string& identifier,
                                                 std::function<void(std::shared_ptr<FNFileWrapper>)> completion);
    // Forgets and deletes every file kept; the next load of each fetches it again.
    void removeAllFiles();

    const std::shared_ptr<HTFFileCacheFileStore>& store() const { return store_; }
    const std::shared_ptr<HTFFileCacheURLFaultHandler>& faultHandler() const { return faultHandler_; }
    std::uint64_t maximumBytes() const { return maximumBytes_; }
    std::size_t maximumFiles() const { return maximumFiles_; }
    double maximumAgeSinceAccess() const { return maximumAgeSinceAccess_; }
    double maximumAgeSinceCreation() const { return maximumAgeSinceCreation_; }

private:
    struct Entry {
        std::string identifier;
        std::uint64_t bytes;
        double created;
        double accessed;
    };
    void trim(double now);

    std::shared_ptr<HTFFileCacheFileStore> store_;
    std::shared_ptr<HTFFileCacheURLFaultHandler> faultHandler_;
    std::uint64_t maximumBytes_;
    std::size_t maximumFiles_;
    double maximumAgeSinceAccess_;
    double maximumAgeSinceCreation_;
    std::vector<Entry> entries_;
};
