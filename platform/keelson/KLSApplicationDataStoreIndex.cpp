#include "keelson/KLSApplicationDataStoreIndex.h"

#include "foundation/FNDevice.h"
#include "keelson/KLSApplicationDataStore.h"

#include <sys/stat.h>

namespace {

// Entries of another layout are not read.
constexpr std::int64_t kFormatVersion = 1;
// A store this large is read from its own file: the index stays small to read at every start.
constexpr std::int64_t kMaxKeptStoreBytes = 16 * 1024;

std::int64_t nanoseconds(const struct timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

KLSApplicationDataStoreIndex& KLSApplicationDataStoreIndex::shared()
{
    // Used until the process ends: never destroyed.
    static auto* index = new KLSApplicationDataStoreIndex();
    return *index;
}

std::string KLSApplicationDataStoreIndex::path()
{
    return FNPathByAppendingComponent(FNDevice::cachesDirectory(), "com.varnel.keelson.applicationdatastore/Stores.plist");
}

void KLSApplicationDataStoreIndex::openIfNeeded()
{
    const std::string root = FNDevice::rootPath();
    if (deviceRoot_ == root)
        return;
    deviceRoot_ = root;
    entries_.clear();
    used_.clear();
    changed_ = false;
    directory_ = FNDevice::open(KLSApplicationDataStore::storeDirectory(), O_PATH | O_DIRECTORY);
    file_ = std::make_unique<FNSavedFile>(path(), "Application data store index");
    const FNSavedFile::Reading reading = file_->read();
    if (reading.value["version"].integerValue(0) != kFormatVersion)
        return;
    if (const FNValue::Dictionary* stores = reading.value["stores"].asDictionary())
        for (const auto& [identifier, entry] : *stores)
            if (entry["stamp"].isArray() && entry["values"].isDictionary())
                entries_.emplace(identifier, entry);
}

std::optional<FNValue> KLSApplicationDataStoreIndex::stampOfStore(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    // The stores' directory appears with the first store written.
    if (!directory_)
        directory_ = FNDevice::open(KLSApplicationDataStore::storeDirectory(), O_PATH | O_DIRECTORY);
    // The identifier names a file of the directory itself (no separator, no dots first).
    struct stat status {};
    const std::string name = bundleIdentifier + ".plist";
    if (!directory_ || !KLSApplicationDataStoreIsUsableBundleIdentifier(bundleIdentifier) ||
        ::fstatat(directory_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kMaxKeptStoreBytes)
        return std::nullopt;
    return FNValue::array({FNValue(std::int64_t(status.st_ino)), FNValue(std::int64_t(status.st_mode & S_IFMT)),
                           FNValue(std::int64_t(status.st_size)), FNValue(nanoseconds(status.st_mtim)),
                           FNValue(nanoseconds(status.st_ctim))});
}

std::optional<FNValue::Dictionary> KLSApplicationDataStoreIndex::valuesOfUnchangedStore(const std::string& bundleIdentifier)
{
    {
        std::lock_guard lock(mutex_);
        openIfNeeded();
        if (!entries_.contains(bundleIdentifier))
            return std::nullopt;
    }
    const std::optional<FNValue> now = stampOfStore(bundleIdentifier);
    std::lock_guard lock(mutex_);
    auto found = entries_.find(bundleIdentifier);
    if (found == entries_.end() || !now || found->second["stamp"] != *now)
        return std::nullopt;
    used_.insert(bundleIdentifier);
    return *found->second["values"].asDictionary();
}

void KLSApplicationDataStoreIndex::noteStore(const std::string& bundleIdentifier, const std::optional<FNValue>& stamp,
                                             const FNValue::Dictionary& values)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    if (!stamp) {
        changed_ = entries_.erase(bundleIdentifier) > 0 || changed_;
        used_.erase(bundleIdentifier);
        return;
    }
    FNValue entry = FNValue::dictionary({{"stamp", *stamp}, {"values", FNValue(values)}});
    auto [kept, added] = entries_.try_emplace(bundleIdentifier, entry);
    if (!added && kept->second != entry) {
        kept->second = std::move(entry);
        added = true;
    }
    changed_ = added || changed_;
    used_.insert(bundleIdentifier);
}

void KLSApplicationDataStoreIndex::save()
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    // A store nobody asked for since the index was opened belongs to no installed application.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (used_.contains(entry->first)) {
            ++entry;
            continue;
        }
        entry = entries_.erase(entry);
        changed_ = true;
    }
    if (!changed_ || !file_->isWritable())
        return;
    changed_ = false;
    FNValue::Dictionary stores(entries_.begin(), entries_.end());
    // A failed write (logged by the file) leaves the index as it was; what it names no longer
    // serves because the stores' stamps differ.
    file_->write(FNValue::dictionary({{"version", FNValue(kFormatVersion)}, {"stores", FNValue(std::move(stores))}}));
}

void KLSApplicationDataStoreIndex::resetForTesting()
{
    std::lock_guard lock(mutex_);
    deviceRoot_.reset();
    file_.reset();
    directory_ = FNFileDescriptor();
    entries_.clear();
    used_.clear();
    changed_ = false;
}
