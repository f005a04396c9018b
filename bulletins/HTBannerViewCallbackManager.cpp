/*
 * Each note method first calls the one for the stage before it, then sets its own flag before
 * calling the source, so a source that calls back in finds that stage already taken.
 */
#include "bulletins/HTBannerViewCallbackManager.h"

#include "hearthui/HTUIBannerTargetManager.h"

// view_ is declared before source_, so the test reads the member already set; without a view the
// stages are recorded but sent to nobody.
HTBannerViewCallbackManager::HTBannerViewCallbackManager(std::shared_ptr<PWView> view, std::shared_ptr<HTUIBannerSource> source)
    : view_(std::move(view)), source_(view_ ? std::move(source) : nullptr)
{
}

HTBannerViewCallbackManager::~HTBannerViewCallbackManager()
{
    // Reason 0 counts only if no dismissal was begun; otherwise the earlier reason is kept.
    if (hasSentAnyCallback())
        noteDidDismissWithReason(0);
}

void HTBannerViewCallbackManager::noteWillAppear()
{
    if (sentWillAppear_)
        return;
    sentWillAppear_ = true;
    if (source_)
        source_->bannerViewWillAppear(view_);
}

void HTBannerViewCallbackManager::noteDidAppear()
{
    if (sentDidAppear_)
        return;
    noteWillAppear();
    sentDidAppear_ = true;
    if (source_)
        source_->bannerViewDidAppear(view_);
}

void HTBannerViewCallbackManager::noteWillDismissWithReason(int reason)
{
    if (sentWillDismiss_)
        return;
    // A banner that goes before it was in place still tells that it came.
    noteDidAppear();
    sentWillDismiss_ = true;
    dismissReason_ = reason;
    if (source_)
        source_->bannerViewWillDismissForReason(view_, reason);
}

void HTBannerViewCallbackManager::noteDidDismissWithReason(int reason)
{
    if (sentDidDismiss_)
        return;
    noteWillDismissWithReason(reason);
    sentDidDismiss_ = true;
    // The stored reason is sent: will dismiss with 2, then did dismiss with 5, reports 2 both
    // times.
    if (source_)
        source_->bannerViewDidDismissForReason(view_, dismissReason_);
}

void HTBannerViewCallbackManager::matchPreviousCallbacks(const HTBannerViewCallbackManager& other)
{
    // Tested from the last stage back, since the furthest one brings the earlier ones with it.
    if (other.sentDidDismiss_)
        noteDidDismissWithReason(other.dismissReason_);
    else if (other.sentWillDismiss_)
        noteWillDismissWithReason(other.dismissReason_);
    else if (other.sentDidAppear_)
        noteDidAppear();
    else if (other.sentWillAppear_)
        noteWillAppear();
}
