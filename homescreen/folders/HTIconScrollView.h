#pragma once

#include "toolkit/PWScrollView.h"

#include <memory>

class HTIconScrollView;

// What a folder view hears from its paging scroll view beyond the toolkit's callbacks.
class HTIconScrollViewDelegate : public PWScrollViewDelegate {
public:
    virtual void iconScrollViewWillCancelTouchTracking(const std::shared_ptr<HTIconScrollView>& scrollView) = 0;
    virtual void iconScrollViewDidCancelTouchTracking(const std::shared_ptr<HTIconScrollView>& scrollView) = 0;
    // Before every change of the offset; the delegate may change the offset.
    virtual void iconScrollViewWillSetContentOffset(const std::shared_ptr<HTIconScrollView>& scrollView,
                                                    FNPoint* offset) = 0;
};

// The paging scroll view of a folder's pages: it tells its delegate before it cancels a finger's
// tracking and before every offset change, and never scrolls by itself to show an edited title.
class HTIconScrollView : public PWScrollView {
public:
    using PWScrollView::PWScrollView;

    std::shared_ptr<HTIconScrollViewDelegate> iconDelegate() const
    {
        return std::dynamic_pointer_cast<HTIconScrollViewDelegate>(delegate());
    }

    // PWScrollView
    void setContentOffset(FNPoint offset) override;
    void cancelTouchTracking() override;
    bool _scrollsToMakeFirstResponderVisible() const override { return false; }
};
