#pragma once

#include "homescreen/HTFolderView.h"

// The view of an open folder floating over the home screen: its pages in a panel in the middle of
// the screen, with the folder's title above and its page control below.
class HTFloatyFolderView : public HTFolderView {
public:
    explicit HTFloatyFolderView(const FNRect& frame);

    // The side of the panel of pages.
    static constexpr double kPanelSide = 270;

    const std::shared_ptr<PWView>& titleView() const { return titleView_; }
    const std::shared_ptr<PWView>& pageControl() const { return pageControl_; }
    // The centre of the icon's image on the current page, in the scaling view's space.
    FNPoint visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon) const;

    void fadeContentForMinificationFraction(double fraction) override;

private:
    std::shared_ptr<PWView> titleView_;
    std::shared_ptr<PWView> pageControl_;
};
