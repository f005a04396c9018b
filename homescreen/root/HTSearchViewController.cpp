#include "homescreen/root/HTSearchViewController.h"

#include "core/HTNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNValue.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWView.h"

std::shared_ptr<HTSearchViewController> HTSearchViewController::sharedInstance()
{
    static FNProcessWide<HTSearchViewController> shared;
    return shared.get();
}

bool HTSearchViewController::isVisible() { return sharedInstance()->visible_; }

void HTSearchViewController::dismissAnimatedCompletionBlock(bool, std::function<void()> completion)
{
    const bool wasShowing = visible_;
    visible_ = false;
    fadingOut_ = false;
    presentationProgress_ = 0;
    if (wasShowing)
        didFinishPresenting(false);
    if (completion)
        completion();
}

void HTSearchViewController::willBeginPresentingAnimatedFromSource(bool, long)
{
    visible_ = true;
    fadingOut_ = false;
}

void HTSearchViewController::updatePresentationProgress(float progress)
{
    presentationProgress_ = progress;
    if (presentsFromEdge_ != 1)
        return;
    if (progress >= 1)
        HTPostLumenWillAppear();
    else if (progress < 0.5f)
        HTPostLumenWillDismiss();
}

void HTSearchViewController::didFinishPresenting(bool presented)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTSearchControllerVisibilityDidChange, nullptr, FNValue::dictionary({{HTSearchControllerVisibleKey, presented}}));
    fadingOut_ = false;
    visible_ = presented;
}

void HTSearchViewController::willBeginDismissing(bool) { fadingOut_ = visible_; }

void HTSearchViewController::setNeedsStatusBarLayoutLayer(bool needs)
{
    if (needs == needsStatusBarLayoutLayer_)
        return;
    needsStatusBarLayoutLayer_ = needs;
    constexpr int kSearchStatusBarLayoutLayer = 1;
    if (needs)
        HTAppStatusBarManager::sharedInstance()->addActiveLayoutLayer(kSearchStatusBarLayoutLayer);
    else
        HTAppStatusBarManager::sharedInstance()->removeActiveLayoutLayer(kSearchStatusBarLayoutLayer);
}

const std::shared_ptr<PWView>& HTSearchViewController::view()
{
    if (!view_)
        view_ = std::make_shared<PWView>(FNRect{});
    return view_;
}
