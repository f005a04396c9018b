#pragma once

#include "homescreen/HTFolderView.h"

// The root folder's view: its pages with the page control, and the dock with its background at
// the bottom edge, which zooms push off screen or stretch.
class HTRootFolderView : public HTFolderView {
public:
    HTRootFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                     const FNRect& frame, std::shared_ptr<HTIconListView> dockListView);

    const std::shared_ptr<HTIconListView>& dockListView() const { return dockListView_; }
    const std::shared_ptr<PWView>& dockBackgroundView() const { return dockBackgroundView_; }
    double dockOffscreenFraction() const { return dockOffscreenFraction_; }
    double dockVerticalStretch() const { return dockVerticalStretch_; }

    void fadeContentForMagnificationFraction(double fraction) override;
    // The root folder is never minimized: asking is a programming error.
    void fadeContentForMinificationFraction(double fraction) override;
    void setDockOffscreenFraction(double fraction) override;
    void setDockVerticalStretch(double stretch) override;

protected:
    void _layoutSubviews() override;

private:
    void _layoutDock();

    const std::shared_ptr<HTIconListView> dockListView_;
    std::shared_ptr<PWView> dockBackgroundView_;
    double dockOffscreenFraction_ = 0;
    double dockVerticalStretch_ = 0;
};
