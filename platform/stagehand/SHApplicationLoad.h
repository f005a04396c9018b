#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <map>
#include <mutex>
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

private:
    const std::vector<std::string> preferredLanguages_;
    std::mutex mutex_;
    std::map<std::string, FNValue, std::less<>> dictionaries_;
    // The bundles of a load mostly share one folder: the answer for it is found again without
    // making its path.
    std::string lastFolder_;
    std::string lastName_;
    const FNValue* lastDictionary_ = nullptr;
};
