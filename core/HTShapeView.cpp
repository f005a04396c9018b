/*
 * Passes outline, fill colour and fill rule straight to the view's layer and reads them back from
 * it, so the view keeps no copy of its own.
 */
#include "core/HTShapeView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWBezierPath.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

HTShapeView::HTShapeView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    layer()->setContentsScale(PWScreen::mainScreen()->scale());
}

void HTShapeView::setPath(const std::shared_ptr<PWBezierPath>& path)
{
    // The layer gets its own constant copy of the outline; a null path clears it, and path() then
    // answers an empty one.
    layer()->setPath(path ? std::make_shared<const GXPath>(path->gxPath()) : nullptr);
}

void HTShapeView::setFillColor(const std::shared_ptr<PWColor>& color)
{
    layer()->setFillColor(PWColorToGXColor(color));
}

void HTShapeView::setFillRule(int rule)
{
    layer()->setFillRule(rule == 1 ? kLYFillRuleEvenOdd : kLYFillRuleNonZero);
}

GXPath HTShapeView::path() const
{
    return layer()->path() ? *layer()->path() : GXPath();
}

bool HTShapeView::usesEvenOddFillRule() const
{
    return layer()->fillRule() == kLYFillRuleEvenOdd;
}
