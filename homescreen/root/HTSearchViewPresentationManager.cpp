#include "homescreen/root/HTSearchViewPresentationManager.h"

#include "hearthfoundation/HTFLog.h"
#include "homescreen/root/HTSearchViewController.h"

namespace {

// Compared in double precision, so the float nearest 0.01 counts as below it.
constexpr double kSearchPresentationThreshold = 0.01;

const char* searchPresentationStateName(std::int32_t state)
{
    switch (state) {
    case HTSearchViewPresentationManager::Presenting:
        return "PRESENTING";
    case HTSearchViewPresentationManager::Presented:
        return "PRESENTED";
    case HTSearchViewPresentationManager::Dismissing:
        return "DISMISSING";
    case HTSearchViewPresentationManager::Dismissed:
        return "DISMISSED";
    default:
        return "UNKNOWN";
    }
}

} // namespace

void HTSearchViewPresentationManager::_setState(std::int32_t state)
{
    if (state == state_)
        return;
    HTFLog("Lumen state changing from %@ to %@", searchPresentationStateName(state_), searchPresentationStateName(state));
    state_ = state;
}

void HTSearchViewPresentationManager::present(float progress, bool fromBreadcrumb, bool animated)
{
    _setState(Presenting);
    searchViewController_->willBeginPresentingAnimatedFromSource(animated, fromBreadcrumb ? 1 : 0);
    searchViewController_->updatePresentationProgress(progress);
    if (progress >= 1) {
        _setState(Presented);
        searchViewController_->didFinishPresenting(true);
    }
}

void HTSearchViewPresentationManager::dismiss(float progress, bool animated)
{
    _setState(Dismissing);
    searchViewController_->willBeginDismissing(animated);
    searchViewController_->updatePresentationProgress(progress);
    if (double(progress) < kSearchPresentationThreshold) {
        _setState(Dismissed);
        searchViewController_->didFinishPresenting(false);
    }
}

void HTSearchViewPresentationManager::updateStateWithProgressFromBreadcrumbAnimated(float progress, bool fromBreadcrumb,
                                                                                    bool animated)
{
    const float previous = previousProgress_;
    const double p = progress;
    switch (state_) {
    case Presenting:
        if (progress >= 1) {
            _setState(Presented);
            searchViewController_->updatePresentationProgress(progress);
            searchViewController_->didFinishPresenting(true);
        } else if (progress < previous) {
            dismiss(progress, animated);
        } else {
            searchViewController_->updatePresentationProgress(progress);
        }
        break;
    case Presented:
        if (progress < 1)
            dismiss(progress, animated);
        break;
    case Dismissing:
        if (p <= kSearchPresentationThreshold) {
            _setState(Dismissed);
            searchViewController_->updatePresentationProgress(progress);
            searchViewController_->didFinishPresenting(false);
        } else if (progress > previous) {
            present(progress, fromBreadcrumb, animated);
        } else {
            searchViewController_->updatePresentationProgress(progress);
        }
        break;
    case Dismissed:
        if (p > kSearchPresentationThreshold)
            present(progress, fromBreadcrumb, animated);
        break;
    default:
        break;
    }
    previousProgress_ = progress;
}

void HTSearchViewPresentationManager::updateToStateAnimated(std::int32_t state, bool animated)
{
    if (state != Dismissing || state_ != Presented)
        return;
    _setState(Dismissing);
    searchViewController_->willBeginDismissing(animated);
}
