#pragma once

#include "homescreen/HTRootIconListView.h"

// The dock: one row of 4 icons on phones and 6 on tablets, or one column at the side of the
// screen in landscape on a large phone (rotation style 2). A dock with fewer icons than slots
// centres them; a full dock only takes drops onto an icon.
class HTDockIconListView : public HTRootIconListView {
public:
    // Its frame becomes the screen's width for the orientation and the default height.
    HTDockIconListView(std::shared_ptr<HTIconListModel> model, long orientation,
                       std::shared_ptr<HTIconViewMap> viewMap = nullptr);

    static double defaultHeight(const HTIconListDeviceFacts& facts);
    static std::int32_t iconColumnsOrRows(const HTIconListDeviceFacts& facts);
    static std::int32_t columnsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts);
    static std::int32_t rowsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts);
    // Rows times columns in portrait.
    static std::size_t maxIcons();
    static HTIconListInsets insetsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts,
                                                          std::size_t visibleIconCount);
    // How many icons the spacing is worked out for, along the row and along the column.
    static std::int32_t iconsInRowForSpacing(long orientation, const HTIconListDeviceFacts& facts,
                                             std::size_t visibleIconCount);
    static std::int32_t iconsInColumnForSpacing(long orientation, const HTIconListDeviceFacts& facts,
                                                std::size_t visibleIconCount);

    std::int32_t iconColumnsForInterfaceOrientation(long orientation) const override
    {
        return columnsForInterfaceOrientation(orientation, deviceFacts());
    }
    std::int32_t iconRowsForInterfaceOrientation(long orientation) const override
    {
        return rowsForInterfaceOrientation(orientation, deviceFacts());
    }
    int iconLocation() const override { return 3; }
    bool isDock() const override { return true; }
    std::int32_t iconsInRowForSpacingCalculation() const override;
    std::int32_t iconsInColumnForSpacingCalculation() const;
    double topIconInset() const override { return insets().top; }
    double bottomIconInset() const override { return insets().bottom; }
    double sideIconInset() const override { return insets().side; }
    // Half the empty slots on either side, along the row (and along the column in a side dock).
    double _additionalHorizontalInsetToCenterIcons() const;
    double _additionalVerticalInsetToCenterIcons() const;
    FNPoint originForIconAtCoordinate(HTIconCoordinate coordinate) const override;
    std::int32_t columnAtPoint(FNPoint point) const override;
    std::int32_t rowAtPoint(FNPoint point) const override;
    std::shared_ptr<HTIcon> iconAtPointIndexProposedOrderGrabbedIcon(FNPoint point, std::size_t* index, HTIconOrder* order,
                                                                   const std::shared_ptr<HTIcon>& grabbedIcon) const override;

private:
    HTIconListInsets insets() const { return insetsForInterfaceOrientation(orientation(), deviceFacts(), icons().size()); }
    bool isSideDock() const;
};
