/*
 * Redirects added views into a content view that sits inside the backdrop. The constructor nests
 * the content view in the backdrop, but the backdrop itself joins this container only at layout.
 * Each layout also resizes both to fill the bounds.
 */
#include "core/HTBackdropContainerView.h"

#include "toolkit/_PWBackdropView.h"

HTBackdropContainerView::HTBackdropContainerView(const FNRect& frame, std::shared_ptr<_PWBackdropView> backdropView)
    : PWView(frame), backdropView_(std::move(backdropView)), contentView_(std::make_shared<PWView>())
{
    setOpaque(false);
    contentView_->setOpaque(false);
    backdropView_->addSubview(contentView_);
}

void HTBackdropContainerView::addSubview(const std::shared_ptr<PWView>& view)
{
    auto content = contentView();
    // Returning early keeps a view that is already inside at its present index, even when another
    // index is asked for.
    if (!view || view->superview() == content)
        return;
    PWView::performWithoutAnimation([&] { content->addSubview(view); });
}

void HTBackdropContainerView::insertSubviewAtIndex(const std::shared_ptr<PWView>& view, std::size_t index)
{
    auto content = contentView();
    if (!view || view->superview() == content)
        return;
    PWView::performWithoutAnimation([&] { content->insertSubviewAtIndex(view, index); });
}

void HTBackdropContainerView::layoutSubviews()
{
    const FNRect box = bounds();
    backdropView_->setFrame(box);
    contentView_->setFrame(FNRect::make(0, 0, box.size.width, box.size.height));
    // Uses the base class's insertion, because this class's own version would put the backdrop
    // into its own content view.
    if (backdropView_->superview().get() != this)
        _reallyInsertSubviewAtIndex(backdropView_, 0);
    PWView::layoutSubviews();
}
