#include "stagehand/SHApplicationInfoCache.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileDescriptor.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"

#include <sys/stat.h>

namespace {

// Entries of another layout are not read.
constexpr std::int64_t kFormatVersion = 1;

std::int64_t nanoseconds(const struct timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FNValue stampOf(const struct stat& status)
{
    return FNValue::array({FNValue(std::int64_t(status.st_ino)), FNValue(std::int64_t(status.st_mode & S_IFMT)),
                           FNValue(std::int64_t(status.st_size)), FNValue(nanoseconds(status.st_mtim)),
                           FNValue(nanoseconds(status.st_ctim))});
}

// The stamps of a bundle's items: the item's file number, kind, size and change times, the item
// itself when it is a link; nothing when it is missing or cannot be looked at (errno says why).
// The folder is opened once through the device mapping, not followed when it is a link, and the
// items are looked at beneath it one name at a time, following no link and never climbing, so no
// stamp is taken outside the folder (an item reached through a link has no stamp: such a bundle
// is never kept anyway).
class BundleStamps {
public:
    explicit BundleStamps(const std::string& folder) : folder_(FNDevice::open(folder, O_PATH | O_NOFOLLOW))
    {
        opened_ = errno;
    }

    std::optional<FNValue> of(std::string_view relative, struct stat* status = nullptr) const
    {
        struct stat read {};
        if (!look(relative, read))
            return std::nullopt;
        if (status)
            *status = read;
        return stampOf(read);
    }

private:
    bool look(std::string_view relative, struct stat& status) const
    {
        if (!folder_) {
            errno = opened_;
            return false;
        }
        if (relative.empty())
            return ::fstat(folder_.get(), &status) == 0;
        FNFileDescriptor held;
        int at = folder_.get();
        for (;;) {
            const std::size_t slash = relative.find('/');
            const std::string name(relative.substr(0, slash));
            if (name.empty() || name == "." || name == "..") {
                errno = EINVAL;
                return false;
            }
            if (slash == std::string_view::npos)
                return ::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
            held = FNFileDescriptor(::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!held)
                return false;
            at = held.get();
            relative.remove_prefix(slash + 1);
        }
    }

    FNFileDescriptor folder_;
    int opened_ = 0;
};

} // namespace

SHApplicationInfoCache::SHApplicationInfoCache() : file_(path(), "Application information cache") {}

std::string SHApplicationInfoCache::path()
{
    return FNPathByAppendingComponent(FNDevice::cachesDirectory(), "com.varnel.stagehand.applicationlibrary/ApplicationInfo.plist");
}

void SHApplicationInfoCache::beginLoad(const std::vector<std::string>& preferredLanguages)
{
    std::lock_guard lock(mutex_);
    for (auto& [bundlePath, entry] : entries_)
        entry.seen = false;
    changed_ = false;
    FNValue languages = FNValue::array();
    for (const std::string& language : preferredLanguages)
        languages.mutableArray().push_back(FNValue(language));
    if (!read_) {
        read_ = true;
        const FNSavedFile::Reading reading = file_.read();
        if (reading.value["version"].integerValue(0) == kFormatVersion) {
            languages_ = reading.value["languages"];
            if (const FNValue::Dictionary* bundles = reading.value["bundles"].asDictionary())
                for (const auto& [bundlePath, entry] : *bundles)
                    entries_.emplace(bundlePath, Entry{entry});
        }
    }
    // The localized values depend on the languages: none kept for others serves.
    if (languages_ != languages) {
        changed_ = changed_ || !entries_.empty() || !languages_.isNull();
        entries_.clear();
        languages_ = std::move(languages);
    }
}

std::optional<FNValue> SHApplicationInfoCache::stampsOfBundle(const FNBundle& bundle)
{
    const std::string& folder = bundle.bundlePath();
    const BundleStamps items(folder);
    FNValue stamps = FNValue::dictionary();
    // Only what is no link can be told unchanged by its own stamp.
    const auto note = [&](const std::string& relative, mode_t kind, bool mayBeMissing) {
        struct stat status {};
        std::optional<FNValue> stamp = items.of(relative, &status);
        if (!stamp)
            return mayBeMissing && errno == ENOENT;
        if ((status.st_mode & S_IFMT) != kind)
            return false;
        stamps.set(relative, std::move(*stamp));
        return true;
    };
    if (!note("", S_IFDIR, false) || !note("Info.plist", S_IFREG, false))
        return std::nullopt;
    if (bundle.containsItemNamed(kSHEntitlementsFileName) && !note(kSHEntitlementsFileName, S_IFREG, false))
        return std::nullopt;
    for (const std::string& localization : bundle.preferredLocalizations()) {
        const std::string directory = localization + ".lproj";
        const std::string strings = directory + "/InfoPlist.strings";
        if (!note(directory, S_IFDIR, false) || !note(strings, S_IFREG, true))
            return std::nullopt;
        // A table that is no dictionary was logged when read: such a bundle is read every time.
        if (stamps.contains(strings)) {
            std::optional<FNValue> table =
                FNPropertyListSerialization::propertyListWithContentsOfFile(FNPathByAppendingComponent(folder, strings));
            if (!table || !table->isDictionary())
                return std::nullopt;
        }
    }
    return stamps;
}

std::optional<SHBundleContents> SHApplicationInfoCache::contentsForBundle(const FNBundle& bundle)
{
    FNValue entry;
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(bundle.bundlePath());
        if (found == entries_.end())
            return std::nullopt;
        entry = found->second.value;
    }
    const FNValue::Dictionary* stamps = entry["stamps"].asDictionary();
    const FNValue& information = entry["information"];
    const FNValue& localized = entry["localized"];
    const FNValue& entitlements = entry["entitlements"];
    const std::optional<FNDate> modified = entry["modified"].asDate();
    if (!stamps || stamps->empty() || !information.isDictionary() || !localized.isDictionary() ||
        !entitlements.isDictionary() || !modified)
        return std::nullopt;
    const BundleStamps items(bundle.bundlePath());
    for (const auto& [relative, stamp] : *stamps) {
        const std::optional<FNValue> now = items.of(relative);
        if (!now || *now != stamp)
            return std::nullopt;
    }
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(bundle.bundlePath()); found != entries_.end())
            found->second.seen = true;
    }
    return SHBundleContents{information, localized, entitlements, *modified, true};
}

SHApplicationInfoCache::Reading SHApplicationInfoCache::beginReading(const FNBundle& bundle)
{
    const BundleStamps items(bundle.bundlePath());
    return {items.of(""), items.of("Info.plist")};
}

void SHApplicationInfoCache::noteContents(const FNBundle& bundle, const Reading& reading, const SHBundleContents& contents)
{
    std::optional<FNValue> stamps = contents.readQuietly ? stampsOfBundle(bundle) : std::nullopt;
    // Changed while it was read: what was read may be neither the old nor the new information.
    if (stamps && (!reading.folder || !reading.information || (*stamps)[""] != *reading.folder ||
                   (*stamps)["Info.plist"] != *reading.information))
        stamps.reset();
    std::lock_guard lock(mutex_);
    changed_ = true;
    if (!stamps)
        return;
    entries_.insert_or_assign(bundle.bundlePath(),
                              Entry{FNValue::dictionary({{"stamps", std::move(*stamps)},
                                                         {"information", contents.information},
                                                         {"localized", contents.localized},
                                                         {"entitlements", contents.entitlements},
                                                         {"modified", FNValue(contents.modificationDate)}}),
                                    true});
}

void SHApplicationInfoCache::endLoad()
{
    std::lock_guard lock(mutex_);
    // A kept bundle the load did not see is gone (or no longer the same bundle).
    changed_ = std::erase_if(entries_, [](const auto& entry) { return !entry.second.seen; }) > 0 || changed_;
    if (!changed_)
        return;
    changed_ = false;
    FNValue::Dictionary kept;
    kept.reserve(entries_.size());
    // Already in key order: each entry goes at the end.
    for (const auto& [bundlePath, entry] : entries_)
        kept.try_emplace(kept.cend(), bundlePath, entry.value);
    FNValue cache = FNValue::dictionary({{"version", FNValue(kFormatVersion)},
                                         {"languages", languages_},
                                         {"bundles", FNValue(std::move(kept))}});
    // A failed write (logged by the file) leaves the cache as it was; the next load reads the
    // bundles that changed again.
    if (file_.isWritable())
        file_.write(cache);
}
