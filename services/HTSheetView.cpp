#include "services/HTSheetView.h"

#include "services/HTProxyRemoteView.h"
#include "services/HTRemoteViewsController.h"
#include "toolkit/PWScreen.h"

std::shared_ptr<HTSheetView> HTSheetView::withIdentifier(const std::string& identifier, std::shared_ptr<HTApplication> application,
                                                         bool animated)
{
    auto sheet = std::make_shared<HTSheetView>(std::move(application), animated);
    sheet->remoteProxyView_ = HTRemoteViewsController::sharedInstance()->proxyRemoteViewForIdentifier(identifier);
    sheet->remoteProxyView_->setFrame(PWScreen::mainScreen()->bounds());
    sheet->addSubview(sheet->remoteProxyView_);
    return sheet;
}

HTSheetView::HTSheetView(std::shared_ptr<HTApplication> application, bool animated)
    : PWView(PWScreen::mainScreen()->bounds()), app_(std::move(application)), wasPresentedAnimated_(animated)
{
}

const std::string& HTSheetView::remoteViewIdentifier() const
{
    return remoteProxyView_->remoteViewIdentifier();
}

void HTSheetView::noteSheetDidEnd()
{
    HTRemoteViewsController::sharedInstance()->unregisterProxyRemoteView(remoteProxyView_);
}
