#pragma once

#include "toolkit/PWView.h"

// The bar across the top of a navigation stack, as far as others size themselves by it: its
// default size for an interface orientation (the screen's width that way; 44 points high, 32 in
// landscape on a phone).
class PWNavigationBar : public PWView {
public:
    static constexpr double kDefaultHeight = 44;
    static constexpr double kLandscapePhoneHeight = 32;

    using PWView::PWView;

    static FNSize defaultSizeForOrientation(int orientation);
};
