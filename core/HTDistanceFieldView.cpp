#include "core/HTDistanceFieldView.h"

#include "compositing/LYLayer.h"

HTDistanceFieldView::HTDistanceFieldView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    // A distance-field layer from the start: until told otherwise it fills the shape.
    layer()->setRenderMode(kLYDistanceFieldRenderModeFill);
}

const std::string& HTDistanceFieldView::renderMode() const
{
    return layer()->renderMode();
}

void HTDistanceFieldView::setRenderMode(const std::string& mode)
{
    // An empty mode would turn the layer back into a plain one.
    layer()->setRenderMode(mode.empty() ? std::string(kLYDistanceFieldRenderModeFill) : mode);
}

bool HTDistanceFieldView::invertsShape() const
{
    return layer()->invertsShape();
}

void HTDistanceFieldView::setInvertsShape(bool inverts)
{
    layer()->setInvertsShape(inverts);
}

const GXColor& HTDistanceFieldView::foregroundColor() const
{
    return layer()->foregroundColor();
}

void HTDistanceFieldView::setForegroundColor(const GXColor& color)
{
    layer()->setForegroundColor(color);
}

double HTDistanceFieldView::offset() const
{
    return layer()->offset();
}

void HTDistanceFieldView::setOffset(double offset)
{
    layer()->setOffset(offset);
}

double HTDistanceFieldView::sharpness() const
{
    return layer()->sharpness();
}

void HTDistanceFieldView::setSharpness(double sharpness)
{
    layer()->setSharpness(sharpness);
}

double HTDistanceFieldView::lineWidth() const
{
    return layer()->lineWidth();
}

void HTDistanceFieldView::setLineWidth(double width)
{
    layer()->setLineWidth(width);
}
