#pragma once

#include "homescreen/HTFolderView.h"

class HTIcon;

// The view of an open folder floating over the home screen: its pages in a panel in the middle of
// the screen, with the folder's title above and its page control below.
class HTFloatyFolderView : public HTFolderView {
public:
    HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                       const FNRect& frame);

    // The side of the panel of pages.
    static constexpr double kPanelSide = 270;

    const std::shared_ptr<PWView>& titleView() const { return titleView_; }
    // The centre of the icon's image on the current page, in the scaling view's space.
    FNPoint visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon);

    void fadeContentForMinificationFraction(double fraction) override;

protected:
    FNRect _frameForScalingView() const override;
    void _layoutSubviews() override;

private:
    std::shared_ptr<PWView> titleView_;
};
