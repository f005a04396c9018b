/*
 * Draws a pie chart into a picture that the view's layer asks for through a contents maker.
 * Changing the slices, rotation, frame or bounds installs a new maker, and drawing then works out
 * the metrics and fills one wedge per slice. The radius and centre therefore date from the last
 * drawing.
 */
#include "core/HTPieChartView.h"

#include "compositing/GXContext.h"
#include "compositing/GXPath.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>

// Angle zero points right, so a quarter turn back makes the first slice start at the top.
HTPieChartView::HTPieChartView(const FNRect& frame) : PWView(frame), defaultRotation_(float(-M_PI / 2))
{
    setOpaque(false);
    setBackgroundColor(PWColor::clearColor());
}

void HTPieChartView::setSlices(std::vector<std::shared_ptr<HTPieChartSlice>> slices)
{
    slices_ = std::move(slices);
    valueTotal_ = 0;
    for (const auto& slice : slices_)
        valueTotal_ += slice->value();
    setNeedsDisplay();
}

void HTPieChartView::setDefaultRotation(float rotation)
{
    defaultRotation_ = rotation;
    setNeedsDisplay();
}

void HTPieChartView::updateMetrics()
{
    const FNSize size = bounds().size;
    radius_ = float(std::min(size.width / 2, size.height / 2));
    // Both coordinates are the radius, so in bounds that are not square the circle sits against
    // the top-left corner.
    center_ = {radius_, radius_};
}

void HTPieChartView::drawRect(GXContext& context, const FNRect&)
{
    updateMetrics();
    // Also guards the divisions by the total below.
    if (valueTotal_ == 0)
        return;
    const double r = radius_;
    context.save();
    // About the centre: move it to the origin, turn, move it back.
    context.concatTransform(FNAffineTransform::translation(-r, -r)
                                .concatenating(FNAffineTransform::rotation(defaultRotation_))
                                .concatenating(FNAffineTransform::translation(r, r)));
    double running = 0;
    for (const auto& slice : slices_) {
        // Slices of 1 and 3 total 4: the first runs from 0 to a quarter turn, the second from
        // there to the full turn.
        const double start = running / valueTotal_ * 2 * M_PI;
        const double end = (running + slice->value()) / valueTotal_ * 2 * M_PI;
        running += slice->value();
        GXPath path;
        path.moveTo(center_);
        path.lineTo({r + r * std::cos(start), r + r * std::sin(start)});
        path.addArc(center_, r, start, end, true);
        path.close();
        // The running sum has already moved on, so a slice without a colour leaves its share of
        // the circle empty.
        if (auto color = PWColorToGXColor(slice->fillColor()))
            path.fillInContext(context, *color);
    }
    context.restore();
}

void HTPieChartView::setNeedsDisplay()
{
    // The layer keeps the maker, so a strong pointer here would let the view's own layer keep the
    // view alive.
    std::weak_ptr<HTPieChartView> weakSelf = std::static_pointer_cast<HTPieChartView>(shared_from_this());
    layer()->setContentsMaker([weakSelf]() -> std::shared_ptr<GXImage> {
        auto self = weakSelf.lock();
        if (!self || self->bounds().isEmpty())
            return nullptr;
        // Cleared before drawing: a fresh transparent picture each time.
        GXContext context(self->bounds().size, PWScreen::mainScreen()->scale());
        self->drawRect(context, self->bounds());
        return context.takeImage();
    });
}

void HTPieChartView::setFrame(const FNRect& frame)
{
    PWView::setFrame(frame);
    // setNeedsDisplay needs a shared pointer that owns the view, and there is none during
    // construction.
    if (!weak_from_this().expired())
        setNeedsDisplay();
}

void HTPieChartView::setBounds(const FNRect& bounds)
{
    PWView::setBounds(bounds);
    if (!weak_from_this().expired())
        setNeedsDisplay();
}
