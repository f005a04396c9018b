#include "keelson/KLSApplicationDataStoreIndex.h"

#include "foundation/FNDevice.h"
#include "keelson/KLSApplicationDataStore.h"

#include <sys/stat.h>

#include <algorithm>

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
    changed_ = false;
    directory_ = FNDevice::open(KLSApplicationDataStore::storeDirectory(), O_PATH | O_DIRECTORY);
    file_ = std::make_unique<FNSavedFile>(path(), "Application data store index");
    const FNSavedFile::Reading reading = file_->read();
    if (reading.value["version"].integerValue(0) != kFormatVersion)
        return;
    if (const FNValue::Dictionary* stores = reading.value["stores"].asDictionary())
        for (const auto& [identifier, entry] : *stores)
            if (entry["stamp"].isArray() && entry["values"].isDictionary())
                entries_.try_emplace(entries_.end(), identifier, Entry{entry});
}

std::optional<KLSApplicationDataStoreIndex::Stamp> KLSApplicationDataStoreIndex::currentStamp(const std::string& bundleIdentifier)
{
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
    return Stamp{std::int64_t(status.st_ino), std::int64_t(status.st_mode & S_IFMT), std::int64_t(status.st_size),
                 nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

std::optional<FNValue> KLSApplicationDataStoreIndex::stampOfStore(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    const std::optional<Stamp> stamp = currentStamp(bundleIdentifier);
    if (!stamp)
        return std::nullopt;
    FNValue::Array items(stamp->begin(), stamp->end());
    return FNValue(std::move(items));
}

FNValue KLSApplicationDataStoreIndex::valuesOfUnchangedStore(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    auto found = entries_.find(bundleIdentifier);
    if (found == entries_.end())
        return FNValue();
    const std::optional<Stamp> now = currentStamp(bundleIdentifier);
    // As the stamps compare as values: integers only, all of them.
    const FNValue::Array& kept = *found->second.value["stamp"].asArray();
    if (!now || kept.size() != now->size() ||
        !std::equal(kept.begin(), kept.end(), now->begin(),
                    [](const FNValue& item, std::int64_t part) { return item.asInteger() == part; }))
        return FNValue();
    found->second.used = true;
    return found->second.value["values"];
}

void KLSApplicationDataStoreIndex::noteStore(const std::string& bundleIdentifier, const std::optional<FNValue>& stamp,
                                             const FNValue& values)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    if (!stamp) {
        changed_ = entries_.erase(bundleIdentifier) > 0 || changed_;
        return;
    }
    FNValue entry = FNValue::dictionary({{"stamp", *stamp}, {"values", values}});
    auto [kept, added] = entries_.try_emplace(bundleIdentifier, Entry{entry});
    if (!added && kept->second.value != entry) {
        kept->second.value = std::move(entry);
        added = true;
    }
    changed_ = added || changed_;
    kept->second.used = true;
}

void KLSApplicationDataStoreIndex::save()
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    // A store nobody asked for since the index was opened belongs to no installed application.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (entry->second.used) {
            ++entry;
            continue;
        }
        entry = entries_.erase(entry);
        changed_ = true;
    }
    if (!changed_ || !file_->isWritable())
        return;
    changed_ = false;
    FNValue::Dictionary stores;
    stores.reserve(entries_.size());
    for (const auto& [identifier, entry] : entries_)
        stores.try_emplace(stores.cend(), identifier, entry.value);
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
    changed_ = false;
}
