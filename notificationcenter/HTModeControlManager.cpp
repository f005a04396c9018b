#include "notificationcenter/HTModeControlManager.h"

#include "notificationcenter/HTNotificationControlColorSettings.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWSegmentedControl.h"

#include <algorithm>

HTModeControlManager::HTModeControlManager(int graphicsQuality)
{
    auto settings = HTNotificationControlColorSettings::settingsWithGraphicsQuality(graphicsQuality);
    if (settings->vibrantSettings())
        views_.push_back(_segmentedControlForUseColorSettings(Vibrant, settings->vibrantSettings()));
    if (settings->overlaySettings())
        views_.push_back(_segmentedControlForUseColorSettings(Overlay, settings->overlaySettings()));
    if (views_.empty())
        return;
    const FNSize size = views_.front()->bounds().size;
    for (const auto& control : views_)
        control->setFrame({{0, 0}, size});
}

std::shared_ptr<PWSegmentedControl> HTModeControlManager::_segmentedControlForUseColorSettings(
    int use, const std::shared_ptr<HTControlColorSettings>& settings)
{
    auto control = std::make_shared<PWSegmentedControl>(std::vector<std::string>{});
    control->setSemanticContentAttribute(PWSemanticContentAttributeForceLeftToRight);
    _configureSegmentedControlWithColorSettings(control, settings);
    if (use == Vibrant)
        control->setDrawsAsBackdropOverlayWithBlendMode(7);
    return control;
}

void HTModeControlManager::_configureSegmentedControlWithColorSettings(const std::shared_ptr<PWSegmentedControl>& control,
                                                                       const std::shared_ptr<HTControlColorSettings>& settings)
{
    control->setTintColor(settings->tintColor());
    control->setTitleTextAttributesForState({settings->textColor(), nullptr}, PWControlStateNormal);
    control->setTitleTextAttributesForState({settings->selectedTextColor(), nullptr}, PWControlStateSelected);
}

std::shared_ptr<PWSegmentedControl> HTModeControlManager::controlForUse(int use) const
{
    if (views_.empty())
        return nullptr;
    return views_[std::min<std::size_t>(static_cast<std::size_t>(std::max(use, 0)), views_.size() - 1)];
}

void HTModeControlManager::setFrame(const FNRect& frame)
{
    for (const auto& control : views_)
        control->setFrame(frame);
}

std::size_t HTModeControlManager::numberOfSegments() const
{
    auto control = controlForUse(Vibrant);
    return control ? control->numberOfSegments() : 0;
}

long HTModeControlManager::selectedSegmentIndex() const
{
    auto control = controlForUse(Vibrant);
    return control ? control->selectedSegmentIndex() : PWSegmentedControl::kNoSegment;
}

void HTModeControlManager::setSelectedSegmentIndex(long index)
{
    for (const auto& control : views_)
        control->setSelectedSegmentIndex(index);
}

void HTModeControlManager::insertSegmentWithTitleAtIndexAnimated(const std::string& title, std::size_t index, bool animated)
{
    for (const auto& control : views_)
        control->insertSegmentWithTitleAtIndexAnimated(title, index, animated);
}

void HTModeControlManager::removeAllSegments()
{
    for (const auto& control : views_)
        control->removeAllSegments();
}

void HTModeControlManager::addTargetAction(const std::shared_ptr<FNObject>& target, PWControl::Action action)
{
    if (auto control = controlForUse(Overlay))
        control->addTargetActionForControlEvents(target, std::move(action), PWControlEventValueChanged);
}

void HTModeControlManager::setTintColorForUse(const std::shared_ptr<PWColor>& color, int use)
{
    if (auto control = controlForUse(use))
        control->setTintColor(color);
}
