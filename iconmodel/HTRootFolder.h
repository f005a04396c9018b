#pragma once

#include "iconmodel/HTFolder.h"

#include <memory>
#include <vector>

class HTIcon;
class HTRootFolder;

// Decides whether icons may show badges (the home screen's root folder controller).
class HTRootFolderDelegate {
public:
    virtual ~HTRootFolderDelegate() = default;
    virtual bool rootFolderShouldAllowBadgingForIcon(const std::shared_ptr<HTRootFolder>& rootFolder,
                                                     const std::shared_ptr<HTIcon>& icon) = 0;
};

// The dock's list index in index paths.
inline constexpr std::size_t kHTIconListIndexDock = 10000;

// The top of an icon model's tree: a folder without identifier or folder icon whose pages are the
// home screen's, whose first page is never compacted away, and whose icons may not be removed nor
// its name edited. It can put newly found icons together at the end of its first page.
class HTRootFolder : public HTFolder {
public:
    using HTFolder::HTFolder;

    HTIconNodeIdentifier nodeIdentifier() const override { return {}; }
    bool canRemoveIcons() const override { return false; }
    bool canEditDisplayName() const override { return false; }
    bool isRootFolder() const override { return true; }
    static bool isRootFolderClass() { return true; }
    virtual bool supportsDock() const { return false; }
    virtual std::shared_ptr<HTIconListModel> dock() const { return nullptr; }
    // A dock on a root folder without dock support is a programming error.
    virtual void _setDock(const std::shared_ptr<HTIconListModel>& dock);

    std::shared_ptr<HTRootFolderDelegate> delegate() const { return delegate_.lock(); }
    // Tells every folder icon in a slot when the delegate changes.
    void setDelegate(const std::shared_ptr<HTRootFolderDelegate>& delegate);
    void placeIconsOnFirstPage(const std::vector<std::shared_ptr<HTIcon>>& icons);

    std::string nodeDescriptionWithPrefix(const std::string& prefix) const override;

protected:
    std::vector<std::shared_ptr<HTIconListModel>> _listsForCompaction() const override;
    // Every folder icon in a slot of the root folder (and the dock), not inside folders.
    virtual std::vector<std::shared_ptr<HTIcon>> topLevelFolderIcons() const;

private:
    std::weak_ptr<HTRootFolderDelegate> delegate_;
};
