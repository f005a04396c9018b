/*
 * Answers an icon model's questions with fixed values or from three public fields, which are read
 * afresh on each call, so a test can change a capacity midway. Permission questions get yes, and
 * lookups get null or an empty result.
 */
#pragma once

#include "iconmodel/HTIconModel.h"

// An icon model's owner whose capacities a test sets; it adds no placeholders or custom places.
class HTTestIconModelDelegate : public HTIconModelDelegate {
public:
    std::uint32_t maxListCountForFolders() override { return maxLists; }
    // With the default fields a root page holds 4 * 4 = 16 icons; other folders stay at 9 whatever
    // the fields say.
    std::uint32_t maxIconCountForListInFolderClass(bool root) override { return root ? rows * columns : 9; }
    std::uint32_t maxIconCountForDock() override { return 4; }
    // The orientation is ignored here and for columns, so the two counts do not swap on rotation.
    std::uint32_t maxRowCountForListInRootFolderWithInterfaceOrientation(long) override { return rows; }
    std::uint32_t maxColCountForListInRootFolderWithInterfaceOrientation(long) override { return columns; }
    bool supportsDock() override { return true; }
    bool canAddWebClip(const std::shared_ptr<PWWebClip>&) override { return true; }
    bool canAddDownloadingIconForApplication(const std::shared_ptr<HTApplication>&) override { return true; }
    std::shared_ptr<HTApplication> iconModelApplicationWithBundleIdentifier(HTIconModel&, const std::string&) override
    {
        return nullptr;
    }
    HTApplicationPlaceholdersByDisplayID placeholdersByDisplayIDForIconModel(HTIconModel&) override { return {}; }
    FNIndexPathRef iconModelCustomInsertionIndexPathForIconInRootFolder(HTIconModel&, const std::shared_ptr<HTIcon>&,
                                                                        const std::shared_ptr<HTRootFolder>&) override
    {
        return nullptr;
    }

    std::uint32_t maxLists = 15;
    std::uint32_t rows = 4;
    std::uint32_t columns = 4;
};
