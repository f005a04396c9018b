/*
 * Finds resources, texts and information values in one bundle folder. Most lookups start from
 * preferredLocalizations(), which lists the ".lproj" folders and puts the fitting ones in order;
 * path lookups then go through resourceDirectories() and isInside(), and text lookups through
 * stringsTable(), which reads a file by readDictionary() the first time. Results are kept in
 * mutable members guarded by mutex_. That mutex is not recursive: listFolder() and stringsTable()
 * expect it held, while the public getters take it themselves, so a method must let go of it
 * before it calls one of those.
 */
#include "foundation/FNBundle.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr const char* kLocalizationExtension = ".lproj";

std::mutex& mainBundleMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<FNBundle>& mainBundleStorage()
{
    static std::shared_ptr<FNBundle> bundle;
    return bundle;
}

// Emptying the storage makes the next mainBundle() call build a new bundle with empty caches; a
// shared_ptr handed out earlier keeps the old bundle alive.
const FNProcessStateReset kResetMainBundle([] {
    std::lock_guard lock(mainBundleMutex());
    mainBundleStorage() = nullptr;
});

std::string fileName(const std::string& name, const std::string& type)
{
    return type.empty() ? name : name + "." + type;
}

// The name must be longer than the extension: "en.lproj" (8 characters) is compared from position
// 2 and matches ".lproj", while an item named just ".lproj" does not.
bool hasExtension(const std::string& name, const std::string& extension)
{
    return name.size() > extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

std::vector<std::string> namesIn(const std::string& directory)
{
    return FNFileManager::defaultManager()->contentsOfDirectoryAtPath(directory).value_or(std::vector<std::string>{});
}

bool isDirectoryAt(const std::string& path)
{
    bool isDirectory = false;
    return FNFileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) && isDirectory;
}

std::string languageOf(const std::string& canonical)
{
    return canonical.substr(0, canonical.find('-'));
}

} // namespace

// isInside() compares normalized paths with path_ character by character, so path_ is normalized
// here as well; text that cannot be normalized is kept as given.
FNBundle::FNBundle(std::string devicePath) : path_(FNNormalizedAbsolutePath(devicePath).value_or(devicePath)) {}

std::shared_ptr<FNBundle> FNBundle::bundleWithPath(const std::string& devicePath)
{
    if (!isDirectoryAt(devicePath))
        return nullptr;
    return std::make_shared<FNBundle>(devicePath);
}

std::shared_ptr<FNBundle> FNBundle::mainBundle()
{
    std::lock_guard lock(mainBundleMutex());
    std::shared_ptr<FNBundle>& bundle = mainBundleStorage();
    if (!bundle)
        bundle =
            std::make_shared<FNBundle>(FNPathByAppendingComponent(FNDevice::systemLibraryDirectory(), "Hearth.app"));
    return bundle;
}

void FNBundle::setMainBundleForTesting(std::shared_ptr<FNBundle> bundle)
{
    std::lock_guard lock(mainBundleMutex());
    mainBundleStorage() = std::move(bundle);
}

FNValue FNBundle::infoDictionary() const
{
    std::lock_guard lock(mutex_);
    if (!info_)
        info_ = readDictionary("Info.plist");
    return *info_;
}

// Anything but a dictionary is stored as an empty one, so infoDictionary() still returns a
// dictionary. Hand the information over before localizations are first looked up:
// preferredLocalizations() reads the development region from it and keeps the choice it made.
void FNBundle::setInfoDictionary(FNValue infoDictionary)
{
    std::lock_guard lock(mutex_);
    info_ = infoDictionary.isDictionary() ? std::move(infoDictionary) : FNValue::dictionary();
}

void FNBundle::setPreferredLanguages(std::vector<std::string> languages)
{
    std::lock_guard lock(mutex_);
    preferredLanguages_ = std::move(languages);
    // The cached choice was made for the earlier languages; dropping it makes the next lookup
    // choose again. The strings tables stay, since they are kept by localization and not by
    // preference.
    preferredLocalizations_.reset();
}

FNValue FNBundle::localizedInfoDictionary() const
{
    FNValue localized = FNValue::dictionary();
    // Taken before the loop locks mutex_, which preferredLocalizations() locks itself. With the
    // order fr, en, the loop lays en first and fr over it, so a key in both ends with the French
    // value.
    const std::vector<std::string> search = preferredLocalizations();
    // From the least preferred up, so the best localization's values are laid last.
    for (auto localization = search.rbegin(); localization != search.rend(); ++localization) {
        std::lock_guard lock(mutex_);
        if (const FNValue::Dictionary* entries = stringsTable(*localization, "InfoPlist").asDictionary())
            for (const auto& [key, value] : *entries)
                localized.set(key, value);
    }
    return localized;
}

std::optional<std::string> FNBundle::bundleIdentifier() const
{
    const FNValue identifier = infoDictionary()[kFCBundleIdentifierKey];
    if (std::optional<std::string_view> text = identifier.asString(); text && !text->empty())
        return std::string(*text);
    return std::nullopt;
}

FNValue FNBundle::objectForInfoDictionaryKey(std::string_view key) const
{
    for (const std::string& localization : preferredLocalizations()) {
        std::lock_guard lock(mutex_);
        const FNValue& localized = stringsTable(localization, "InfoPlist")[key];
        if (!localized.isNull())
            return localized;
    }
    return infoDictionary()[key];
}

bool FNBundle::isInside(const std::string& path) const
{
    // Names and folders with ".." must not reach past the bundle.
    const std::optional<std::string> normalized = FNNormalizedAbsolutePath(path);
    // The character after the common start must be a slash: with path_ "/Apps/Mail.app",
    // "/Apps/Mail.app/x.png" is inside, but "/Apps/Mail.app2/x.png" is not, though it starts with
    // the same text.
    return normalized && normalized->compare(0, path_.size(), path_) == 0 &&
           (normalized->size() == path_.size() || (*normalized)[path_.size()] == '/');
}

// For the subdirectory "Sounds" and the localizations fr, en this gives Sounds, fr.lproj/Sounds
// and en.lproj/Sounds under path_. The folders may be missing, or lie outside the bundle when the
// subdirectory holds "..", so callers test with isInside().
std::vector<std::string> FNBundle::resourceDirectories(const std::string& subdirectory) const
{
    const auto within = [&](const std::string& directory) {
        return subdirectory.empty() ? directory : FNPathByAppendingComponent(directory, subdirectory);
    };
    std::vector<std::string> directories{within(path_)};
    for (const std::string& localization : preferredLocalizations())
        directories.push_back(within(FNPathByAppendingComponent(path_, localization + kLocalizationExtension)));
    return directories;
}

std::optional<std::string> FNBundle::pathForResource(const std::string& name, const std::string& type) const
{
    return pathForResourceOfTypeInDirectory(name, type, {});
}

std::optional<std::string> FNBundle::pathForResourceOfTypeInDirectory(const std::string& name,
                                                                     const std::string& type,
                                                                     const std::string& subdirectory) const
{
    if (name.empty())
        return std::nullopt;
    for (const std::string& directory : resourceDirectories(subdirectory)) {
        const std::string candidate =
            FNNormalizedAbsolutePath(FNPathByAppendingComponent(directory, fileName(name, type))).value_or("");
        // Being inside is not enough: in "en.lproj" the name ".." comes out as the bundle's own
        // folder, which is no resource, hence the comparison with path_.
        if (isInside(candidate) && candidate != path_ && FNFileManager::defaultManager()->fileExistsAtPath(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> FNBundle::pathsForResourcesOfTypeInDirectory(const std::string& type,
                                                                      const std::string& subdirectory) const
{
    std::map<std::string, std::string> byName;
    const std::string suffix = type.empty() ? std::string() : "." + type;
    for (const std::string& directory : resourceDirectories(subdirectory)) {
        if (!isInside(directory))
            continue;
        for (const std::string& name : namesIn(directory)) {
            const std::string path = FNPathByAppendingComponent(directory, name);
            // Localization folders are left out of the result; a plain file with that extension
            // still counts. emplace keeps the entry already there, so a top-level item wins over a
            // localized one of the same name, and the map's order sorts the result.
            if ((suffix.empty() || hasExtension(name, suffix)) &&
                FNFileManager::defaultManager()->fileExistsAtPath(path) &&
                !(hasExtension(name, kLocalizationExtension) && isDirectoryAt(path)))
                byName.emplace(name, path);
        }
    }
    std::vector<std::string> paths;
    for (auto& entry : byName)
        paths.push_back(std::move(entry.second));
    return paths;
}

void FNBundle::listFolder() const
{
    if (names_)
        return;
    // Both lists are set before the folder is read, so a failed listing leaves them empty and is
    // not tried again, and callers may dereference them after this call.
    names_.emplace();
    localizations_.emplace();
    const std::string extension = kLocalizationExtension;
    struct stat status {};
    const auto entries = FNFileManager::defaultManager()->entriesOfDirectoryAtPath(path_, nullptr, &status);
    if (!entries)
        return;
    folderStatus_ = status;
    names_->reserve(entries->size());
    types_.reserve(entries->size());
    for (const FNDirectoryEntry& entry : *entries) {
        // Name and type go in together, because listedTypeOfItemNamed() uses a name's position to
        // find its type. The entries' order is kept, and the binary searches below need it to be
        // ascending by name.
        names_->push_back(entry.name);
        types_.push_back(entry.type);
        // The listing tells a folder; only a link is followed to see what it leads to.
        if (hasExtension(entry.name, extension) &&
            (entry.type == FNFileType::Directory ||
             (entry.type == FNFileType::SymbolicLink && isDirectoryAt(FNPathByAppendingComponent(path_, entry.name)))))
            localizations_->push_back(entry.name.substr(0, entry.name.size() - extension.size()));
    }
}

std::vector<std::string> FNBundle::localizations() const
{
    std::lock_guard lock(mutex_);
    listFolder();
    return *localizations_;
}

bool FNBundle::containsItemNamed(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    listFolder();
    return std::binary_search(names_->begin(), names_->end(), name);
}

std::optional<FNFileType> FNBundle::listedTypeOfItemNamed(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    listFolder();
    const auto found = std::lower_bound(names_->begin(), names_->end(), name);
    if (found == names_->end() || *found != name)
        return std::nullopt;
    return types_[std::size_t(found - names_->begin())];
}

std::optional<struct stat> FNBundle::listedFolderStatus() const
{
    std::lock_guard lock(mutex_);
    return folderStatus_;
}

// The test runs with mutex_ held, so it must not call a method of this bundle that locks it, or
// the thread could block on itself.
std::optional<bool> FNBundle::listedItemMatches(const std::function<bool(std::string_view)>& test) const
{
    std::lock_guard lock(mutex_);
    if (!names_)
        return std::nullopt;
    return std::any_of(names_->begin(), names_->end(), [&](const std::string& name) { return test(name); });
}

std::vector<std::string> FNBundle::preferredLocalizationsFromArrayForPreferences(
    const std::vector<std::string>& localizations, const std::vector<std::string>& preferences)
{
    for (const std::string& preference : preferences) {
        const std::string wanted = FNLocale::canonicalLanguageIdentifier(preference);
        if (wanted.empty())
            continue;
        // For the wanted "pt-BR", localizations with the canonical forms pt-PT, pt and pt-BR fall
        // in tiers 2, 1 and 0, so the result is pt-BR, pt, pt-PT. Within a tier the given order
        // stays. The names returned are the ones passed in, not their canonical forms, because
        // folder names are built from them.
        std::vector<std::string> tiers[3];
        for (const std::string& localization : localizations) {
            const std::string canonical = FNLocale::canonicalLanguageIdentifier(localization);
            if (canonical == wanted)
                tiers[0].push_back(localization);
            else if (canonical == languageOf(wanted))
                tiers[1].push_back(localization);
            else if (!canonical.empty() && languageOf(canonical) == languageOf(wanted))
                tiers[2].push_back(localization);
        }
        std::vector<std::string> matches;
        for (auto& tier : tiers)
            matches.insert(matches.end(), tier.begin(), tier.end());
        if (!matches.empty())
            return matches;
    }
    return {};
}

// Locks in short stretches, because localizations() and infoDictionary() take the same mutex. Two
// threads may therefore both work out the list on first use; each stores its own result.
std::vector<std::string> FNBundle::preferredLocalizations() const
{
    {
        std::lock_guard lock(mutex_);
        if (preferredLocalizations_)
            return *preferredLocalizations_;
    }
    const std::vector<std::string> available = localizations();
    // A bundle without localizations has nothing to choose from; the languages are not even read.
    std::vector<std::string> search;
    if (available.empty()) {
        std::lock_guard lock(mutex_);
        preferredLocalizations_.emplace();
        return search;
    }
    std::optional<std::vector<std::string>> languages;
    {
        std::lock_guard lock(mutex_);
        languages = preferredLanguages_;
    }
    if (!languages)
        languages = FNLocale::preferredLanguages().value_or(std::vector<std::string>{});
    search = preferredLocalizationsFromArrayForPreferences(available, *languages);
    const std::string region = infoDictionary()[kFCBundleDevelopmentRegionKey].stringValue();
    for (const std::string& fallback : {region.empty() ? std::string("en") : region, std::string("Base")})
        if (std::find(available.begin(), available.end(), fallback) != available.end() &&
            std::find(search.begin(), search.end(), fallback) == search.end())
            search.push_back(fallback);
    std::lock_guard lock(mutex_);
    preferredLocalizations_ = search;
    return search;
}

std::string FNBundle::localizedStringForKeyValueTable(const std::string& key, const std::optional<std::string>& value,
                                                      const std::string& table) const
{
    const std::string name = table.empty() ? std::string("Localizable") : table;
    for (const std::string& localization : preferredLocalizations()) {
        std::lock_guard lock(mutex_);
        // An entry that is not text is passed over like a missing one. The text is copied while
        // the lock is held, as it is a view into the cached table.
        if (std::optional<std::string_view> text = stringsTable(localization, name)[key].asString())
            return std::string(*text);
    }
    return value ? *value : key;
}

// Searches just the localizations that match the language, without the development region or
// "Base" that preferredLocalizations() adds, so a text missing in that language shows as empty.
std::string FNBundle::localizedStringForKeyTableLanguage(const std::string& key, const std::string& table,
                                                        const std::string& language) const
{
    const std::string name = table.empty() ? std::string("Localizable") : table;
    for (const std::string& localization : preferredLocalizationsFromArrayForPreferences(localizations(), {language})) {
        std::lock_guard lock(mutex_);
        if (std::optional<std::string_view> text = stringsTable(localization, name)[key].asString())
            return std::string(*text);
    }
    return {};
}

// Call with mutex_ held. The reference stays valid after later insertions, since std::map does not
// move its entries and nothing here removes any. A missing or bad file is stored as an empty
// dictionary, so each file is tried once and a bad one is logged once.
const FNValue& FNBundle::stringsTable(const std::string& localization, const std::string& table) const
{
    const std::string relative = localization + kLocalizationExtension + "/" + table + ".strings";
    auto found = tables_.find(relative);
    if (found == tables_.end())
        found = tables_.emplace(relative, readDictionary(relative)).first;
    return found->second;
}

FNValue FNBundle::readDictionary(const std::string& relativePath) const
{
    const std::string path = FNPathByAppendingComponent(path_, relativePath);
    std::string error;
    // One open tells a missing file (no table) from a bad one.
    std::optional<FNData> data = FNDataWithContentsOfFile(path, &error);
    // errno has to be looked at right after the read, before another call can change it. Any other
    // failure goes on to the log with the reader's error text.
    if (!data && errno == ENOENT)
        return FNValue::dictionary();
    std::optional<FNValue> value =
        data ? FNPropertyListSerialization::propertyListWithData(*data, nullptr, &error) : std::nullopt;
    if (value && value->isDictionary())
        return *value;
    FNLogError("%@ of bundle %@ is unusable: %@", relativePath, path_,
               value ? std::string("it holds no dictionary") : FNLogQuoted(error));
    return FNValue::dictionary();
}

std::string FNBundle::description() const
{
    return FNFormat("<%s: %p> %s", className(), static_cast<const void*>(this), path_);
}
