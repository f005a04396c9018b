#pragma once

#include "homescreen/HTIconView.h"

class HTFloatyFolderView;
class HTFolder;
class HTFolderIcon;
class HTFolderIconBackgroundView;
class HTFolderIconImageView;

// The view of a folder icon: its folder image view shows one page of mini icons over a
// wallpaper-coloured background, which also serves as the drop glow; while the folder opens or
// closes it crossfades into the floating folder view.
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
    // The folder image view, while the view shows a folder icon.
    std::shared_ptr<HTFolderIconImageView> _folderIconImageView() const;

    // Mini icons, from the image view.
    std::size_t visibleMiniIconCount() const;
    std::size_t visibleMiniIconListIndex() const;
    std::size_t firstVisibleMiniIconIndex() const;
    std::size_t centerVisibleMiniIconIndex() const;
    std::size_t lastVisibleMiniIconIndex() const;
    // In this view's space; the zero rect without an image view.
    FNRect frameForMiniIconAtIndex(std::size_t index) const;
    // The mini icon's frame in the folder icon's visible image.
    FNRect visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const;
    double iconGridImageAlpha() const;
    void setIconGridImageAlpha(double alpha);
    void setBackgroundAndIconGridImageAlpha(double alpha);

    void prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(const std::shared_ptr<HTFloatyFolderView>& view,
                                                                      bool allowFolderInteraction);
    void setFloatyFolderCrossfadeFraction(double fraction);
    void cleanupAfterFloatyFolderCrossfade();
    double floatyFolderCrossfadeFraction() const;
    std::shared_ptr<HTFloatyFolderView> floatyFolderView() const;
    bool allowsFolderInteraction() const;

    // Scrolls of the mini grid the folder animations ask for.
    void scrollToTopOfPageAnimated(std::size_t page, bool animated);
    void scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated);
    void scrollToTopOfFirstPageAnimated(bool animated);
    void scrollToFirstGapAnimated(bool animated);

    // The drop glow is the image view's own background, grown.
    std::shared_ptr<HTFolderIconBackgroundView> dropGlow() const override;
    std::shared_ptr<HTFolderIconBackgroundView> iconBackgroundView() const { return dropGlow(); }
    void prepareDropGlow() override;
    void showDropGlow(bool show) override;
    void removeDropGlow() override;
    void setWallpaperRelativeImageCenter(FNPoint center) override;
    void setSuppressesBlurryBackgroundChanges(bool flag) override;

    void setShouldRasterizeImageView(bool flag) override;
    std::string description() const override;

protected:
    // Only folder icons (or none) may be shown.
    void _setIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated) override;
    // Editing shows the mini grid's first gap, where a dropped icon would go.
    void _applyEditingStateAnimated(bool animated) override;

private:
    // The image view's answer, or the fallback without one.
    template <typename Answer, typename Question> Answer askImageView(Answer fallback, Question question) const;

};
