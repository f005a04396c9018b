#include "core/HTShapeView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWBezierPath.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

HTShapeView::HTShapeView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
}

void HTShapeView::setPath(const std::shared_ptr<PWBezierPath>& path)
{
    path_ = path ? path->gxPath() : GXPath();
    setNeedsDisplay();
}

void HTShapeView::setFillColor(const std::shared_ptr<PWColor>& color)
{
    fillColor_ = PWColorToGXColor(color);
    setNeedsDisplay();
}

void HTShapeView::setFillRule(int rule)
{
    evenOdd_ = rule == 1;
    setNeedsDisplay();
}

void HTShapeView::setNeedsDisplay()
{
    if (weak_from_this().expired())
        return;
    std::weak_ptr<HTShapeView> weakSelf = std::static_pointer_cast<HTShapeView>(shared_from_this());
    layer()->setContentsMaker([weakSelf]() -> std::shared_ptr<GXImage> {
        auto self = weakSelf.lock();
        if (!self || !self->fillColor_ || self->path_.isEmpty() || self->bounds().isEmpty())
            return nullptr;
        const FNRect box = self->bounds();
        GXContext context(box.size, PWScreen::mainScreen()->scale());
        GXPath path = self->path_;
        path.translate(-box.origin.x, -box.origin.y);
        path.fillInContext(context, *self->fillColor_, self->evenOdd_);
        return context.image();
    });
}

void HTShapeView::setFrame(const FNRect& frame)
{
    PWView::setFrame(frame);
    setNeedsDisplay();
}

void HTShapeView::setBounds(const FNRect& bounds)
{
    PWView::setBounds(bounds);
    setNeedsDisplay();
}
