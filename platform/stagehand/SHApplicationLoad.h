#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the applications of one load of the library share, read once for all of them instead of
// once per bundle: the preferred languages, and property-list files outside the bundles (the
// metadata of the folder that holds them).
class SHApplicationLoad : public FNObject {
public:
    // Reads the preferred languages now.
    SHApplicationLoad();
    explicit SHApplicationLoad(std::vector<std::string> preferredLanguages);

    const std::vector<std::string>& preferredLanguages() const { return preferredLanguages_; }
    // The dictionary in the folder's file of that name, read on the first request of this load;
    // null when the file is missing, unreadable or holds no dictionary.
    FNValue sharedDictionaryInFolder(std::string_view folder, std::string_view name);
    // Whether the folder may hold an item of the name, told by one listing of the folder made on
    // the first request of this load: asked for every bundle about what most have not, it spares
    // each a look of its own. False only when the listing lacks the name or there is no folder;
    // a folder that cannot be listed otherwise answers true, and the caller looks itself.
    bool folderMayHoldName(std::string_view folder, std::string_view name);

private:
    const std::vector<std::string> preferredLanguages_;
    std::mutex mutex_;
    std::map<std::string, FNValue, std::less<>> dictionaries_;
    // The bundles of a load mostly share one folder: the answer for it is found again without
    // making its path.
    std::string lastFolder_;
    std::string lastName_;
    const FNValue* lastDictionary_ = nullptr;
    // Each folder's names; none where the folder could not be listed for another reason than
    // that it is missing.
    std::map<std::string, std::optional<std::set<std::string, std::less<>>>, std::less<>> listings_;
};
