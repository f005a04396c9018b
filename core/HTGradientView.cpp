#include "core/HTGradientView.h"

#include "compositing/GXContext.h"
#include "compositing/GXPath.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWScreen.h"

HTGradientView::HTGradientView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
}

void HTGradientView::setColors(std::vector<GXColor> colors)
{
    colors_ = std::move(colors);
    setNeedsDisplay();
}

void HTGradientView::setLocations(std::vector<double> locations)
{
    locations_ = std::move(locations);
    setNeedsDisplay();
}

void HTGradientView::setStartPoint(FNPoint point)
{
    startPoint_ = point;
    setNeedsDisplay();
}

void HTGradientView::setEndPoint(FNPoint point)
{
    endPoint_ = point;
    setNeedsDisplay();
}

void HTGradientView::setNeedsDisplay()
{
    if (weak_from_this().expired())
        return;
    std::weak_ptr<HTGradientView> weakSelf = std::static_pointer_cast<HTGradientView>(shared_from_this());
    layer()->setContentsMaker([weakSelf]() -> std::shared_ptr<GXImage> {
        auto self = weakSelf.lock();
        if (!self || self->colors_.empty() || self->bounds().isEmpty())
            return nullptr;
        const FNSize size = self->bounds().size;
        std::vector<double> locations = self->locations_;
        if (locations.size() != self->colors_.size()) {
            locations.clear();
            const std::size_t count = self->colors_.size();
            for (std::size_t i = 0; i < count; ++i)
                locations.push_back(count > 1 ? double(i) / double(count - 1) : 0);
        }
        GXContext context(size, PWScreen::mainScreen()->scale());
        GXPath::fillLinearGradient(context, FNRect::make(0, 0, size.width, size.height),
                                   {self->startPoint_.x * size.width, self->startPoint_.y * size.height},
                                   {self->endPoint_.x * size.width, self->endPoint_.y * size.height}, self->colors_,
                                   locations);
        return context.takeImage();
    });
}

void HTGradientView::setFrame(const FNRect& frame)
{
    PWView::setFrame(frame);
    setNeedsDisplay();
}

void HTGradientView::setBounds(const FNRect& bounds)
{
    PWView::setBounds(bounds);
    setNeedsDisplay();
}
