#include "lockscreen/plugins/NowPlayingArtLockScreen/HTNowPlayingArtPluginController.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "core/HTPluginManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "medialink/MQMediaLink.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <utility>

extern "C" {

const unsigned HTPluginInterfaceVersion = kHTPluginInterfaceVersion;

void HTPluginCopyPrincipalClasses(HTPluginClassList* classes)
{
    classes->push_back(HTPluginRootViewControllerClass<HTNowPlayingArtPluginController>("HTNowPlayingArtPluginController"));
}

} // extern "C"

void HTNowPlayingArtPluginController::loadView()
{
    // The plug-in covers the whole lock page but only shows what plays: every touch goes through
    // to the lock screen beneath, so its slide, passcode, rows and controls work as without it.
    auto view = std::make_shared<HTInteractionPassThroughView>(FNRect{});
    titleLabel_ = std::make_shared<PWLabel>(FNRect{});
    titleLabel_->setUserInteractionEnabled(false);
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    view->addSubview(titleLabel_);
    artworkView_ = std::make_shared<PWImageView>(FNRect{});
    artworkView_->setUserInteractionEnabled(false);
    showsPlaceholder_ = true;
    view->addSubview(artworkView_);
    setView(view);
    // Observed for as long as the plug-in lives; a purged view is made again with its label.
    if (!observingNowPlaying_) {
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
    _updateTitle();
}

HTAwayViewPluginController::TransitionBlock HTNowPlayingArtPluginController::_fadeBlock(double alpha) const
{
    std::weak_ptr<const FNObject> weak = weak_from_this();
    return [weak, alpha](std::function<void()> completion) {
        auto self = std::static_pointer_cast<const HTNowPlayingArtPluginController>(weak.lock());
        auto view = self && self->isViewLoaded() ? std::const_pointer_cast<HTNowPlayingArtPluginController>(self)->view() : nullptr;
        if (!view) {
            if (completion)
                completion();
            return 0.0;
        }
        // Coming in it starts from nothing; the lock screen has set the alpha it is to reach.
        const double target = alpha > 0 ? view->alpha() : 0;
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
    const double scale = HTScreenScaleOrOne();
    const int pixelSide = static_cast<int>(kArtworkSide * scale);
    MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(pixelSide, pixelSide, true, FNQueue::main(), [weak](const FNValue& info) {
        auto plugin = weak.lock();
        if (!plugin || !plugin->isViewLoaded() || !plugin->titleLabel_)
            return;
        const FNValue& title = info.isDictionary() ? info[kMQMediaLinkNowPlayingInfoTitle] : FNValue();
        plugin->titleLabel_->setText(title.isString() ? std::optional<std::string>(title.stringValue()) : std::nullopt);
        plugin->titleLabel_->sizeToFit();
        plugin->_updateArtwork(info);
        plugin->view()->setNeedsLayout();
    });
}

void HTNowPlayingArtPluginController::_updateArtwork(const FNValue& info)
{
    if (!artworkView_)
        return;
    auto artwork = _artworkImage(info);
    showsPlaceholder_ = !artwork;
    artworkView_->setImage(artwork ? artwork : _placeholderImage(kArtworkSide));
}

std::shared_ptr<PWImage> HTNowPlayingArtPluginController::_artworkImage(const FNValue& info)
{
    const FNData* data = info.isDictionary() ? info[kMQMediaLinkNowPlayingInfoArtworkData].asData() : nullptr;
    if (!data || data->empty())
        return nullptr;
    const auto width = info[kMQMediaLinkNowPlayingInfoArtworkDataWidth].asInteger();
    const auto height = info[kMQMediaLinkNowPlayingInfoArtworkDataHeight].asInteger();
    if (!width || !height || *width <= 0 || *height <= 0) {
        FNLog("Now-playing artwork refused: no size given with its %u bytes", data->size());
        return nullptr;
    }
    std::string error;
    auto bitmap = GXImage::imageWithData(*data, HTScreenScaleOrOne(), &error, kMaximumArtworkPixelCount);
    if (!bitmap) {
        FNLog("Now-playing artwork refused: %s", error);
        return nullptr;
    }
    // A size that is not the picture's own means the record is not what it claims to be.
    if (bitmap->pixelWidth() != *width || bitmap->pixelHeight() != *height) {
        FNLog("Now-playing artwork refused: the picture is %dx%d, not the %dx%d given", bitmap->pixelWidth(),
              bitmap->pixelHeight(), *width, *height);
        return nullptr;
    }
    return PWImage::imageWithBitmap(std::move(bitmap));
}

std::shared_ptr<PWImage> HTNowPlayingArtPluginController::_placeholderImage(double side)
{
    // A grey tile with a note on it, so the space of the artwork still reads as music.
    GXContext context({side, side}, HTScreenScaleOrOne());
    context.fillRoundedRect({{0, 0}, {side, side}}, side * 0.04, GXColor{0.35, 0.35, 0.38, 0.85});
    const GXColor note{0.85, 0.85, 0.88, 1};
    const double head = side * 0.09;
    const FNPoint headCentre{side * 0.44, side * 0.64};
    context.fillEllipse({{headCentre.x - head * 1.25, headCentre.y - head}, {head * 2.5, head * 2}}, note);
    const double stemX = headCentre.x + head * 1.1;
    const double lineWidth = side * 0.035;
    context.strokeLine({stemX, headCentre.y}, {stemX, side * 0.26}, lineWidth, note);
    context.strokeLine({stemX, side * 0.26}, {stemX + side * 0.16, side * 0.36}, lineWidth, note);
    return PWImage::imageWithBitmap(context.image());
}

void HTNowPlayingArtPluginController::viewDidLayoutSubviews()
{
    HTAwayViewPluginController::viewDidLayoutSubviews();
    if (!artworkView_)
        return;
    const FNRect bounds = view()->bounds();
    const double margins = 40;
    const double side = std::max(0.0, std::min(kArtworkSide, bounds.size.width - margins));
    artworkView_->setFrame({{bounds.origin.x + (bounds.size.width - side) / 2, bounds.origin.y + kArtworkTop}, {side, side}});
    // The title under the artwork, inside the page: a label sized in place would keep its centre
    // on the page's corner and stick out of the page.
    if (!titleLabel_)
        return;
    const double width = std::max(0.0, bounds.size.width - margins);
    const double height = titleLabel_->sizeThatFits({width, 0}).height;
    titleLabel_->setFrame({{bounds.origin.x + margins / 2, bounds.origin.y + kArtworkTop + side + kTitleGap}, {width, height}});
}
