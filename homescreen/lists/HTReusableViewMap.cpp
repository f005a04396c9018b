#include "homescreen/lists/HTReusableViewMap.h"

#include "core/HTRecycledViewsContainer.h"
#include "core/HTWindow.h"
#include "homescreen/lists/HTReusableView.h"
#include "toolkit/PWView.h"

#include <algorithm>

HTReusableViewMap::HTReusableViewMap(const std::shared_ptr<HTReusableViewMapDelegate>& delegate) : delegate_(delegate) {}

HTReusableViewMap::~HTReusableViewMap()
{
    for (auto& [viewClass, views] : recycledViewsByClass_)
        for (const auto& view : views)
            view->removeFromSuperview();
}

std::shared_ptr<PWView> HTReusableViewMap::viewOfClass(const HTViewClass& viewClass)
{
    auto found = recycledViewsByClass_.find(viewClass.type);
    if (found != recycledViewsByClass_.end() && !found->second.empty()) {
        std::shared_ptr<PWView> view = std::move(found->second.back());
        found->second.pop_back();
        return view;
    }
    return newViewOfClass(viewClass);
}

std::shared_ptr<PWView> HTReusableViewMap::newViewOfClass(const HTViewClass& viewClass)
{
    return viewClass.make ? viewClass.make() : nullptr;
}

void HTReusableViewMap::recycleView(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    const std::shared_ptr<HTReusableViewMapDelegate> delegate = delegate_.lock();
    bool kept = false;
    if (!invalidated_) {
        const std::type_index viewClass = FNTypeOf(*view);
        auto& views = recycledViewsByClass_[viewClass];
        const unsigned limit = delegate ? delegate->viewMapMaxRecycledViewsOfClass(*this, viewClass) : 0;
        const bool alreadyKept = std::find(views.begin(), views.end(), view) != views.end();
        if (alreadyKept || views.size() < limit) {
            if (auto reusable = std::dynamic_pointer_cast<HTReusableView>(view))
                reusable->prepareForReuse();
            if (!alreadyKept)
                views.push_back(view);
            kept = true;
        }
    }
    const std::shared_ptr<HTWindow> window = delegate ? delegate->windowForRecycledViewsInViewMap(*this) : nullptr;
    if (kept && window && view->window() == window)
        window->recycledViewsContainer()->addSubview(view);
    else
        view->removeFromSuperview();
}

void HTReusableViewMap::purgeViewsForClass(std::type_index viewClass)
{
    auto found = recycledViewsByClass_.find(viewClass);
    if (found == recycledViewsByClass_.end())
        return;
    for (const auto& view : found->second)
        view->removeFromSuperview();
    recycledViewsByClass_.erase(found);
}

void HTReusableViewMap::purgeAllViews()
{
    while (!recycledViewsByClass_.empty())
        purgeViewsForClass(recycledViewsByClass_.begin()->first);
}

void HTReusableViewMap::invalidate()
{
    delegate_.reset();
    invalidated_ = true;
}

std::size_t HTReusableViewMap::recycledViewCountOfClass(std::type_index viewClass) const
{
    auto found = recycledViewsByClass_.find(viewClass);
    return found == recycledViewsByClass_.end() ? 0 : found->second.size();
}
