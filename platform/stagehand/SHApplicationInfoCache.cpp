#include "stagehand/SHApplicationInfoCache.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileDescriptor.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

using namespace std::literals;

namespace {

// Entries of another layout are not read.
constexpr std::int64_t kFormatVersion = 2;

// The caches' writes, one after another, off the load's way: a first boot's cache holds every
// bundle. Never ended, as a write handed over may outlive the cache that made it.
const std::shared_ptr<FNQueue>& writerQueue()
{
    static auto* queue = new std::shared_ptr<FNQueue>(FNQueue::serial("com.varnel.stagehand.applicationinfocache-writer"));
    return *queue;
}

std::int64_t nanoseconds(const struct timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// What a stamp holds: the item's file number, kind, size and change times, kept as the fields'
// bytes (the cache serves only the machine that wrote it): one small value to read and compare.
using StampFields = std::array<std::int64_t, 5>;

StampFields stampFieldsOf(const struct stat& status)
{
    return {std::int64_t(status.st_ino), std::int64_t(status.st_mode & S_IFMT), std::int64_t(status.st_size),
            nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

FNValue stampOf(const struct stat& status)
{
    const StampFields fields = stampFieldsOf(status);
    FNData data(sizeof(StampFields));
    std::memcpy(data.data(), fields.data(), sizeof(StampFields));
    return FNValue(std::move(data));
}

// Whether the kept stamp equals the one the item has now, without making that one.
bool isStampOf(const FNValue& kept, const struct stat& status)
{
    const FNData* bytes = kept.asData();
    const StampFields now = stampFieldsOf(status);
    return bytes && bytes->size() == sizeof(StampFields) && std::memcmp(bytes->data(), now.data(), sizeof(StampFields)) == 0;
}

// Whether the name is one component that names an item beneath its folder.
bool isOneName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Whether the relative path names the folder itself or an item beneath it, never climbing.
bool isPathBeneath(std::string_view relative)
{
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        if (!isOneName(relative.substr(0, slash)))
            return false;
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (slash != std::string_view::npos && relative.empty())
            return false;
    }
    return true;
}

// The stamps of a bundle's items, the item itself when it is a link; nothing when it is missing or
// cannot be looked at (errno says why). The folder comes open (not followed when it is a link) and
// the items are looked at beneath it one name at a time, following no link and never climbing, so
// no stamp is taken outside the folder (an item reached through a link has no stamp: such a bundle
// is never kept anyway).
class BundleStamps {
public:
    BundleStamps(FNFileDescriptor folder, int error) : folder_(std::move(folder)), opened_(error) {}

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
            if (!isOneName(name)) {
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

SHApplicationInfoCache::SHApplicationInfoCache() : file_(std::make_shared<FNSavedFile>(path(), "Application information cache")) {}

std::string SHApplicationInfoCache::path()
{
    return FNPathByAppendingComponent(FNDevice::cachesDirectory(), "com.varnel.stagehand.applicationlibrary/ApplicationInfo.plist");
}

void SHApplicationInfoCache::beginLoad(const std::vector<std::string>& preferredLanguages)
{
    std::lock_guard lock(mutex_);
    noted_.clear();
    for (auto& [bundlePath, entry] : entries_)
        entry.seen = false;
    changed_ = false;
    FNValue languages = FNValue::array();
    for (const std::string& language : preferredLanguages)
        languages.mutableArray().push_back(FNValue(language));
    if (!read_) {
        read_ = true;
        // What an earlier cache of the process handed to its writer is on the disk first.
        waitForWrites();
        FNSavedFile::Reading reading = file_->read();
        if (reading.value["version"].integerValue(0) == kFormatVersion) {
            languages_ = reading.value["languages"];
            // Taken over from what was just decoded, which nothing else holds, rather than copied.
            if (reading.value["bundles"].isDictionary()) {
                FNValue::Dictionary& bundles = reading.value.mutableDictionary()["bundles"].mutableDictionary();
                Entries::Entries taken;
                taken.reserve(bundles.size());
                for (auto& [bundlePath, entry] : bundles)
                    taken.emplace_back(std::move(bundlePath), Entry{std::move(entry)});
                entries_.assignUnique(std::move(taken));
            }
        }
    }
    // The localized values depend on the languages: none kept for others serves.
    if (languages_ != languages) {
        changed_ = changed_ || !entries_.empty() || !languages_.isNull();
        entries_.clear();
        languages_ = std::move(languages);
    }
}

SHApplicationInfoCache::Entries::iterator SHApplicationInfoCache::find(std::string_view bundlePath)
{
    for (std::size_t index = lastFound_; index < entries_.size() && index <= lastFound_ + 1; ++index)
        if (entries_.begin()[index].first == bundlePath) {
            lastFound_ = index;
            return entries_.begin() + index;
        }
    const Entries::iterator found = entries_.find(bundlePath);
    if (found != entries_.end())
        lastFound_ = std::size_t(found - entries_.begin());
    return found;
}

SHApplicationInfoCache::Place SHApplicationInfoCache::placeOf(const std::string& folder)
{
    const std::size_t slash = folder.rfind('/');
    const std::string_view name = slash == std::string::npos ? std::string_view() : std::string_view(folder).substr(slash + 1);
    if (slash == 0 || !isOneName(name)) {
        Place place;
        place.own = FNDevice::open(folder, O_PATH | O_NOFOLLOW);
        place.at = place.own.get();
        return place;
    }
    const std::string_view parent = std::string_view(folder).substr(0, slash);
    if (!heldFolder_ || heldFolderPath_ != parent) {
        heldFolder_.reset();
        // A refusal is logged naming the bundle's folder, as opening that would.
        std::optional<FNDeviceEntry> entry = FNDevice::openEntry(folder, O_PATH);
        if (!entry)
            return {};
        heldFolder_ = std::make_shared<const FNFileDescriptor>(std::move(entry->directory));
        heldFolderPath_ = parent;
    }
    return {heldFolder_->get(), name, {}, heldFolder_};
}

FNFileDescriptor SHApplicationInfoCache::openBundleFolder(const std::string& folder, int& error)
{
    Place place;
    {
        std::lock_guard lock(mutex_);
        place = placeOf(folder);
        error = errno;
    }
    if (place.at < 0 || place.name.empty())
        return std::move(place.own);
    // The name is one component and ends the folder's path: nothing but the folder itself can be reached.
    FNFileDescriptor opened(::openat(place.at, place.name.data(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    error = errno;
    return opened;
}

bool SHApplicationInfoCache::hasKeptStamps(const std::string& folder, const FNValue::Dictionary& stamps)
{
    // The folder's own stamp vouches for the paths through it.
    if (stamps.empty() || !stamps.begin()->first.empty())
        return false;
    Place place;
    {
        std::lock_guard lock(mutex_);
        place = placeOf(folder);
    }
    if (place.at < 0)
        return false;
    // In reverse key order each item comes before the folders on its path.
    for (auto kept = stamps.rbegin(); kept != stamps.rend(); ++kept) {
        const std::string_view relative = kept->first;
        const std::size_t slash = relative.rfind('/');
        if (!isPathBeneath(relative) || (slash != std::string_view::npos && !stamps.contains(relative.substr(0, slash))))
            return false;
        struct stat status {};
        if (!lookBeneath(place, relative, status) || !isStampOf(kept->second, status))
            return false;
    }
    return true;
}

bool SHApplicationInfoCache::lookBeneath(const Place& place, std::string_view relative, struct stat& status)
{
    std::array<char, PATH_MAX> path;
    const std::size_t length = place.name.size() + (place.name.empty() || relative.empty() ? 0 : 1) + relative.size();
    if (place.at < 0 || length >= path.size()) {
        errno = place.at < 0 ? EBADF : ENAMETOOLONG;
        return false;
    }
    char* end = std::copy(place.name.begin(), place.name.end(), path.begin());
    if (!place.name.empty() && !relative.empty())
        *end++ = '/';
    *std::copy(relative.begin(), relative.end(), end) = '\0';
    return ::fstatat(place.at, path.data(), &status, length == 0 ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<FNValue> SHApplicationInfoCache::stampsOfBundle(const FNBundle& bundle, const SHBundleContents& contents)
{
    // The folder and its information were stamped by the opens that read them, before their
    // contents were: whatever changed them since shows at the next look, so no second look is
    // needed for them. Only what is no link can be told unchanged by its own stamp.
    if (!contents.folderStatus || (contents.folderStatus->st_mode & S_IFMT) != S_IFDIR || !contents.informationStatus ||
        (contents.informationStatus->st_mode & S_IFMT) != S_IFREG)
        return std::nullopt;
    const FNValue folderStamp = stampOf(*contents.folderStatus);
    // Every bundle a first boot reads is stamped: made in key order in one block, nothing copied.
    FNValue stamps = FNValue::dictionaryWithRoom(2);
    FNValue::Dictionary& stamped = stamps.mutableDictionary();
    stamped.try_emplace(stamped.cend(), "", folderStamp);
    stamped.try_emplace(stamped.cend(), "Info.plist", stampOf(*contents.informationStatus));
    const bool entitled = bundle.containsItemNamed(kSHEntitlementsFileName);
    const std::vector<std::string> localizations = bundle.preferredLocalizations();
    // Most bundles hold nothing else the contents come from: their folder is not opened.
    if (!entitled && localizations.empty())
        return stamps;
    const std::string& folder = bundle.bundlePath();
    int error = 0;
    const BundleStamps items(openBundleFolder(folder, error), error);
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
    // The folder opened now must still be the one stamped before the read.
    if (!note("", S_IFDIR, false) || stamps[""] != folderStamp)
        return std::nullopt;
    if (entitled && !note(kSHEntitlementsFileName, S_IFREG, false))
        return std::nullopt;
    for (const std::string& localization : localizations) {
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
    // The entry is taken under the lock (its parts are shared, not copied); its files are looked at
    // outside it, so that the bundles of a load can be looked at side by side.
    FNValue value;
    {
        std::lock_guard lock(mutex_);
        auto found = find(bundle.bundlePath());
        if (found == entries_.end())
            return std::nullopt;
        value = found->second.value;
    }
    const FNValue::Dictionary* parts = value.asDictionary();
    if (!parts)
        return std::nullopt;
    // The entry's parts in one pass rather than a search for each.
    const FNValue::Dictionary* stamps = nullptr;
    const FNValue *information = nullptr, *localized = nullptr, *entitlements = nullptr;
    std::optional<FNDate> modified;
    for (const auto& [key, part] : *parts) {
        if (key == "stamps"sv)
            stamps = part.asDictionary();
        else if (key == "information"sv)
            information = &part;
        else if (key == "localized"sv)
            localized = &part;
        else if (key == "entitlements"sv)
            entitlements = &part;
        else if (key == "modified"sv)
            modified = part.asDate();
    }
    if (!stamps || stamps->empty() || !information || !information->isDictionary() || !localized ||
        !localized->isDictionary() || !entitlements || !entitlements->isDictionary() || !modified)
        return std::nullopt;
    if (!hasKeptStamps(bundle.bundlePath(), *stamps))
        return std::nullopt;
    {
        std::lock_guard lock(mutex_);
        auto found = find(bundle.bundlePath());
        // Replaced meanwhile: what was looked at is no longer what is kept.
        if (found == entries_.end() || found->second.value.asDictionary() != parts)
            return std::nullopt;
        found->second.seen = true;
    }
    return SHBundleContents{*information, *localized, *entitlements, *modified, true, std::nullopt, std::nullopt};
}

void SHApplicationInfoCache::noteContents(const FNBundle& bundle, const SHBundleContents& contents)
{
    std::optional<FNValue> stamps = contents.readQuietly ? stampsOfBundle(bundle, contents) : std::nullopt;
    std::optional<Entry> entry;
    if (stamps) {
        // One entry for every bundle a first boot reads: made in key order in one block.
        FNValue value = FNValue::dictionaryWithRoom(5);
        FNValue::Dictionary& fields = value.mutableDictionary();
        fields.try_emplace(fields.cend(), "entitlements", contents.entitlements);
        fields.try_emplace(fields.cend(), "information", contents.information);
        fields.try_emplace(fields.cend(), "localized", contents.localized);
        fields.try_emplace(fields.cend(), "modified", FNValue(contents.modificationDate));
        fields.try_emplace(fields.cend(), "stamps", std::move(*stamps));
        entry = Entry{std::move(value), true};
    }
    std::lock_guard lock(mutex_);
    changed_ = true;
    // Joined to the entries when the load ends: bundles read side by side note theirs in no order.
    if (entry)
        noted_.emplace_back(bundle.bundlePath(), std::move(*entry));
}

void SHApplicationInfoCache::joinNoted()
{
    if (noted_.empty())
        return;
    std::stable_sort(noted_.begin(), noted_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Entries::Entries joined;
    joined.reserve(entries_.size() + noted_.size());
    auto kept = entries_.begin();
    for (auto noted = noted_.begin(); noted != noted_.end(); ++noted) {
        // A bundle noted twice keeps what was noted last.
        if (std::next(noted) != noted_.end() && std::next(noted)->first == noted->first)
            continue;
        for (; kept != entries_.end() && kept->first < noted->first; ++kept)
            joined.push_back(std::move(*kept));
        if (kept != entries_.end() && kept->first == noted->first)
            ++kept;
        joined.push_back(std::move(*noted));
    }
    for (; kept != entries_.end(); ++kept)
        joined.push_back(std::move(*kept));
    noted_.clear();
    entries_.assignUnique(std::move(joined));
    lastFound_ = 0;
}

void SHApplicationInfoCache::endLoad()
{
    std::lock_guard lock(mutex_);
    heldFolder_.reset();
    heldFolderPath_.clear();
    joinNoted();
    // A kept bundle the load did not see is gone (or no longer the same bundle).
    const auto unseen = std::remove_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry.second.seen; });
    changed_ = unseen != entries_.end() || changed_;
    entries_.erase(unseen, entries_.end());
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
    // bundles that changed again. Never onto another device than the one loaded.
    writerQueue()->async([file = file_, cache = std::move(cache), root = FNDevice::rootPath()] {
        if (FNDevice::rootPathIs(root) && file->isWritable())
            file->write(cache);
    });
}

void SHApplicationInfoCache::waitForWrites()
{
    writerQueue()->sync([] {});
}
