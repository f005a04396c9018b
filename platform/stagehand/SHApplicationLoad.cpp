/*
 * Keeps, for one load of the applications, the property lists and folder listings that many
 * bundles ask about. Each is read from disk on its first request and kept for the object's life,
 * failures included, so a later change on disk is seen only through a new object. One mutex guards
 * both caches and stays held during the reading, so a second thread asking meanwhile waits and
 * then finds the result.
 */
#include "stagehand/SHApplicationLoad.h"

#include "foundation/FNDevice.h"
#include "foundation/FNError.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLocale.h"
#include "foundation/FNPropertyListSerialization.h"

#include <cerrno>
#include <iterator>

SHApplicationLoad::SHApplicationLoad()
    : SHApplicationLoad(FNLocale::preferredLanguages().value_or(std::vector<std::string>{}))
{
}

SHApplicationLoad::SHApplicationLoad(std::vector<std::string> preferredLanguages)
    : preferredLanguages_(std::move(preferredLanguages))
{
}

FNValue SHApplicationLoad::sharedDictionaryInFolder(std::string_view folder, std::string_view name)
{
    std::lock_guard lock(mutex_);
    if (lastDictionary_ && folder == lastFolder_ && name == lastName_)
        return *lastDictionary_;
    const std::string devicePath = FNPathByAppendingComponent(folder, name);
    auto found = dictionaries_.find(devicePath);
    if (found == dictionaries_.end()) {
        FNValue dictionary;
        if (FNFileManager::defaultManager()->fileExistsAtPath(devicePath))
            if (auto read = FNPropertyListSerialization::propertyListWithContentsOfFile(devicePath); read && read->isDictionary())
                dictionary = std::move(*read);
        found = dictionaries_.emplace(devicePath, std::move(dictionary)).first;
    }
    lastFolder_ = folder;
    lastName_ = name;
    // The pointer outlives later insertions because a std::map never moves its elements, and
    // nothing here erases one.
    lastDictionary_ = &found->second;
    return found->second;
}

bool SHApplicationLoad::folderMayHoldName(std::string_view folder, std::string_view name)
{
    std::lock_guard lock(mutex_);
    auto found = listings_.find(folder);
    if (found == listings_.end()) {
        FNError error;
        // Three outcomes: a listing gives its names, a missing folder an empty set that holds no
        // name, and any other failure no set at all, which the return below turns into true.
        std::optional<std::set<std::string, std::less<>>> names;
        if (auto listed = FNFileManager::defaultManager()->contentsOfDirectoryAtPath(std::string(folder), &error))
            names.emplace(std::make_move_iterator(listed->begin()), std::make_move_iterator(listed->end()));
        else if (error.domain == kFNPOSIXErrorDomain && error.code == ENOENT)
            names.emplace();
        found = listings_.emplace(std::string(folder), std::move(names)).first;
    }
    return !found->second || found->second->contains(name);
}
