#include "keelson/KLSApplicationDataStoreIndex.h"

#include "foundation/FNDevice.h"
#include "keelson/KLSApplicationDataStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

// Entries of another layout are not read.
constexpr std::int64_t kFormatVersion = 2;
// A store this large is read from its own file: the index stays small to read at every start.
constexpr std::int64_t kMaxKeptStoreBytes = 16 * 1024;

std::int64_t nanoseconds(const struct timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

FNData KLSApplicationDataStoreIndex::dataOf(const Stamp& stamp)
{
    // The fields' bytes as they are: the index serves only the machine that wrote it.
    FNData data(sizeof(Stamp));
    std::memcpy(data.data(), stamp.data(), sizeof(Stamp));
    return data;
}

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
    if (deviceRoot_ && FNDevice::rootPathIs(*deviceRoot_))
        return;
    deviceRoot_ = FNDevice::rootPath();
    kept_.clear();
    keptUsed_.clear();
    nextKept_ = 0;
    added_.clear();
    changed_ = false;
    directory_ = FNDevice::open(KLSApplicationDataStore::storeDirectory(), O_PATH | O_DIRECTORY);
    file_ = std::make_unique<FNSavedFile>(path(), "Application data store index");
    FNSavedFile::Reading reading = file_->read();
    if (reading.value["version"].integerValue(0) != kFormatVersion)
        return;
    // Taken out of what was read, which nothing else holds, so that no entry is copied.
    FNValue stores = std::move(reading.value.mutableDictionary()["stores"]);
    if (!stores.isDictionary())
        return;
    kept_ = std::move(stores.mutableDictionary());
    keptUsed_.assign(kept_.size(), false);
    for (auto& [identifier, entry] : kept_)
        if (!entry["stamp"].isData() || !entry["values"].isDictionary())
            entry = FNValue();
}

KLSApplicationDataStoreIndex::Found KLSApplicationDataStoreIndex::find(std::string_view bundleIdentifier)
{
    if (nextKept_ < kept_.size()) {
        auto next = kept_.begin() + std::ptrdiff_t(nextKept_);
        if (next->first == bundleIdentifier)
            return {&next->second, nextKept_++};
    }
    if (auto kept = kept_.find(bundleIdentifier); kept != kept_.end()) {
        nextKept_ = std::size_t(kept - kept_.begin()) + 1;
        return {&kept->second, nextKept_ - 1};
    }
    auto added = added_.find(bundleIdentifier);
    return {added == added_.end() ? nullptr : &added->second, kNotKept};
}

std::optional<KLSApplicationDataStoreIndex::Stamp> KLSApplicationDataStoreIndex::currentStamp(const std::string& bundleIdentifier)
{
    // The stores' directory appears with the first store written.
    if (!directory_)
        directory_ = FNDevice::open(KLSApplicationDataStore::storeDirectory(), O_PATH | O_DIRECTORY);
    // The identifier names a file of the directory itself (no separator, no dots first).
    if (!directory_ || !KLSApplicationDataStoreIsUsableBundleIdentifier(bundleIdentifier))
        return std::nullopt;
    // Asked for every store at every start: the name is made without an allocation.
    std::array<char, 256> name;
    constexpr std::string_view extension = ".plist";
    if (bundleIdentifier.size() + extension.size() >= name.size())
        return std::nullopt;
    *std::copy(extension.begin(), extension.end(), std::copy(bundleIdentifier.begin(), bundleIdentifier.end(), name.begin())) =
        '\0';
    struct stat status {};
    if (::fstatat(directory_.get(), name.data(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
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
    return FNValue(dataOf(*stamp));
}

FNValue KLSApplicationDataStoreIndex::valuesOfUnchangedStore(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    const Found found = find(bundleIdentifier);
    if (!found.entry || found.entry->isNull())
        return FNValue();
    const std::optional<Stamp> now = currentStamp(bundleIdentifier);
    // Compared as bytes, without making a value of the current stamp.
    const FNData& kept = *(*found.entry)["stamp"].asData();
    if (!now || kept.size() != sizeof(Stamp) || std::memcmp(kept.data(), now->data(), sizeof(Stamp)) != 0)
        return FNValue();
    if (found.keptIndex != kNotKept)
        keptUsed_[found.keptIndex] = true;
    return (*found.entry)["values"];
}

void KLSApplicationDataStoreIndex::noteStore(const std::string& bundleIdentifier, const std::optional<FNValue>& stamp,
                                             const FNValue& values)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    Found found = find(bundleIdentifier);
    if (!stamp) {
        if (found.entry && !found.entry->isNull()) {
            // A kept entry stays in its place, as null: the entries after it are not moved.
            if (found.keptIndex != kNotKept)
                *found.entry = FNValue();
            else
                added_.erase(bundleIdentifier);
            changed_ = true;
        }
        return;
    }
    FNValue entry = FNValue::dictionary({{"stamp", *stamp}, {"values", values}});
    if (!found.entry)
        found.entry = &added_.try_emplace(bundleIdentifier).first->second;
    if (*found.entry != entry) {
        *found.entry = std::move(entry);
        changed_ = true;
    }
    if (found.keptIndex != kNotKept)
        keptUsed_[found.keptIndex] = true;
}

void KLSApplicationDataStoreIndex::save()
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    // A store nobody asked for since the index was opened belongs to no installed application.
    for (std::size_t index = 0; index < keptUsed_.size(); ++index) {
        FNValue& entry = (kept_.begin() + std::ptrdiff_t(index))->second;
        if (keptUsed_[index] || entry.isNull())
            continue;
        entry = FNValue();
        changed_ = true;
    }
    if (!changed_ || !file_->isWritable())
        return;
    changed_ = false;
    FNValue::Dictionary::Entries entries;
    entries.reserve(kept_.size() + added_.size());
    for (const auto& [identifier, entry] : kept_)
        if (!entry.isNull())
            entries.emplace_back(identifier, entry);
    for (const auto& [identifier, entry] : added_)
        entries.emplace_back(identifier, entry);
    // The two sets hold no identifier twice; only their order is to be made.
    FNValue::Dictionary stores;
    stores.assignUnique(std::move(entries));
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
    kept_.clear();
    keptUsed_.clear();
    nextKept_ = 0;
    added_.clear();
    changed_ = false;
}
