/*
 * Keeps element wrappers both in a list and as subviews, and passes display mode changes and
 * invalidation on to each.
 */
#include "layout/HTSceneLayoutAnimationWrapperView.h"

#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"

std::shared_ptr<HTSceneLayoutElementAnimationWrapperView>
HTSceneLayoutAnimationWrapperView::elementWrapperViewForLayoutRole(HTLayoutRole role) const
{
    // Searched in the order of adding, so of two wrappers with the same role the earlier is
    // returned.
    for (const auto& view : elementWrapperViews_)
        if (view->layoutRole() == role)
            return view;
    return nullptr;
}

void HTSceneLayoutAnimationWrapperView::addElementWrapperView(const std::shared_ptr<HTSceneLayoutElementAnimationWrapperView>& view)
{
    if (!view)
        return;
    elementWrapperViews_.push_back(view);
    addSubview(view);
}

void HTSceneLayoutAnimationWrapperView::invalidate()
{
    for (const auto& view : elementWrapperViews_)
        view->invalidate();
}

void HTSceneLayoutAnimationWrapperView::setAppViewsDisplayModeWithOptions(int mode, std::uint32_t options)
{
    // Wrappers without an app view are skipped. The null factory and completion mean no animation
    // and no word when done.
    for (const auto& view : elementWrapperViews_)
        if (const auto& appView = view->appView())
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, options, nullptr, nullptr);
}

void HTSceneLayoutAnimationWrapperView::invalidateWrapperView(const std::shared_ptr<PWView>& view)
{
    // A null view fails both casts, so nothing happens.
    if (auto layout = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(view))
        layout->invalidate();
    else if (auto element = std::dynamic_pointer_cast<HTSceneLayoutElementAnimationWrapperView>(view))
        element->invalidate();
}
