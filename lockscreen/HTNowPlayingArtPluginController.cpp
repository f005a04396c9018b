#include "lockscreen/HTNowPlayingArtPluginController.h"

#include "core/HTPluginManager.h"
#include "device/HTMediaController.h"
#include "lockscreen/HTLockScreenNowPlayingPluginController.h"
#include "medialink/MQMediaLink.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

void HTNowPlayingArtPluginController::registerCompiledInPlugin()
{
    auto principal = std::make_shared<HTPluginPrincipalClass>();
    principal->name = "HTNowPlayingArtPluginController";
    principal->rootViewController = [] { return std::make_shared<HTNowPlayingArtPluginController>(); };
    HTPluginCode::sharedInstance()->registerExecutable(HTLockScreenNowPlayingPluginBundleName, {principal});
}

void HTNowPlayingArtPluginController::loadView()
{
    auto view = std::make_shared<PWView>(FNRect{});
    titleLabel_ = std::make_shared<PWLabel>(FNRect{});
    view->addSubview(titleLabel_);
    setView(view);
}

void HTNowPlayingArtPluginController::viewWillAppear(bool animated)
{
    HTAwayViewPluginController::viewWillAppear(animated);
    const FNValue info = HTMediaController::sharedInstance()->_nowPlayingInfo();
    const FNValue& title = info[kMQMediaLinkNowPlayingInfoTitle];
    titleLabel_->setText(title.isString() ? std::optional<std::string>(title.stringValue()) : std::nullopt);
    titleLabel_->sizeToFit();
}
