#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class _HTOrientationTransformedContentView;

// Shows content laid out for one interface orientation inside a container of another: the
// content views sit in an inner view that is turned by the difference of the two orientations
// and sized for the content's orientation.
class HTOrientationTransformWrapperView : public PWView {
public:
    explicit HTOrientationTransformWrapperView(const FNRect& frame = {});

    int contentOrientation() const { return contentOrientation_; }
    void setContentOrientation(int orientation);
    int containerOrientation() const { return containerOrientation_; }
    void setContainerOrientation(int orientation);

    void addContentView(const std::shared_ptr<PWView>& view);
    const std::vector<std::shared_ptr<PWView>>& contentViews() const;
    // Made on first use: a view cannot take subviews before it is shared.
    const std::shared_ptr<_HTOrientationTransformedContentView>& _transformedView();

    // Identity for equal orientations, else the integral turn by content angle minus container angle.
    static FNAffineTransform _transformForContainerOrientationContentOrientation(int containerOrientation,
                                                                                int contentOrientation);

    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;
    void setCenter(FNPoint center) override;
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    std::string description() const override;

private:
    void _updateGeometry();

    int contentOrientation_ = 1;
    int containerOrientation_ = 1;
    std::shared_ptr<_HTOrientationTransformedContentView> transformedView_;
};
