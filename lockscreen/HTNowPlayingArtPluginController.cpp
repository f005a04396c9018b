/*
 * Supplies a lock-screen plug-in that shows the title of the playing item in one label. It is
 * registered under the now-playing bundle name and built when that plug-in's root controller is
 * asked for. The title is fetched on each appearance and each now-playing change, and the answer
 * arrives later on the main queue. Callbacks hold the plug-in weakly, so a late answer or fade
 * does not keep it alive.
 */
#include "lockscreen/HTNowPlayingArtPluginController.h"

#include "core/HTPluginManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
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
    // Observed for as long as the plug-in lives; a purged view is made again with its label.
    if (!observingNowPlaying_) {
        // Set on the first load, so that loading the view again does not add a second observer and
        // fetch each title twice.
        observingNowPlaying_ = true;
        std::weak_ptr<HTNowPlayingArtPluginController> weak =
            std::static_pointer_cast<HTNowPlayingArtPluginController>(shared_from_this());
        FNNotificationCenter::defaultCenter()->addObserverForName(weak, kMQMediaLinkNowPlayingInfoDidChangeNotification, nullptr, nullptr,
                                                                  [weak](const auto&) {
                                                                      if (auto plugin = weak.lock())
                                                                          plugin->_updateTitle();
                                                                  });
    }
}

void HTNowPlayingArtPluginController::viewWillAppear(bool animated)
{
    HTAwayViewPluginController::viewWillAppear(animated);
    // Fetches afresh, since a newly made label has no text until an answer arrives.
    _updateTitle();
}

// Only the sign of alpha matters: above zero fades in, otherwise the view fades to 0. The block
// returns how long the fade takes, so its caller can time other work by it.
HTAwayViewPluginController::TransitionBlock HTNowPlayingArtPluginController::_fadeBlock(double alpha) const
{
    std::weak_ptr<const FNObject> weak = weak_from_this();
    return [weak, alpha](std::function<void()> completion) {
        auto self = std::static_pointer_cast<const HTNowPlayingArtPluginController>(weak.lock());
        // The loaded check comes first so that a fade does not build a view merely to animate it.
        // With no view the completion runs at once and the duration is 0.
        auto view = self && self->isViewLoaded() ? std::const_pointer_cast<HTNowPlayingArtPluginController>(self)->view() : nullptr;
        if (!view) {
            if (completion)
                completion();
            return 0.0;
        }
        // Coming in it starts from nothing; the lock screen has set the alpha it is to reach.
        const double target = alpha > 0 ? view->alpha() : 0;
        // The target was read before this line clears it: a view set to 0.8 drops to 0 and then
        // animates back up to 0.8.
        if (alpha > 0)
            view->setAlpha(0);
        PWView::animateWithDurationAnimationsCompletion(
            kFadeDuration, [view, target] { view->setAlpha(target); },
            [completion = std::move(completion)](bool) {
                if (completion)
                    completion();
            });
        return kFadeDuration;
    };
}

void HTNowPlayingArtPluginController::_updateTitle()
{
    // The shell's media record keeps only the queue position: the title comes from the media
    // service itself, answered on the main queue.
    std::weak_ptr<HTNowPlayingArtPluginController> weak = std::static_pointer_cast<HTNowPlayingArtPluginController>(shared_from_this());
    MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(0, 0, false, FNQueue::main(), [weak](const FNValue& info) {
        auto plugin = weak.lock();
        // The answer may come after the plug-in has gone or its view was purged; it is then
        // dropped, and the next appearance asks again.
        if (!plugin || !plugin->isViewLoaded() || !plugin->titleLabel_)
            return;
        const FNValue& title = info.isDictionary() ? info[kMQMediaLinkNowPlayingInfoTitle] : FNValue();
        // A missing or non-string title clears the label, so the previous item's title does not
        // linger. The size is fitted afterwards because it depends on the new text.
        plugin->titleLabel_->setText(title.isString() ? std::optional<std::string>(title.stringValue()) : std::nullopt);
        plugin->titleLabel_->sizeToFit();
    });
}
