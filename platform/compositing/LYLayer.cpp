#include "compositing/LYLayer.h"

#include "compositing/LYAnimation.h"
#include "compositing/LYAnimationClock.h"
#include "compositing/LYAnimationDelegate.h"
#include "compositing/LYMediaTime.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <tuple>

LYLayer::~LYLayer() = default;

void LYLayer::setRasterizationScale(double scale)
{
    rasterizationScale_ = scale;
}

void LYLayer::setShouldRasterize(bool flag)
{
    shouldRasterize_ = flag;
}

void LYLayer::_setSuperlayer(const std::shared_ptr<LYLayer>& superlayer)
{
    if (superlayer.get() == superlayer_.lock().get())
        return;
    superlayer_ = superlayer;
    timingChanged();
}

// Timing

void LYLayer::setBeginTime(double time)
{
    beginTime_ = time;
    timingChanged();
}

void LYLayer::setSpeed(double speed)
{
    speed_ = speed;
    timingChanged();
}

void LYLayer::setTimeOffset(double offset)
{
    timeOffset_ = offset;
    timingChanged();
}

void LYLayer::timingChanged()
{
    // A change of timing moves every animation below as well, so the clock looks at all of them.
    LYAnimationClock::shared().noteTimingChanged();
}

std::pair<double, double> LYLayer::timeMapping() const
{
    double scale = 1;
    double shift = 0;
    if (auto parent = superlayer_.lock())
        std::tie(scale, shift) = parent->timeMapping();
    return {scale * speed_, (shift - beginTime_) * speed_ + timeOffset_};
}

double LYLayer::localTimeForMediaTime(double mediaTime) const
{
    const auto [scale, shift] = timeMapping();
    return mediaTime * scale + shift;
}

double LYLayer::localTime() const
{
    return localTimeForMediaTime(LYCurrentMediaTime());
}

// Values

double LYLayer::valueForKeyPath(const std::string& keyPath) const
{
    if (keyPath == kLYLayerPositionXKeyPath)
        return position_.x;
    if (keyPath == kLYLayerPositionYKeyPath)
        return position_.y;
    const auto found = values_.find(keyPath);
    if (found != values_.end())
        return found->second;
    return keyPath == kLYLayerOpacityKeyPath ? 1.0 : 0.0;
}

void LYLayer::setValueForKeyPath(double value, const std::string& keyPath)
{
    if (keyPath == kLYLayerPositionXKeyPath)
        position_.x = value;
    else if (keyPath == kLYLayerPositionYKeyPath)
        position_.y = value;
    else
        values_[keyPath] = value;
}

template <typename T, typename Apply>
T LYLayer::presentation(const std::string& keyPath, T model, std::optional<double> mediaTime, Apply apply) const
{
    T value = model;
    std::optional<double> time;
    for (const Held& held : animations_) {
        if (held.animation->keyPath() != keyPath)
            continue;
        if (!time)
            time = mediaTime ? localTimeForMediaTime(*mediaTime) : localTime();
        if (auto progress = held.animation->progressAtLayerTime(*time))
            value = apply(*held.animation, *progress, value);
    }
    return value;
}

double LYLayer::presentationValueForKeyPath(const std::string& keyPath, std::optional<double> mediaTime) const
{
    // A coordinate of the position moves with the position's own animations too.
    if (keyPath == kLYLayerPositionXKeyPath)
        return presentationPosition(mediaTime).x;
    if (keyPath == kLYLayerPositionYKeyPath)
        return presentationPosition(mediaTime).y;
    return presentation(keyPath, valueForKeyPath(keyPath), mediaTime,
                        [](const LYAnimation& animation, double progress, double under) {
                            return animation.valueAtFraction(progress, under);
                        });
}

FNPoint LYLayer::presentationPosition(std::optional<double> mediaTime) const
{
    FNPoint point = presentation(kLYLayerPositionKeyPath, position_, mediaTime,
                                 [](const LYAnimation& animation, double progress, FNPoint under) {
                                     return animation.pointAtFraction(progress, under);
                                 });
    point.x = presentation(kLYLayerPositionXKeyPath, point.x, mediaTime,
                           [](const LYAnimation& animation, double progress, double under) {
                               return animation.valueAtFraction(progress, under);
                           });
    point.y = presentation(kLYLayerPositionYKeyPath, point.y, mediaTime,
                           [](const LYAnimation& animation, double progress, double under) {
                               return animation.valueAtFraction(progress, under);
                           });
    return point;
}

LYTransform3D LYLayer::presentationTransform(std::optional<double> mediaTime) const
{
    return presentation(kLYLayerTransformKeyPath, transform_, mediaTime,
                        [](const LYAnimation& animation, double progress, const LYTransform3D& under) {
                            return animation.transformAtFraction(progress, under);
                        });
}

// Animations

void LYLayer::addAnimationForKey(const std::shared_ptr<LYAnimation>& animation, const std::string& key)
{
    if (!animation)
        return;
    std::string name = key.empty() ? FNFormat("_anonymous.%u", nextAnonymousKey_++) : key;
    auto held = animation->copy();
    if (held->beginTime() == 0)
        held->setBeginTime(localTime());
    auto found = std::find_if(animations_.begin(), animations_.end(), [&](const Held& h) { return h.key == name; });
    if (found != animations_.end())
        stop(found);
    animations_.push_back({std::move(name), std::move(held), false});
    LYAnimationClock::shared().noteLayerChanged(std::static_pointer_cast<LYLayer>(shared_from_this()));
}

std::shared_ptr<LYAnimation> LYLayer::animationForKey(const std::string& key) const
{
    for (const Held& held : animations_)
        if (held.key == key)
            return held.animation;
    return nullptr;
}

void LYLayer::removeAnimationForKey(const std::string& key)
{
    auto found = std::find_if(animations_.begin(), animations_.end(), [&](const Held& h) { return h.key == key; });
    if (found != animations_.end())
        stop(found);
}

void LYLayer::removeAllAnimations()
{
    while (!animations_.empty())
        stop(animations_.begin());
}

std::vector<std::string> LYLayer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const Held& held : animations_)
        keys.push_back(held.key);
    return keys;
}

void LYLayer::stop(std::vector<Held>::iterator held)
{
    auto animation = held->animation;
    const bool told = held->told;
    animations_.erase(held);
    if (told)
        return;
    if (auto delegate = animation->delegate())
        FNQueue::main()->async([delegate, animation] { delegate->animationDidStop(animation, false); });
}

void LYLayer::_updateAnimationsForTesting()
{
    LYAnimationClock::shared().update();
}
