#pragma once

#include "toolkit/PWView.h"

#include <memory>

class _PWBackdropView;

// A view whose backdrop stays beneath everything: views added to it go into the backdrop's
// content view, so callers add content as to any view. Views are added through the container's
// own type.
class HTBackdropContainerView : public PWView {
public:
    HTBackdropContainerView(const FNRect& frame, std::shared_ptr<_PWBackdropView> backdropView);

    const std::shared_ptr<_PWBackdropView>& backdropView() const { return backdropView_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // Into the content view (at the index), without animation; a view already there stays put.
    void addSubview(const std::shared_ptr<PWView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<PWView>& view, std::size_t index);

    // PWView
    void layoutSubviews() override;

private:
    void _reallyInsertSubviewAtIndex(const std::shared_ptr<PWView>& view, std::size_t index)
    {
        PWView::insertSubviewAtIndex(view, index);
    }

    std::shared_ptr<_PWBackdropView> backdropView_;
    // The backdrop's own content view: a subview of the backdrop that fills it.
    std::shared_ptr<PWView> contentView_;
};
