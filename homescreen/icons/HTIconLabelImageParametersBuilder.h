#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTIcon;
class HTIconView;
class HTIconViewDelegate;
class HTMutableIconLabelImageParameters;
class _PWLegibilitySettings;

// The label metrics of an icon view class, as the builder asks them of the class.
struct HTIconViewClassLabelMetrics {
    std::function<FNSize()> maxLabelSize;
    std::function<double()> labelAccessoryViewRightMargin;

    template <typename T> static HTIconViewClassLabelMetrics of()
    {
        return {&T::maxLabelSize, &T::labelAccessoryViewRightMargin};
    }
};

// Derives label image parameters from an icon, its location, the legibility settings and, when
// there is one, the icon view that shows the label. Made for one build and dropped.
class HTIconLabelImageParametersBuilder : public FNObject {
public:
    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    int iconLocation() const { return iconLocation_; }
    // A different icon takes its display name at the stored location as the text.
    void setIcon(const std::shared_ptr<HTIcon>& icon);
    void setIconForLocation(const std::shared_ptr<HTIcon>& icon, int location);

    const std::shared_ptr<HTIconView>& iconView() const { return iconView_; }
    // A different view also sets the view class metrics and the view's delegate.
    void setIconView(const std::shared_ptr<HTIconView>& view);
    void setIconViewClass(std::optional<HTIconViewClassLabelMetrics> metrics) { iconViewClass_ = std::move(metrics); }
    void setIconViewDelegate(const std::shared_ptr<HTIconViewDelegate>& delegate) { iconViewDelegate_ = delegate; }
    void setSettings(const std::shared_ptr<_PWLegibilitySettings>& settings) { settings_ = settings; }
    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    void setAccessibilityIncreaseContrastEnabled(bool flag) { accessibilityIncreaseContrastEnabled_ = flag; }
    void setWantsFocusHighlight(bool flag) { wantsFocusHighlight_ = flag; }

    // New parameters, or nothing without an icon or with an empty text.
    std::shared_ptr<HTMutableIconLabelImageParameters> buildParameters() const;

private:
    std::shared_ptr<HTIcon> icon_;
    int iconLocation_ = 0;
    std::shared_ptr<HTIconView> iconView_;
    std::optional<HTIconViewClassLabelMetrics> iconViewClass_;
    std::shared_ptr<_PWLegibilitySettings> settings_;
    std::string text_;
    bool accessibilityIncreaseContrastEnabled_ = false;
    bool wantsFocusHighlight_ = false;
    std::weak_ptr<HTIconViewDelegate> iconViewDelegate_;
};
