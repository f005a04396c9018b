#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class GXContext;
class PWColor;

// One share of a pie chart: its value and colour.
class HTPieChartSlice : public FNObject {
public:
    HTPieChartSlice(float value, std::shared_ptr<PWColor> fillColor) : value_(value), fillColor_(std::move(fillColor)) {}
    static std::shared_ptr<HTPieChartSlice> sliceWithValueFillColor(float value, std::shared_ptr<PWColor> fillColor)
    {
        return std::make_shared<HTPieChartSlice>(value, std::move(fillColor));
    }
    float value() const { return value_; }
    const std::shared_ptr<PWColor>& fillColor() const { return fillColor_; }

private:
    const float value_;
    const std::shared_ptr<PWColor> fillColor_;
};

// A circle divided into its slices' shares, clockwise from the top by default.
class HTPieChartView : public PWView {
public:
    explicit HTPieChartView(const FNRect& frame);

    const std::vector<std::shared_ptr<HTPieChartSlice>>& slices() const { return slices_; }
    void setSlices(std::vector<std::shared_ptr<HTPieChartSlice>> slices);
    float valueTotal() const { return valueTotal_; }
    float radius() const { return radius_; }
    FNPoint center() const { return center_; }
    float defaultRotation() const { return defaultRotation_; }
    void setDefaultRotation(float rotation);

    // Draws the chart into a context of the bounds' size; slices summing to nothing draw nothing.
    void drawRect(GXContext& context, const FNRect& rect);

    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    void updateMetrics();
    void setNeedsDisplay();

    std::vector<std::shared_ptr<HTPieChartSlice>> slices_;
    float valueTotal_ = 0;
    float radius_ = 0;
    FNPoint center_;
    float defaultRotation_;
};
