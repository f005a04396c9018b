#include "homescreen/root/HTSearchViewController.h"

#include "foundation/FNProcessState.h"
#include "toolkit/PWView.h"

namespace {

bool& searchViewVisibleStorage()
{
    static bool visible = false;
    return visible;
}

const FNProcessStateReset kResetSearchViewVisible([] { searchViewVisibleStorage() = false; });

} // namespace

std::shared_ptr<HTSearchViewController> HTSearchViewController::sharedInstance()
{
    static FNProcessWide<HTSearchViewController> shared;
    return shared.get();
}

bool HTSearchViewController::isVisible() { return searchViewVisibleStorage(); }

void HTSearchViewController::setVisibleForTesting(bool visible) { searchViewVisibleStorage() = visible; }

void HTSearchViewController::dismissAnimatedCompletionBlock(bool, std::function<void()> completion)
{
    searchViewVisibleStorage() = false;
    if (completion)
        completion();
}

const std::shared_ptr<PWView>& HTSearchViewController::view()
{
    if (!view_)
        view_ = std::make_shared<PWView>(FNRect{});
    return view_;
}
