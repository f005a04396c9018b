/*
 * Builds and stacks the views of the login window. The two wrapper views are assembled by static
 * factories, which add their subviews from back to front, and their layoutSubviews stretches those
 * subviews to the bounds. The container keeps one slot per layer and swaps layers through
 * replaceSubview, which only asks for layout, so frames are set later in layoutSubviews. Two
 * pieces of shared state decide transparency: the set of requesters rules the content's alpha, and
 * the presence of a warning rules the plug-in's.
 */
#include "login/HTLoginAppContainerView.h"

#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockScreenBatteryChargingView.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWLegibilitySettings.h"

HTLoginAppContainerOverlayWrapperView::HTLoginAppContainerOverlayWrapperView(const FNRect& frame,
                                                                             std::shared_ptr<HTLockOverlayView> overlayView)
    : PWView(frame), overlayView_(std::move(overlayView))
{
}

std::shared_ptr<HTLoginAppContainerOverlayWrapperView>
HTLoginAppContainerOverlayWrapperView::withFrameOverlayView(const FNRect& frame, std::shared_ptr<HTLockOverlayView> overlayView)
{
    auto wrapper = std::make_shared<HTLoginAppContainerOverlayWrapperView>(frame, std::move(overlayView));
    // The overlay, its factory and the properties may each be missing. The backdrop is still made
    // then, without the overlay's blur radius and without a tint.
    auto factory = wrapper->overlayView_ ? wrapper->overlayView_->underlayPropertiesFactory() : nullptr;
    auto properties = factory ? factory->propertiesWithDeviceDefaultGraphicsQuality() : nullptr;
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(-2);
    settings->setBackdropVisible(true);
    if (properties)
        settings->setBlurRadius(properties->blurRadius());
    const FNRect fill = FNRect::make(0, 0, frame.size.width, frame.size.height);
    wrapper->backdropView_ = std::make_shared<_PWBackdropView>(fill, settings);
    // The tint lives inside the backdrop, not beside it, so it lies over the blur but under the
    // overlay added below.
    if (properties && properties->tintColor()) {
        auto tint = std::make_shared<PWView>(fill);
        tint->setBackgroundColor(properties->tintColor());
        tint->setAlpha(properties->tintAlpha());
        wrapper->backdropView_->addSubview(tint);
    }
    wrapper->addSubview(wrapper->backdropView_);
    if (wrapper->overlayView_)
        wrapper->addSubview(wrapper->overlayView_);
    return wrapper;
}

void HTLoginAppContainerOverlayWrapperView::layoutSubviews()
{
    const FNRect fill = FNRect::make(0, 0, bounds().size.width, bounds().size.height);
    if (backdropView_) {
        backdropView_->setFrame(fill);
        // Subviews of the backdrop don't follow its frame by themselves here, so the tint is
        // resized with it.
        for (const auto& tint : backdropView_->subviews())
            tint->setFrame(fill);
    }
    if (overlayView_)
        overlayView_->setFrame(fill);
}

HTLoginAppContainerPluginWrapperView::HTLoginAppContainerPluginWrapperView(const FNRect& frame,
                                                                           std::shared_ptr<PWView> overlayWrapperView,
                                                                           std::shared_ptr<PWView> pluginView)
    : PWView(frame), overlayWrapperView_(std::move(overlayWrapperView)), pluginView_(std::move(pluginView))
{
}

std::shared_ptr<HTLoginAppContainerPluginWrapperView> HTLoginAppContainerPluginWrapperView::withFrameOverlayWrapperViewPluginView(
    const FNRect& frame, std::shared_ptr<PWView> overlayWrapperView, std::shared_ptr<PWView> pluginView)
{
    auto wrapper = std::make_shared<HTLoginAppContainerPluginWrapperView>(frame, std::move(overlayWrapperView), std::move(pluginView));
    // The order of this list is the stacking order: the plug-in's view is added last and lies on
    // top. Either may be null.
    for (const auto& view : {wrapper->overlayWrapperView_, wrapper->pluginView_})
        if (view)
            wrapper->addSubview(view);
    // Gives both views their frames at once, without waiting for a layout pass.
    wrapper->layoutSubviews();
    return wrapper;
}

void HTLoginAppContainerPluginWrapperView::layoutSubviews()
{
    const FNRect fill = FNRect::make(0, 0, bounds().size.width, bounds().size.height);
    for (const auto& view : {overlayWrapperView_, pluginView_})
        if (view)
            view->setFrame(fill);
}

HTLoginAppContainerView::HTLoginAppContainerView(const FNRect& frame) : HTAlertView(frame)
{
    setBackgroundColor(PWColor::clearColor());
    setOpaque(false);
}

void HTLoginAppContainerView::replaceSubview(std::shared_ptr<PWView>& slot, std::shared_ptr<PWView> view)
{
    // Setting the view already in the slot neither restacks it nor asks for layout.
    if (slot == view)
        return;
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot)
        addSubview(slot);
    setNeedsLayout();
}

void HTLoginAppContainerView::setContentView(std::shared_ptr<PWView> view)
{
    replaceSubview(contentView_, std::move(view));
    // Content that arrives while a requester hides it must start transparent, or it would show
    // through the layers above.
    if (contentView_)
        contentView_->setAlpha(contentHiddenRequesters_.empty() ? 1 : 0);
}

void HTLoginAppContainerView::setBatteryChargingView(std::shared_ptr<HTLockScreenBatteryChargingView> view)
{
    // A slot of the base type is needed because replaceSubview takes a reference to a PWView
    // pointer, so the typed member is updated separately afterwards.
    std::shared_ptr<PWView> slot = batteryChargingView_;
    replaceSubview(slot, view);
    batteryChargingView_ = std::move(view);
    if (batteryChargingView_)
        batteryChargingView_->setLegibilitySettings(legibilitySettings_);
}

void HTLoginAppContainerView::setThermalWarningView(std::shared_ptr<PWView> view)
{
    replaceSubview(thermalWarningView_, std::move(view));
    updatePluginAlpha();
}

void HTLoginAppContainerView::setPluginView(std::shared_ptr<PWView> view)
{
    replaceSubview(pluginView_, std::move(view));
    updatePluginAlpha();
}

void HTLoginAppContainerView::updatePluginAlpha()
{
    // Run from both setters, so the result is the same whichever of the warning and the plug-in
    // comes first.
    if (pluginView_)
        pluginView_->setAlpha(thermalWarningView_ ? 0 : 1);
}

void HTLoginAppContainerView::setLegibilitySettings(std::shared_ptr<_PWLegibilitySettings> settings)
{
    legibilitySettings_ = std::move(settings);
    if (batteryChargingView_)
        batteryChargingView_->setLegibilitySettings(legibilitySettings_);
}

// Requesters are counted by name, once each. If the plug-in and the charging view both hide the
// content, removing the charging view's request leaves one name and the alpha stays 0; removing
// the plug-in's empties the set and the alpha returns to 1. Repeated or unmatched calls change
// nothing.
void HTLoginAppContainerView::setContentHiddenForRequester(bool hidden, const std::string& requester)
{
    if (hidden) {
        if (!contentHiddenRequesters_.insert(requester).second)
            return;
        if (contentView_)
            contentView_->setAlpha(0);
        return;
    }
    if (!contentHiddenRequesters_.erase(requester))
        return;
    if (contentHiddenRequesters_.empty() && contentView_)
        contentView_->setAlpha(1);
}

void HTLoginAppContainerView::layoutSubviews()
{
    const FNRect fill = FNRect::make(0, 0, bounds().size.width, bounds().size.height);
    for (const auto& view : {contentView_, thermalWarningView_, pluginView_})
        if (view)
            view->setFrame(fill);
    // The charging view gets a strip at the top, not the whole area: bounds of 768 by 1024 give it
    // 768 by 150.
    if (batteryChargingView_)
        batteryChargingView_->setFrame(FNRect::make(0, 0, fill.size.width, kChargingViewHeight));
}
