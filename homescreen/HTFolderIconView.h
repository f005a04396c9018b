#pragma once

#include "homescreen/HTIconView.h"

class HTFloatyFolderView;
class HTFolder;
class HTFolderIcon;

// The view of a folder icon: its image shows the mini grid of the folder's first page, and while
// the folder opens or closes it crossfades into the floating folder view.
class HTFolderIconView : public HTIconView {
public:
    using HTIconView::HTIconView;

    std::shared_ptr<HTFolderIcon> folderIcon() const;
    std::shared_ptr<HTFolder> folder() const;
    // Folders show no new-version or beta dot.
    static bool canShowLabelAccessoryView() { return false; }
    bool shouldShowLabelAccessoryView() const override { return false; }
    // A folder opens on a tap even while editing, and is grabbed after a fixed short press.
    bool allowsTapWhileEditing() const override { return true; }
    double _grabDurationForEvent(const std::shared_ptr<PWEvent>&) const override { return 0.15; }
    // The mini icon's frame in the folder icon's image.
    FNRect visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const;
    double iconGridImageAlpha() const { return gridImageAlpha_; }
    void setIconGridImageAlpha(double alpha) { gridImageAlpha_ = alpha; }

    void prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(const std::shared_ptr<HTFloatyFolderView>& view,
                                                                      bool allowFolderInteraction);
    void setFloatyFolderCrossfadeFraction(double fraction);
    void cleanupAfterFloatyFolderCrossfade();
    double floatyFolderCrossfadeFraction() const { return crossfadeFraction_; }
    std::shared_ptr<HTFloatyFolderView> floatyFolderView() const { return floatyFolderView_.lock(); }
    bool allowsFolderInteraction() const { return allowsFolderInteraction_; }

    // The page of the folder whose miniature the icon shows, and the scrolls of the mini grid the
    // folder animations ask for.
    std::size_t visibleMiniIconListIndex() const { return visibleMiniIconListIndex_; }
    void scrollToTopOfPageAnimated(std::size_t page, bool animated);
    void scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated) { scrollToTopOfPageAnimated(page, animated); }
    void scrollToTopOfFirstPageAnimated(bool animated) { scrollToTopOfPageAnimated(0, animated); }
    void scrollToFirstGapAnimated(bool animated);

    void setShouldRasterizeImageView(bool flag) override;
    std::string description() const override;

protected:
    // Only folder icons (or none) may be shown.
    void _setIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated) override;
    // Editing shows the mini grid's first gap, where a dropped icon would go.
    void _applyEditingStateAnimated(bool animated) override;

private:
    std::size_t visibleMiniIconListIndex_ = 0;
    double gridImageAlpha_ = 1;
    double crossfadeFraction_ = 0;
    bool allowsFolderInteraction_ = false;
    std::weak_ptr<HTFloatyFolderView> floatyFolderView_;
};
