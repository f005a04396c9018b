#include "hearthuiservices/HTUISizeObservingView.h"

void HTUISizeObservingView::setFrame(const FNRect& frame)
{
    const FNSize before = bounds().size;
    PWView::setFrame(frame);
    tellIfResized(before);
}

void HTUISizeObservingView::setBounds(const FNRect& bounds)
{
    const FNSize before = this->bounds().size;
    PWView::setBounds(bounds);
    tellIfResized(before);
}

void HTUISizeObservingView::tellIfResized(FNSize before)
{
    const FNSize after = bounds().size;
    if (after == before)
        return;
    if (auto told = delegate())
        told->sizeObservingViewDidChangeSize(*this, after);
}
