/*
 * Shows an icon for one display item, beginning with whatever picture is at hand and fading to the
 * finished one when it arrives. updateIcon looks the icon up and sets a cached, generic or bundled
 * picture at once; a picture made later reaches the view through a weak reference. During a fade
 * the new image view belongs to the crossfade view, and layout leaves it alone until it comes
 * back. The lookup is shared with displayName, whichever of the two runs first.
 */
#include "switcher/HTDeckSwitcherIconImageContainerView.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "foundation/FNBundle.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconSupport.h"
#include "iconmodel/HTLeafIcon.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

namespace {

// The one identifier with a picture and a name of its own. The picture is used only if the icon
// model has no icon for it, while the name takes precedence over the model's.
constexpr const char* kDeckIconAssistantIdentifier = "com.varnel.Vesper";
constexpr double kDeckIconCrossfadeDuration = 0.1;

} // namespace

// Leaves the image view unset. Instances come from withDisplayItem, since updateIcon uses the
// image view without a check.
HTDeckSwitcherIconImageContainerView::HTDeckSwitcherIconImageContainerView(std::shared_ptr<HTDisplayItem> item)
    : displayItem_(std::move(item))
{
}

std::shared_ptr<HTDeckSwitcherIconImageContainerView>
HTDeckSwitcherIconImageContainerView::withDisplayItem(std::shared_ptr<HTDisplayItem> item)
{
    auto view = std::make_shared<HTDeckSwitcherIconImageContainerView>(std::move(item));
    view->imageView_ = std::make_shared<PWImageView>(view->bounds());
    view->_configureImageView(view->imageView_);
    view->addSubview(view->imageView_);
    return view;
}

// Applied to the first image view and to each one that a fade brings in, so a replacement is drawn
// with the same edges.
void HTDeckSwitcherIconImageContainerView::_configureImageView(const std::shared_ptr<PWImageView>& imageView)
{
    // Square icons fill the view; their edges stay smooth while the card scales.
    imageView->layer()->setEdgeAntialiasingMask(0xF);
}

void HTDeckSwitcherIconImageContainerView::updateIcon()
{
    const std::string identifier = displayItem_ ? displayItem_->displayIdentifier() : std::string();
    auto controller = HTIconController::sharedInstance();
    icon_ = controller && controller->model() ? controller->model()->expectedIconForDisplayIdentifier(identifier) : nullptr;
    // Set even if no icon was found, so displayName doesn't repeat a failed lookup.
    lookedUp_ = true;
    std::shared_ptr<PWImage> image;
    if (icon_) {
        const int format = icon_->iconFormatForLocation(HTIconLocationSwitcherCardTitle);
        image = icon_->getCachedIconImage(format);
        if (!image) {
            if (auto application = std::dynamic_pointer_cast<HTApplicationIcon>(icon_)) {
                // The generic picture stands in while the real one is being made, so the card
                // isn't left blank. Other kinds of icon are asked for their picture directly.
                image = application->getGenericIconImage(format);
                std::weak_ptr<HTDeckSwitcherIconImageContainerView> weakSelf =
                    std::static_pointer_cast<HTDeckSwitcherIconImageContainerView>(shared_from_this());
                application->asynchronouslyRequestIconImageForFormatCompletionHandler(
                    format, [weakSelf](std::shared_ptr<PWImage> made) {
                        auto self = weakSelf.lock();
                        if (!self || !made)
                            return;
                        // A fade is only worth running on screen. Without a window the picture is
                        // simply exchanged.
                        if (self->window())
                            self->_crossfadeToImage(made);
                        else
                            self->imageView_->setImage(made);
                    });
            } else {
                image = icon_->getIconImage(format);
            }
        }
    } else if (identifier == kDeckIconAssistantIdentifier) {
        image = PWImage::imageNamedInBundle("vesper-switcher-icon", FNBundle::mainBundle());
    }
    // Runs for a null image too, so a picture from an earlier update doesn't remain.
    imageView_->setImage(image);
}

// imageView_ points to the new view from the start of the fade, although that view becomes a
// direct subview only at the end.
void HTDeckSwitcherIconImageContainerView::_crossfadeToImage(const std::shared_ptr<PWImage>& image)
{
    auto fresh = std::make_shared<PWImageView>(image);
    _configureImageView(fresh);
    auto crossfade = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(imageView_, fresh, true);
    crossfade->setAnimationFactory(GWUIAnimationFactory::factoryWithDuration(kDeckIconCrossfadeDuration));
    crossfade->setFrame(bounds());
    addSubview(crossfade);
    imageView_ = fresh;
    std::weak_ptr<HTDeckSwitcherIconImageContainerView> weakSelf =
        std::static_pointer_cast<HTDeckSwitcherIconImageContainerView>(shared_from_this());
    std::weak_ptr<HTZoomableCrossfadeView> weakCrossfade = crossfade;
    // The crossfade view is captured weakly because it is handed this block itself, and a strong
    // capture could keep it alive. The new image view is held strongly until it has been moved
    // back.
    crossfade->crossfadeWithCompletion([weakSelf, weakCrossfade, fresh] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        fresh->setFrame(self->bounds());
        // Taken back before the crossfade view is removed, so there is no moment without a
        // picture.
        self->addSubview(fresh);
        if (auto done = weakCrossfade.lock())
            done->removeFromSuperview();
        self->setNeedsLayout();
    });
}

// Doesn't depend on updateIcon having run. Without an icon the result is nullopt, whereas a
// missing main bundle gives an empty string for the special identifier.
std::optional<std::string> HTDeckSwitcherIconImageContainerView::displayName()
{
    if (displayItem_ && displayItem_->displayIdentifier() == kDeckIconAssistantIdentifier) {
        auto bundle = FNBundle::mainBundle();
        return bundle ? bundle->localizedStringForKeyValueTable("VESPER", std::nullopt, "Hearth") : std::string();
    }
    if (!lookedUp_) {
        auto controller = HTIconController::sharedInstance();
        icon_ = controller && controller->model() && displayItem_
                    ? controller->model()->expectedIconForDisplayIdentifier(displayItem_->displayIdentifier())
                    : nullptr;
        lookedUp_ = true;
    }
    return icon_ ? icon_->displayNameForLocation(HTIconLocationSwitcherCardTitle) : std::nullopt;
}

void HTDeckSwitcherIconImageContainerView::layoutSubviews()
{
    // Fails while a crossfade view holds the image view, whose frame then isn't ours to set. The
    // end of the fade asks for another layout.
    if (imageView_ && imageView_->superview().get() == this)
        imageView_->setFrame(bounds());
}
