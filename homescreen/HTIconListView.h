#pragma once

#include "homescreen/HTIconCoordinate.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTIcon;
class HTIconListModel;
class HTIconListView;
class HTIconRotationContainer;
class HTIconView;
class HTIconViewMap;

// Told by an icon list view about its layout while it lends its icon views out (to an animation).
// Every operation is optional.
class HTIconListLayoutDelegate {
public:
    virtual ~HTIconListLayoutDelegate() = default;
    // A placement would have moved the icon's view, which the delegate owns now.
    virtual void iconListViewWouldHaveMovedIcon(HTIconListView&, const std::shared_ptr<HTIcon>&) {}
    // A layout pass was asked for; nothing moved.
    virtual void iconListViewLayoutInvalidated(HTIconListView&) {}
};

// One page of icons (of a folder or the dock): the icon views of an icon list model, taken from an
// icon view map, in a grid whose rows, columns and insets depend on the device and orientation.
// It answers where a coordinate's icon sits and which slot and drop action a point means, places,
// inserts, removes and compacts icons, and lays the views out in one go or as a domino wave.
// Geometry is worked out from the class metrics and the current bounds on every call. Main thread.
class HTIconListView : public PWView {
public:
    // The delay between the starts of successive views of a domino layout pass.
    static constexpr double kDominoStep = 0.045;

    // Without a map the home screen's map is used. The frame is zero until the owner sets one.
    HTIconListView(std::shared_ptr<HTIconListModel> model, long orientation, std::shared_ptr<HTIconViewMap> viewMap = nullptr);

    // Class metrics of a home-screen page for the device: rows and columns per orientation.
    static std::int32_t pageRowsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts);
    static std::int32_t pageColumnsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts);

    // Metrics subclasses change.
    virtual int rotationAnchor() const { return 0; }
    virtual std::int32_t iconRowsForInterfaceOrientation(long orientation) const;
    virtual std::int32_t maxVisibleIconRowsInterfaceOrientation(long orientation) const;
    virtual std::int32_t iconColumnsForInterfaceOrientation(long orientation) const;
    // Rows times columns (visible rows for the second) in portrait.
    std::size_t maxIconCount() const;
    std::size_t maxVisibleIconCount() const;
    virtual double topIconInset() const { return 0; }
    virtual double bottomIconInset() const { return 0; }
    virtual double sideIconInset() const { return 0; }
    virtual std::int32_t iconsInRowForSpacingCalculation() const { return iconColumnsForCurrentOrientation(); }
    virtual std::int32_t iconRowsForSpacingCalculation() const;
    // The icon view's size and its image centre (the icon view's class metrics).
    virtual FNSize defaultIconSize() const;
    virtual FNPoint defaultIconImageCenter() const;
    virtual int iconLocation() const { return 1; }
    virtual bool isDock() const { return false; }

    // Model.
    const std::shared_ptr<HTIconListModel>& model() const { return model_; }
    // Recycles every view of the old model's icons and forgets the removed icons; no layout pass.
    void setModel(std::shared_ptr<HTIconListModel> model);
    const std::shared_ptr<HTIconViewMap>& viewMap() const { return viewMap_; }
    // The model's icons without the empty placeholder.
    std::vector<std::shared_ptr<HTIcon>> icons() const;
    std::vector<std::shared_ptr<HTIcon>> visibleIcons() const { return icons(); }
    bool isEmpty() const;
    bool isFull() const;
    bool containsIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::size_t indexOfIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::size_t firstFreeSlotIndex() const { return firstFreeSlotIndexForType(0); }
    std::size_t firstFreeSlotIndexForType(int type) const;
    // The first free slot, or the last slot when there is none.
    std::size_t firstFreeSlotOrLastSlotIndex() const { return firstFreeSlotOrLastSlotIndexForType(0); }
    std::size_t firstFreeSlotOrLastSlotIndexForType(int type) const;
    void enumerateIconsUsingBlock(const std::function<void(const std::shared_ptr<HTIcon>&, std::size_t, bool&)>& block) const;
    void enumerateIconViewsUsingBlock(
        const std::function<void(const std::shared_ptr<HTIconView>&, std::size_t, bool&)>& block) const;
    // The icon's view from the map, made when missing.
    std::shared_ptr<HTIconView> viewForIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::string description() const override;

    // Geometry, in the list's own coordinates.
    long orientation() const { return orientation_; }
    void setOrientation(long orientation) { orientation_ = orientation; }
    std::int32_t iconRowsForCurrentOrientation() const { return iconRowsForInterfaceOrientation(orientation_); }
    std::int32_t iconColumnsForCurrentOrientation() const { return iconColumnsForInterfaceOrientation(orientation_); }
    std::size_t indexForCoordinateForOrientation(HTIconCoordinate coordinate, long orientation) const;
    HTIconCoordinate iconCoordinateForIndexForOrientation(std::size_t index, long orientation) const;
    HTIconCoordinate coordinateForIcon(const std::shared_ptr<HTIcon>& icon) const;
    HTIconCoordinate coordinateForIconAtIndex(std::size_t index) const;
    // The coordinates of icons given in this list's order, found in one walk along it.
    std::vector<HTIconCoordinate> coordinatesForIconsInOrder(const std::vector<const HTIcon*>& icons) const;
    // From 0; not-found for an icon outside the list.
    std::size_t rowForIcon(const std::shared_ptr<HTIcon>& icon) const;
    virtual FNPoint originForIconAtCoordinate(HTIconCoordinate coordinate) const;
    FNPoint originForIconAtIndex(std::size_t index) const;
    // The zero point (and a log line) for an icon outside the list.
    FNPoint originForIcon(const std::shared_ptr<HTIcon>& icon) const;
    FNPoint centerForIconCoordinate(HTIconCoordinate coordinate) const;
    FNPoint centerForIcon(const std::shared_ptr<HTIcon>& icon) const;
    double horizontalIconPadding() const;
    double verticalIconPadding() const;
    // The extra points the leftover width adds to the x of a column (from 0).
    double horizontalBumpForColumn(std::int32_t column) const;
    // Grid column and row (from 0) under a point.
    virtual std::int32_t columnAtPoint(FNPoint point) const;
    virtual std::int32_t rowAtPoint(FNPoint point) const;
    std::shared_ptr<HTIcon> iconAtPointIndex(FNPoint point, std::size_t* index) const;
    // The icon and slot under the point and, when asked, the drop action for the grabbed icon.
    virtual std::shared_ptr<HTIcon> iconAtPointIndexProposedOrderGrabbedIcon(FNPoint point, std::size_t* index,
                                                                           HTIconOrder* order,
                                                                           const std::shared_ptr<HTIcon>& grabbedIcon) const;

    // Icons and views.
    // Puts the icon into the slot (the model may move it); answers the icon it displaced.
    std::shared_ptr<HTIcon> placeIconAtIndexMoveNowPop(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool moveNow,
                                                       bool pop);
    // Inserts the icon, pushing later icons on; answers the icon pushed off the end.
    std::shared_ptr<HTIcon> insertIconAtIndexMoveNowPop(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool moveNow,
                                                        bool pop);
    std::shared_ptr<HTIcon> insertIconAtIndexMoveNow(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool moveNow)
    {
        return insertIconAtIndexMoveNowPop(icon, index, moveNow, false);
    }
    void removeIconAtIndex(std::size_t index);
    void removeIcon(const std::shared_ptr<HTIcon>& icon);
    // Icons taken off this list whose views may still show here until the next layout pass.
    const std::vector<std::shared_ptr<HTIcon>>& removedIcons() const { return removedIcons_; }
    // Closes the holes; false when there were none.
    bool compactIcons(bool animate);
    void setAlphaForAllIcons(double alpha);
    void removeAllIconAnimations();
    const std::shared_ptr<HTIcon>& bouncedIcon() const { return bouncedIcon_; }
    void setBouncedIcon(std::shared_ptr<HTIcon> icon);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { editing_ = editing; }
    void updateEditingStateAnimated(bool animated);
    // Views for the icons of the columns in range (position mod total); the others go back to the map.
    void showIconImagesFromColumnToColumnTotalColumnsAllowAnimations(std::int32_t from, std::int32_t to,
                                                                     std::int32_t total, bool allowAnimations);
    void showAllIcons();

    // Layout passes.
    void setIconsNeedLayout() { needsLayout_ = true; }
    bool iconsNeedLayout() const { return needsLayout_; }
    void layoutIconsNow();
    void layoutIconsIfNeededDomino(double duration, bool domino);
    std::shared_ptr<HTIconListLayoutDelegate> layoutDelegate() const { return layoutDelegate_.lock(); }
    // Replacing a delegate with none lays the icons out at once, taking lent views back.
    void setLayoutDelegate(const std::shared_ptr<HTIconListLayoutDelegate>& delegate);
    bool isLayoutReversed() const { return layoutReversed_; }
    void setLayoutReversed(bool reversed);
    bool purged() const { return purged_; }
    void setPurged(bool purged) { purged_ = purged; }
    float statusBarHeight() const { return statusBarHeight_; }
    void setStatusBarHeight(float height) { statusBarHeight_ = height; }
    const FNRect& wallpaperRelativeFrame() const { return wallpaperRelativeFrame_; }
    void setWallpaperRelativeFrame(const FNRect& frame);
    // A new size lays the icons out at once.
    void setFrame(const FNRect& frame) override;

    // Rotation: every grid cell whose icon is there before or after gets a container that
    // crossfades between the two; the icon views leave the list meanwhile and layout passes wait.
    // The owner changes the orientation and frame between preparing and performing.
    void prepareToRotateToInterfaceOrientation(long orientation);
    void performRotationWithDuration(double duration);
    void cleanupAfterRotation();
    bool isRotating() const { return rotating_; }
    const std::vector<std::shared_ptr<HTIconRotationContainer>>& rotationContainers() const { return rotationContainers_; }

protected:
    // The facts every metric is worked out from, read anew.
    HTIconListDeviceFacts deviceFacts() const { return HTIconListDeviceFacts::current(); }
    FNPoint wallpaperRelativeCenterForPoint(FNPoint point) const;

private:
    void _layoutIconAtIndexCreateViewNowPop(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool createNow, bool pop);
    void _popIconView(const std::shared_ptr<HTIconView>& view);
    void _noteRemovedIcon(const std::shared_ptr<HTIcon>& icon);
    void _forgetRemovedIcon(const std::shared_ptr<HTIcon>& icon);
    std::int32_t _columnAtX(double x) const;

    std::shared_ptr<HTIconListModel> model_;
    std::shared_ptr<HTIconViewMap> viewMap_;
    long orientation_;
    float statusBarHeight_ = 0;
    std::shared_ptr<HTIcon> bouncedIcon_;
    std::vector<std::shared_ptr<HTIcon>> removedIcons_;
    std::vector<std::shared_ptr<HTIconRotationContainer>> rotationContainers_;
    bool needsLayout_ = false;
    bool rotating_ = false;
    bool purged_ = false;
    bool editing_ = false;
    bool layoutReversed_ = false;
    std::weak_ptr<HTIconListLayoutDelegate> layoutDelegate_;
    // Icons placed while the delegate held the layout, given their views once it lets go.
    std::vector<std::shared_ptr<HTIcon>> placedUnderDelegate_;
    FNRect wallpaperRelativeFrame_;
};

// The bump of a column (from 0) for N icons in a row whose leftover width is L points: the whole
// leftover points go into the gaps between columns, from the middle outwards.
double HTIconListHorizontalBump(std::int32_t column, std::int32_t iconsInRow, double leftover,
                                const HTIconListDeviceFacts& facts);
