#include "keelson/KLSApplicationDataStoreIndex.h"

#include "foundation/FNDevice.h"
#include "keelson/KLSApplicationDataStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

// Entries of another layout are not read.
constexpr std::int64_t kFormatVersion = 3;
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
    if (deviceRoot_ && FNDevice::rootPathIs(*deviceRoot_))
        return;
    deviceRoot_ = FNDevice::rootPath();
    keptIdentifiers_ = FNValue();
    kept_.clear();
    nextKept_ = 0;
    added_.clear();
    changed_ = false;
    directory_ = FNDevice::open(KLSApplicationDataStore::storeDirectory(), O_PATH | O_DIRECTORY);
    file_ = std::make_unique<FNSavedFile>(path(), "Application data store index");
    FNSavedFile::Reading reading = file_->read();
    if (reading.value["version"].integerValue(0) == kFormatVersion)
        takeKeptStores(reading.value);
}

void KLSApplicationDataStoreIndex::takeKeptStores(FNValue& read)
{
    FNValue::Dictionary& parts = read.mutableDictionary();
    FNValue identifiers = std::move(parts["identifiers"]);
    FNValue values = std::move(parts["values"]);
    const FNData* stamps = parts["stamps"].asData();
    const FNValue::Array* names = identifiers.asArray();
    if (!names || names->empty() || !values.isArray() || !stamps || values.asArray()->size() != names->size() ||
        stamps->size() != names->size() * sizeof(Stamp))
        return;
    // Found by a binary search: in rising order, so no identifier is there twice.
    std::optional<std::string_view> previous;
    for (const FNValue& name : *names) {
        const std::optional<std::string_view> identifier = name.asString();
        if (!identifier || (previous && *previous >= *identifier))
            return;
        previous = identifier;
    }
    FNValue::Array& kept = values.mutableArray();
    kept_.resize(names->size());
    for (std::size_t index = 0; index < kept_.size(); ++index) {
        // The fields' bytes as they are: the index serves only the machine that wrote it.
        std::memcpy(kept_[index].stamp.data(), stamps->data() + index * sizeof(Stamp), sizeof(Stamp));
        if (kept[index].isDictionary())
            kept_[index].values = std::move(kept[index]);
    }
    keptIdentifiers_ = std::move(identifiers);
}

KLSApplicationDataStoreIndex::Found KLSApplicationDataStoreIndex::find(std::string_view bundleIdentifier)
{
    if (nextKept_ < kept_.size() && keptIdentifier(nextKept_) == bundleIdentifier)
        return {&kept_[nextKept_], nextKept_++};
    if (!kept_.empty()) {
        const FNValue::Array& identifiers = *keptIdentifiers_.asArray();
        const auto kept = std::lower_bound(identifiers.begin(), identifiers.end(), bundleIdentifier,
                                           [](const FNValue& each, std::string_view wanted) { return *each.asString() < wanted; });
        if (kept != identifiers.end() && *kept->asString() == bundleIdentifier) {
            nextKept_ = std::size_t(kept - identifiers.begin()) + 1;
            return {&kept_[nextKept_ - 1], nextKept_ - 1};
        }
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

std::optional<KLSApplicationDataStoreIndex::Stamp> KLSApplicationDataStoreIndex::stampOfStore(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    return currentStamp(bundleIdentifier);
}

FNValue KLSApplicationDataStoreIndex::valuesOfUnchangedStore(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    const Found found = find(bundleIdentifier);
    if (!found.entry || found.entry->values.isNull())
        return FNValue();
    const std::optional<Stamp> now = currentStamp(bundleIdentifier);
    if (!now || *now != found.entry->stamp)
        return FNValue();
    found.entry->used = true;
    return found.entry->values;
}

void KLSApplicationDataStoreIndex::noteStore(const std::string& bundleIdentifier, const std::optional<Stamp>& stamp,
                                             const FNValue& values)
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    Found found = find(bundleIdentifier);
    if (!stamp) {
        if (found.entry && !found.entry->values.isNull()) {
            // A kept entry stays in its place, dropped: the entries after it are not moved.
            if (found.keptIndex != kNotKept)
                found.entry->values = FNValue();
            else
                added_.erase(bundleIdentifier);
            changed_ = true;
        }
        return;
    }
    if (!found.entry)
        found.entry = &added_.try_emplace(bundleIdentifier).first->second;
    if (found.entry->values.isNull() || found.entry->stamp != *stamp || found.entry->values != values) {
        found.entry->stamp = *stamp;
        found.entry->values = values;
        changed_ = true;
    }
    found.entry->used = true;
}

void KLSApplicationDataStoreIndex::save()
{
    std::lock_guard lock(mutex_);
    openIfNeeded();
    // A store nobody asked for since the index was opened belongs to no installed application.
    for (Entry& entry : kept_) {
        if (entry.used || entry.values.isNull())
            continue;
        entry.values = FNValue();
        changed_ = true;
    }
    if (!changed_ || !file_->isWritable())
        return;
    changed_ = false;
    FNValue::Array identifiers;
    FNValue::Array values;
    FNData stamps;
    identifiers.reserve(kept_.size() + added_.size());
    values.reserve(kept_.size() + added_.size());
    stamps.reserve((kept_.size() + added_.size()) * sizeof(Stamp));
    const auto add = [&](std::string_view identifier, const Entry& entry) {
        if (entry.values.isNull())
            return;
        identifiers.emplace_back(identifier);
        values.push_back(entry.values);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.stamp.data());
        stamps.insert(stamps.end(), bytes, bytes + sizeof(Stamp));
    };
    // The kept and the added stores are each in order and share no identifier: merged, they are in order.
    auto added = added_.begin();
    for (std::size_t kept = 0; kept < kept_.size() || added != added_.end();) {
        if (added == added_.end() || (kept < kept_.size() && keptIdentifier(kept) < added->first)) {
            add(keptIdentifier(kept), kept_[kept]);
            ++kept;
        } else {
            add(added->first, added->second);
            ++added;
        }
    }
    // A failed write (logged by the file) leaves the index as it was; what it names no longer
    // serves because the stores' stamps differ.
    file_->write(FNValue::dictionary({{"version", FNValue(kFormatVersion)},
                                      {"identifiers", FNValue(std::move(identifiers))},
                                      {"stamps", FNValue(std::move(stamps))},
                                      {"values", FNValue(std::move(values))}}));
}

void KLSApplicationDataStoreIndex::resetForTesting()
{
    std::lock_guard lock(mutex_);
    deviceRoot_.reset();
    file_.reset();
    directory_ = FNFileDescriptor();
    keptIdentifiers_ = FNValue();
    kept_.clear();
    nextKept_ = 0;
    added_.clear();
    changed_ = false;
}
