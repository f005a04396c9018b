/*
 * Builds a deck card's page and passes changes of orientation on to its content.
 */
#include "switcher/HTDeckSwitcherPageView.h"

#include "switcher/HTAppSwitcherPageContentView.h"

std::shared_ptr<HTDeckSwitcherPageView> HTDeckSwitcherPageView::withFrame(const FNRect& frame)
{
    auto page = HTAppSwitcherPageView::make<HTDeckSwitcherPageView>(frame);
    page->setShadowStyle(HTAppSwitcherPageShadowStyleSoftOutline);
    page->setShadowAlpha(1.0);
    return page;
}

void HTDeckSwitcherPageView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    // Content of another kind, or none, fails the cast and is skipped; the page is still laid out
    // again.
    if (auto content = std::dynamic_pointer_cast<HTMainAppSwitcherPageContentView>(view()))
        content->setOrientation(orientation);
    setNeedsLayout();
}
