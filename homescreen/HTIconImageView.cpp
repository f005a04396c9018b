#include "homescreen/HTIconImageView.h"

#include "homescreen/HTIconView.h"

HTIconImageView::HTIconImageView(const FNRect& frame) : PWView(frame) {}

double HTIconImageView::cornerRadius()
{
    // The continuous corner of a home-screen icon is about 22.5 % of its side.
    return HTIconView::defaultIconImageSize().width * 0.225;
}
