/*
 * Wraps one element's app view in a clipping view, keeps it at the wrapper's size and invalidates
 * it at most once through this wrapper.
 */
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"

#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"

HTSceneLayoutElementAnimationWrapperView::HTSceneLayoutElementAnimationWrapperView(const FNRect& frame,
                                                                                   std::shared_ptr<HTLayoutElement> element,
                                                                                   std::shared_ptr<HTAppView> appView)
    : PWView(frame), element_(std::move(element)), appView_(std::move(appView))
{
    setClipsToBounds(true);
}

std::shared_ptr<HTSceneLayoutElementAnimationWrapperView> HTSceneLayoutElementAnimationWrapperView::make(
    const FNRect& frame, std::shared_ptr<HTLayoutElement> element, std::shared_ptr<HTAppView> appView)
{
    auto view = std::make_shared<HTSceneLayoutElementAnimationWrapperView>(frame, std::move(element), std::move(appView));
    // Read back from the view because the parameter was moved from and is now empty.
    if (const auto& content = view->appView()) {
        content->setFrame(view->bounds());
        view->addSubview(content);
    }
    return view;
}

HTLayoutRole HTSceneLayoutElementAnimationWrapperView::layoutRole() const
{
    // Without an element the role is undefined, so a lookup by a real role passes this wrapper
    // over.
    return element_ ? element_->role() : HTLayoutRoleUndefined;
}

void HTSceneLayoutElementAnimationWrapperView::invalidate()
{
    if (invalidated_)
        return;
    // Set before the app view is told, so a call that comes back here meanwhile returns at the
    // check above.
    invalidated_ = true;
    if (appView_)
        appView_->invalidate();
}

void HTSceneLayoutElementAnimationWrapperView::layoutSubviews()
{
    PWView::layoutSubviews();
    if (appView_)
        appView_->setFrame(bounds());
}
