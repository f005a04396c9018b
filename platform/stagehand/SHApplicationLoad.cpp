#include "stagehand/SHApplicationLoad.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLocale.h"
#include "foundation/FNPropertyListSerialization.h"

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
    lastDictionary_ = &found->second;
    return found->second;
}
