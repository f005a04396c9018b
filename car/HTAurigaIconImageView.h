#pragma once

#include "homescreen/icons/HTIconImageView.h"

// The icon picture on a car screen: an ordinary icon image view with the car format's own
// corner radius.
class HTAurigaIconImageView : public HTIconImageView {
public:
    using HTIconImageView::HTIconImageView;

    static double cornerRadius();
    double classCornerRadius() const override { return cornerRadius(); }
};
