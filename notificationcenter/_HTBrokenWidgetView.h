#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWLabel;

// Shown in place of a widget that keeps crashing: a centred line saying so, vibrant over a
// full-quality backdrop unless the user asked for more contrast, and redone when they change it.
class _HTBrokenWidgetView : public PWView {
public:
    explicit _HTBrokenWidgetView(const FNRect& frame = {});
    ~_HTBrokenWidgetView() override;
    // Adds the label and starts following the contrast setting once the view is owned.
    static std::shared_ptr<_HTBrokenWidgetView> make(const FNRect& frame = {});

    const std::shared_ptr<PWLabel>& label() const { return label_; }
    static void _configureLabelForCurrentGraphicsQuality(const std::shared_ptr<PWLabel>& label);
    void _backgroundContrastDidChange();

    // PWView
    void layoutSubviews() override;

private:
    const std::shared_ptr<PWLabel> label_;
};
