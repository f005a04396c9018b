/*
 * Hosts one app view and forwards mode, alpha and size questions to it, with fallbacks while there
 * is none.
 */
#include "layout/HTAppContainerView.h"

#include "layout/HTAppView.h"

void HTAppContainerView::setAppView(const std::shared_ptr<HTAppView>& appView)
{
    setContentView(appView);
    if (appView == appView_)
        return;
    // Reached only for a different view; setting the same one again must not invalidate it.
    if (appView_)
        appView_->invalidate();
    appView_ = appView;
    setNeedsLayout();
}

int HTAppContainerView::displayMode() const
{
    return appView_ ? appView_->displayMode() : HTAppViewDisplayModePlaceholder;
}

void HTAppContainerView::setDisplayMode(int mode)
{
    if (appView_)
        appView_->setDisplayModeWithAnimationFactoryCompletion(mode, HTAppView::defaultDisplayModeAnimationFactory(), nullptr);
}

void HTAppContainerView::setLayoutElementViewAlpha(double alpha)
{
    if (appView_)
        appView_->setAlpha(alpha);
}

void HTAppContainerView::prepareForReuse()
{
    HTLayoutElementContainerView::prepareForReuse();
    // After reuse no app view is held, so a later setAppView has nothing old to invalidate.
    if (appView_) {
        appView_->invalidate();
        appView_ = nullptr;
    }
}

FNSize HTAppContainerView::sizeThatFits(FNSize size) const
{
    return appView_ ? appView_->frame().size : HTLayoutElementContainerView::sizeThatFits(size);
}
