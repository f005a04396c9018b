#pragma once

#include "foundation/FNFileManager.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keys of a bundle's "Info.plist".
inline constexpr const char* kFCBundleIdentifierKey = "FCBundleIdentifier";
inline constexpr const char* kFCBundleNameKey = "FCBundleName";
inline constexpr const char* kFCBundleDisplayNameKey = "FCBundleDisplayName";
inline constexpr const char* kFCBundleVersionKey = "FCBundleVersion";
inline constexpr const char* kFCBundleShortVersionStringKey = "FCBundleShortVersionString";
inline constexpr const char* kFCBundleExecutableKey = "FCBundleExecutable";
// The class a plug-in bundle's code offers as its entry point.
inline constexpr const char* kFCBundlePrincipalClassKey = "FCPrincipalClass";
inline constexpr const char* kFCBundleIconFilesKey = "FCBundleIconFiles";
// The localization the bundle's own texts are written in; "en" when absent.
inline constexpr const char* kFCBundleDevelopmentRegionKey = "FCBundleDevelopmentRegion";

// A directory of the device with an information property list ("Info.plist") and resources,
// some of them localized in "<language>.lproj" folders; the folder is chosen by the preferred
// languages. Strings tables are property lists ("<language>.lproj/<table>.strings"). Nothing read
// from the bundle is trusted: a bad file is logged with the bundle's path and reads as empty.
class FNBundle : public FNObject {
public:
    // Made by bundleWithPath and mainBundle.
    explicit FNBundle(std::string devicePath);

    // nullptr when there is no directory at the path.
    static std::shared_ptr<FNBundle> bundleWithPath(const std::string& devicePath);
    // The shell's own bundle, "/System/Library/Hearth.app" (there even when the folder is not).
    static std::shared_ptr<FNBundle> mainBundle();
    // nullptr puts the shell's own bundle back.
    static void setMainBundleForTesting(std::shared_ptr<FNBundle> bundle);

    const std::string& bundlePath() const { return path_; }
    // Always a dictionary; read once.
    FNValue infoDictionary() const;
    // Hands over the information its owner already read and checked, so it is not read again.
    void setInfoDictionary(FNValue infoDictionary);
    // The languages to choose localizations for, for a caller that loads many bundles and reads
    // the system's preferences once; the system's preferred languages when never set.
    void setPreferredLanguages(std::vector<std::string> languages);
    // Every entry of the "InfoPlist" strings tables of the preferred localizations, the best
    // localization's value winning; always a dictionary.
    FNValue localizedInfoDictionary() const;
    std::optional<std::string> bundleIdentifier() const;
    // The localized value ("InfoPlist" strings table) when there is one, else the plain one.
    FNValue objectForInfoDictionaryKey(std::string_view key) const;

    // Device paths of resources ("Icon", "png", or "Icon.png" with an empty type). The bundle's
    // top level comes first, then the localizations in their order of preference.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
    std::optional<std::string> pathForResourceOfTypeInDirectory(const std::string& name, const std::string& type,
                                                                const std::string& subdirectory) const;
    // Every resource of the type, one per name, found the same way; sorted by name.
    std::vector<std::string> pathsForResourcesOfTypeInDirectory(const std::string& type,
                                                                const std::string& subdirectory) const;

    // The languages of the bundle's ".lproj" folders, sorted by folder name.
    std::vector<std::string> localizations() const;
    // Whether the bundle's folder holds an item of that name, as its listing (made once, with the
    // localizations) shows; a caller skips opening files the bundle does not have.
    bool containsItemNamed(std::string_view name) const;
    // What the item of that name is, as the listing (made once) tells it; nothing when the folder
    // holds no such item.
    std::optional<FNFileType> listedTypeOfItemNamed(std::string_view name) const;
    // The status of the folder listed (a link's target), taken from the listing's own open before
    // the listing was read; nothing when it was never listed or could not be.
    std::optional<struct stat> listedFolderStatus() const;
    // Whether an item of the bundle's folder passes the test, when the listing has been made
    // already (the localizations' lookup makes it); nothing otherwise, and no listing is made.
    std::optional<bool> listedItemMatches(const std::function<bool(std::string_view)>& test) const;
    // The localizations to search, best first: those matching the first preferred language the
    // bundle has, then the development region and "Base" when the bundle has them. Chosen once,
    // on first use (the shell starts again when the languages change).
    std::vector<std::string> preferredLocalizations() const;
    // The localizations that match the first preference any of them matches: the same language
    // and region first, then the language alone, then the language with other regions.
    static std::vector<std::string> preferredLocalizationsFromArrayForPreferences(
        const std::vector<std::string>& localizations, const std::vector<std::string>& preferences);

    // The text for the key in the strings table ("Localizable" for an empty name) of the first
    // localization that has it; else the value given, an empty one too, or the key itself when no
    // value is given.
    std::string localizedStringForKeyValueTable(const std::string& key, const std::optional<std::string>& value,
                                                const std::string& table) const;
    // An empty literal could mean either: pass std::nullopt for the key, std::string() for nothing.
    std::string localizedStringForKeyValueTable(const std::string& key, const char (&value)[1],
                                                const std::string& table) const = delete;

    // The text for the key in the table of the localizations matching the language ("fr",
    // "pt-BR"), best first; empty when none of them has it.
    std::string localizedStringForKeyTableLanguage(const std::string& key, const std::string& table,
                                                   const std::string& language) const;

    std::string description() const override;

private:
    bool isInside(const std::string& path) const;
    // Lists the bundle's folder once, for its names and localizations; with the mutex held.
    void listFolder() const;
    // Directories to search for resources, in order.
    std::vector<std::string> resourceDirectories(const std::string& subdirectory) const;
    const FNValue& stringsTable(const std::string& localization, const std::string& table) const;
    // A property list of the bundle that must be a dictionary; empty and logged when it is not.
    FNValue readDictionary(const std::string& relativePath) const;

    const std::string path_;
    mutable std::mutex mutex_;
    // Read on first use: a bundle does not change while it is installed.
    mutable std::optional<FNValue> info_;
    mutable std::optional<std::vector<std::string>> names_;
    // Each listed name's kind, in the names' order.
    mutable std::vector<FNFileType> types_;
    mutable std::optional<struct stat> folderStatus_;
    mutable std::optional<std::vector<std::string>> localizations_;
    mutable std::optional<std::vector<std::string>> preferredLocalizations_;
    std::optional<std::vector<std::string>> preferredLanguages_;
    mutable std::map<std::string, FNValue> tables_;
};
