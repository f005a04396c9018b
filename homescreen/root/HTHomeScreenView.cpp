#include "homescreen/root/HTHomeScreenView.h"

#include "toolkit/PWWindow.h"

void HTHomeScreenView::setFrame(const FNRect& frame)
{
    auto window = this->window();
    PWView::setFrame(window ? window->bounds() : frame);
}

void HTHomeScreenView::didMoveToWindow()
{
    auto window = this->window();
    if (window && window->bounds() != frame())
        setFrame(window->bounds());
}
