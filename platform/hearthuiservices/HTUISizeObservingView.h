#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTUISizeObservingView;

// Told when the view's size changes, by frame or bounds.
class HTUISizeObservingViewDelegate {
public:
    virtual ~HTUISizeObservingViewDelegate() = default;
    virtual void sizeObservingViewDidChangeSize(HTUISizeObservingView& view, FNSize size) = 0;
};

// A plain view that tells its delegate each time its size changes.
class HTUISizeObservingView : public PWView {
public:
    using PWView::PWView;

    std::shared_ptr<HTUISizeObservingViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTUISizeObservingViewDelegate>& delegate) { delegate_ = delegate; }

    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    void tellIfResized(FNSize before);

    std::weak_ptr<HTUISizeObservingViewDelegate> delegate_;
};
