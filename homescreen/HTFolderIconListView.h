#pragma once

#include "homescreen/HTIconListView.h"
#include "homescreen/HTRootIconListView.h"

// A page of an open folder: 3 x 3 on phones, 4 x 4 on tablets, in every orientation, with the
// side inset equal to the top inset.
class HTFolderIconListView : public HTIconListView {
public:
    using HTIconListView::HTIconListView;

    static std::int32_t columnsForDevice(const HTIconListDeviceFacts& facts);
    static std::int32_t visibleRowsForDevice(const HTIconListDeviceFacts& facts) { return columnsForDevice(facts); }
    static HTIconListInsets insetsForDevice(const HTIconListDeviceFacts& facts);
    // A page's capacity: its rows are its visible rows, so both counts agree.
    static std::size_t maxIcons();
    static std::size_t maxVisibleIcons() { return maxIcons(); }

    std::int32_t iconColumnsForInterfaceOrientation(long) const override { return columnsForDevice(deviceFacts()); }
    std::int32_t maxVisibleIconRowsInterfaceOrientation(long) const override { return visibleRowsForDevice(deviceFacts()); }
    double topIconInset() const override { return insetsForDevice(deviceFacts()).top; }
    double bottomIconInset() const override { return insetsForDevice(deviceFacts()).bottom; }
    double sideIconInset() const override { return insetsForDevice(deviceFacts()).side; }
    int iconLocation() const override { return 7; }
};
