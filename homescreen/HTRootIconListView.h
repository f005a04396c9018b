#pragma once

#include "homescreen/HTIconListView.h"

// The insets of a list's grid from its edges.
struct HTIconListInsets {
    double top = 0;
    double bottom = 0;
    double side = 0;
    bool operator==(const HTIconListInsets&) const = default;
};

// A page of the home screen: the base grid, with insets per device, orientation and status-bar
// height.
class HTRootIconListView : public HTIconListView {
public:
    using HTIconListView::HTIconListView;

    static HTIconListInsets insetsForInterfaceOrientation(long orientation, const HTIconListDeviceFacts& facts);
    // Rows times columns of a page in portrait.
    static std::size_t maxIcons();

    double topIconInset() const override { return insetsForInterfaceOrientation(orientation(), deviceFacts()).top; }
    double bottomIconInset() const override { return insetsForInterfaceOrientation(orientation(), deviceFacts()).bottom; }
    double sideIconInset() const override { return insetsForInterfaceOrientation(orientation(), deviceFacts()).side; }
};
