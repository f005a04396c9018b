/*
 * Declares the overrides through which the dock takes part in lookups, walks, dirty state and
 * index paths beside the pages. The folder is the observer of its own dock and also receives the
 * reports of its page storage, and it weighs each against the other part before passing it on.
 * Without a dock, the pages alone answer.
 */
#pragma once

#include "iconmodel/HTRootFolder.h"

// The root folder of the main screen: its pages and the dock, one more page outside them at list
// index 10000. The two parts form one container: an identifier one part gains or loses is reported
// only when the other part does not hold it.
class HTRootFolderWithDock : public HTRootFolder, public HTIconIndexNodeObserver {
public:
    using HTRootFolder::HTRootFolder;
    // Ends the observation of the dock, which may live on elsewhere.
    ~HTRootFolderWithDock() override;

    bool supportsDock() const override { return true; }
    std::shared_ptr<HTIconListModel> dock() const override { return dock_; }
    // Swaps the dock along with its observers; the same dock again is a no-op, and null removes
    // it.
    void _setDock(const std::shared_ptr<HTIconListModel>& dock) override;

    // Gives null for index 10000 while no dock is set.
    std::shared_ptr<HTIconListModel> listAtIndex(std::size_t index) const override;
    std::size_t indexOfList(const std::shared_ptr<HTIconListModel>& list) const override;
    std::shared_ptr<HTIconListModel> listContainingIcon(const std::shared_ptr<HTIcon>& icon) const override;
    std::shared_ptr<HTIconListModel> listContainingLeafIconWithIdentifier(const std::string& identifier) const override;
    // Ignores the dock, so an empty dock is kept.
    void removeEmptyList(const std::shared_ptr<HTIconListModel>& list) override;
    bool isIconStateDirty() const override;
    void markIconStateClean() override;
    HTIconSet iconsMatching(const std::function<bool(const HTIcon&)>& matches) const override;
    void sort() override;
    void enumerateAllIconsUsingBlock(
        const std::function<void(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path, bool& stop)>& block)
        const override;

    bool containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const override;
    HTIconNodeIdentifierSet containedNodeIdentifiers() const override;
    std::optional<HTIconIndexPathSet> indexPathsForContainedNodeIdentifierPrefixPath(
        const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const override;
    HTIconIndexNodes nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path,
                                                        std::size_t consumedIndexes) const override;

    // These two take reports of the page storage and drop those of any other list.
    void listDidAddContainedNodeIdentifiers(HTIconIndexMutableList* list, const HTIconNodeIdentifierSet& identifiers) override;
    void listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                               const HTIconNodeIdentifierSet& identifiers) override;
    // HTIconIndexNodeObserver: reports of the dock.
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                            const HTIconNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                               const HTIconNodeIdentifierSet& identifiers) override;

    // Relays the identifiers the validation keeps to the node observers.
    void _notifyIndexChangeIdentifiersWithValidationBlock(bool added, const HTIconNodeIdentifierSet& identifiers,
                                                          const std::function<bool(const HTIconNodeIdentifier&)>& keep);

protected:
    std::vector<std::shared_ptr<HTIcon>> topLevelFolderIcons() const override;

private:
    // The qualified call leaves the dock out. The virtual one would find each identifier the dock
    // has just gained in the dock itself, and the addition would never be reported.
    bool pagesContain(const HTIconNodeIdentifier& identifier) const { return HTRootFolder::containsNodeIdentifier(identifier); }

    // Null until _setDock provides one; it is not among the pages, so a walk over the page storage
    // misses it.
    std::shared_ptr<HTIconListModel> dock_;
};
