#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class HTFolder;
class HTIcon;
class HTIconModel;

// Where an icon was last seen: its folder (weak: nil once the folder is gone) and that folder's
// name at the time.
class HTIconPreviousLocationInfo : public FNObject {
public:
    HTIconPreviousLocationInfo(const std::shared_ptr<HTFolder>& folder, std::string folderName)
        : folder_(folder), folderName_(std::move(folderName))
    {
    }
    std::shared_ptr<HTFolder> folder() const { return folder_.lock(); }
    const std::string& folderName() const { return folderName_; }

private:
    std::weak_ptr<HTFolder> folder_;
    std::string folderName_;
};

// Remembers, per icon, the folder an icon lay in when a restriction hid it, so the icon can go back
// there when it shows again. Entries go with their icons. Main thread only.
class HTIconPreviousLocationTracker : public FNObject {
public:
    void captureLocationInfoForIconInModel(const std::shared_ptr<HTIcon>& icon, const std::shared_ptr<HTIconModel>& model);
    std::shared_ptr<HTIconPreviousLocationInfo> previousLocationInfoForIcon(const std::shared_ptr<HTIcon>& icon);

private:
    // Weak keys: an entry whose icon is freed is dropped on the next access.
    void dropFreedIcons();
    using Key = std::weak_ptr<HTIcon>;
    std::optional<std::map<Key, std::shared_ptr<HTIconPreviousLocationInfo>, std::owner_less<Key>>> previousIconLocations_;
};
