#pragma once

#include "toolkit/PWView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class HTIcon;
class HTIconListModel;
class HTIconListView;
class HTIconView;

// Where an icon sits in a list: row and column, both counted from 1; both parts hold the
// not-found value when the list does not hold the icon.
struct HTIconCoordinate {
    static constexpr std::int32_t kNotFound = 2147483647;
    std::int32_t row = kNotFound;
    std::int32_t col = kNotFound;
    bool isFound() const { return row != kNotFound && col != kNotFound; }
};

// Told by an icon list view about its layout while it lends its icon views out (to an animation).
// Every operation is optional.
class HTIconListLayoutDelegate {
public:
    virtual ~HTIconListLayoutDelegate() = default;
    // A layout would have moved the icon's view, which lies outside the list view now.
    virtual void iconListViewWouldHaveMovedIcon(HTIconListView&, const std::shared_ptr<HTIcon>&) {}
    // The whole layout changed.
    virtual void iconListViewLayoutInvalidated(HTIconListView&) {}
};

// One page of icons (or the dock): an icon view per icon of its list model, laid out in a grid
// of rows and columns, mirrored in a right-to-left layout.
class HTIconListView : public PWView {
public:
    HTIconListView(std::shared_ptr<HTIconListModel> model, std::int32_t rows, std::int32_t columns, const FNRect& frame);

    // The layout direction of the interface: 0 left-to-right, 1 right-to-left.
    static int userInterfaceLayoutDirection();
    static void setUserInterfaceLayoutDirection(int direction);

    const std::shared_ptr<HTIconListModel>& model() const { return model_; }
    std::vector<std::shared_ptr<HTIcon>> visibleIcons() const;
    // Made on first ask for an icon of the list; nullptr for any other icon.
    std::shared_ptr<HTIconView> viewForIcon(const std::shared_ptr<HTIcon>& icon);
    bool containsIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::size_t indexOfIcon(const std::shared_ptr<HTIcon>& icon) const;
    HTIconCoordinate coordinateForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // The icon view's origin at the coordinate plus the centre of the default icon image.
    FNPoint centerForIconCoordinate(HTIconCoordinate coordinate) const;
    FNPoint centerForIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::int32_t iconColumnsForCurrentOrientation() const { return columns_; }
    std::int32_t iconRowsForCurrentOrientation() const { return rows_; }
    double topIconInset() const { return kTopInset; }

    std::shared_ptr<HTIconListLayoutDelegate> layoutDelegate() const { return layoutDelegate_.lock(); }
    // Clearing the delegate lays the icons out at once, taking lent views back.
    void setLayoutDelegate(const std::shared_ptr<HTIconListLayoutDelegate>& delegate);
    // Puts every icon view in its place; views lent out are left to the delegate.
    void layoutIconsNow();
    void layoutSubviews() override { layoutIconsNow(); }

private:
    static constexpr double kSideInset = 16;
    static constexpr double kTopInset = 20;
    static constexpr double kRowPitch = 88;

    FNPoint originForCoordinate(HTIconCoordinate coordinate) const;

    const std::shared_ptr<HTIconListModel> model_;
    const std::int32_t rows_;
    const std::int32_t columns_;
    std::map<const HTIcon*, std::shared_ptr<HTIconView>> views_;
    std::weak_ptr<HTIconListLayoutDelegate> layoutDelegate_;
};
