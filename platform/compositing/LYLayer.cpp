/*
 * Keeps a layer's model values and the list of animations running over them. A setter that
 * animates first compares, then calls willChangeKeyPath while the old value is still stored, and
 * stores the new value last. hold() puts animations in the list and stop() takes them out, and
 * both see to the delegate and the clock. The presentation getters leave the model alone: they run
 * its value through the matching animations at the layer's local time, which timeMapping() derives
 * from the layer and its superlayers. A shared count of layers with their own timing lets that
 * walk be skipped when there are none.
 */
#include "compositing/LYLayer.h"

#include "compositing/LYActionScope.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYAnimationClock.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/GXContext.h"
#include "compositing/LYAnimationDelegate.h"
#include "compositing/LYLayerTiming.h"
#include "compositing/LYMediaTime.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <string_view>
#include <tuple>

void LYLayer::makeContents() const
{
    // Taken out first: the maker may itself ask for these contents.
    auto maker = std::move(contentsMaker_);
    // A moved-from std::function may still hold something, so it is emptied by hand.
    contentsMaker_ = nullptr;
    contents_ = maker();
}

namespace {

// Live layers whose timing is not the identity. A plain counter: layers are main-thread only and
// it has nothing to destroy at exit.
std::size_t layersWithOwnTiming = 0;

bool hasIdentityTiming(double beginTime, double speed, double timeOffset)
{
    // Compared exactly, since the shortcuts resting on this leave the timing out altogether.
    return beginTime == 0 && speed == 1 && timeOffset == 0;
}

// Keeps the count in step with one layer's timing changing from one triple to another.
void countTimingChange(bool wasIdentity, bool isIdentity)
{
    if (wasIdentity && !isIdentity)
        ++layersWithOwnTiming;
    else if (!wasIdentity && isIdentity)
        --layersWithOwnTiming;
}

} // namespace

bool LYLayerTimingsAreIdentity()
{
    return layersWithOwnTiming == 0;
}

LYLayer::~LYLayer()
{
    // Without this the count would stay above 0 after the layer is gone, and the shortcut for
    // identity timings would never come back.
    if (!hasIdentityTiming(beginTime_, speed_, timeOffset_))
        --layersWithOwnTiming;
    // What still runs here is cut short: its delegates must not wait for it.
    if (!animations_.empty())
        LYAnimationClock::shared().noteAnimationRemoved();
    // The block holds the animation and its delegate but not the layer, which will be gone when
    // the main queue runs it.
    for (const Held& held : animations_)
        if (!held.told)
            if (auto delegate = held.animation->delegate())
                FNQueue::main()->async([delegate, animation = held.animation] {
                    delegate->animationDidStop(animation, false);
                });
}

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
    // A superlayer that has already gone locks to null, so clearing it then counts as no change.
    if (superlayer.get() == superlayer_.lock().get())
        return;
    superlayer_ = superlayer;
    // Under identity timings everywhere a move changes no layer's time.
    if (layersWithOwnTiming != 0)
        timingChanged();
}

// Timing

void LYLayer::setBeginTime(double time)
{
    // The old triple is read from the fields, so the count must be settled before the new value is
    // stored.
    countTimingChange(hasIdentityTiming(beginTime_, speed_, timeOffset_), hasIdentityTiming(time, speed_, timeOffset_));
    beginTime_ = time;
    timingChanged();
}

void LYLayer::setSpeed(double speed)
{
    // Going from speed 1 to 2 with the other two at 0 adds this layer to the count, 2 to 3 changes
    // nothing, and back to 1 takes it off again.
    countTimingChange(hasIdentityTiming(beginTime_, speed_, timeOffset_), hasIdentityTiming(beginTime_, speed, timeOffset_));
    speed_ = speed;
    timingChanged();
}

void LYLayer::setTimeOffset(double offset)
{
    countTimingChange(hasIdentityTiming(beginTime_, speed_, timeOffset_), hasIdentityTiming(beginTime_, speed_, offset));
    timeOffset_ = offset;
    timingChanged();
}

void LYLayer::timingChanged()
{
    // A change of timing moves every animation below as well, so the clock looks at all of them.
    LYAnimationClock::shared().noteTimingChanged();
}

// Gives the scale and shift that turn media time into this layer's time, as media * scale + shift.
// It climbs to the root through the superlayers, so speeds multiply on the way down.
std::pair<double, double> LYLayer::timeMapping() const
{
    // What the walk below would compose from identities alone, exactly.
    if (layersWithOwnTiming == 0)
        return {1.0, 0.0};
    double scale = 1;
    double shift = 0;
    if (auto parent = superlayer_.lock())
        std::tie(scale, shift) = parent->timeMapping();
    // This is (parent time - beginTime) * speed + timeOffset, multiplied out. With no superlayer,
    // a begin time of 10, speed 2 and offset 1 give scale 2 and shift -19, so media time 12
    // becomes 5. At speed 0 the layer's time stands still at timeOffset.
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

namespace {

// Key paths are asked for on every property change and presentation: lengths first, no strlen.
bool sameKey(std::string_view keyPath, std::string_view name)
{
    return std::string_view(keyPath) == name;
}

constexpr const char* kLYLayerFiltersKeyPathPrefix = "filters.";

// The filter a "filters.<name>.<input>" key path names, and the input.
std::shared_ptr<LYFilter> layerFilterForKeyPath(const std::vector<std::shared_ptr<LYFilter>>& filters,
                                                const std::string& keyPath, std::string* input)
{
    // Searching backwards from position 0 can match nowhere else, so this tests for the prefix
    // alone.
    if (keyPath.rfind(kLYLayerFiltersKeyPathPrefix, 0) != 0)
        return nullptr;
    const std::string rest = keyPath.substr(std::string(kLYLayerFiltersKeyPathPrefix).size());
    // The name ends at the first dot: "filters.blur.inputRadius" gives "blur" and "inputRadius". A
    // filter whose own name has a dot in it cannot be reached this way.
    const auto dot = rest.find('.');
    if (dot == std::string::npos)
        return nullptr;
    const std::string name = rest.substr(0, dot);
    *input = rest.substr(dot + 1);
    // The first filter with the name wins. The input is filled in even when none matches, so
    // callers test the filter before they look at it.
    for (const auto& filter : filters)
        if (filter && filter->name() == name)
            return filter;
    return nullptr;
}

} // namespace

bool LYLayer::setRectForKeyPath(const FNRect& rect, const std::string& keyPath)
{
    std::string input;
    auto filter = layerFilterForKeyPath(filters_, keyPath, &input);
    if (!filter || input != "inputBounds")
        return false;
    // Goes straight to the filter, so no animation is started for the change.
    filter->setInputBounds(rect);
    return true;
}

std::optional<FNRect> LYLayer::rectForKeyPath(const std::string& keyPath) const
{
    std::string input;
    auto filter = layerFilterForKeyPath(filters_, keyPath, &input);
    if (!filter || input != "inputBounds")
        return std::nullopt;
    // Nothing can mean either that the key path names no such input or that the filter has no
    // bounds set.
    return filter->inputBounds();
}

double LYLayer::valueForKeyPath(const std::string& keyPath) const
{
    std::string filterInput;
    if (auto filter = layerFilterForKeyPath(filters_, keyPath, &filterInput); filter && filterInput == "inputRadius")
        return filter->inputRadius();
    if (sameKey(keyPath, kLYLayerPositionXKeyPath))
        return position_.x;
    if (sameKey(keyPath, kLYLayerPositionYKeyPath))
        return position_.y;
    if (sameKey(keyPath, kLYLayerOpacityKeyPath))
        return opacity_;
    const auto found = values_.find(keyPath);
    // A number that was never set reads as 0, which is what the setter counts on.
    return found != values_.end() ? found->second : 0.0;
}

void LYLayer::setValueForKeyPath(double value, const std::string& keyPath)
{
    std::string filterInput;
    if (auto filter = layerFilterForKeyPath(filters_, keyPath, &filterInput); filter && filterInput == "inputRadius")
        return filter->setInputRadius(value);
    // A single coordinate is set through the whole position, so one animation of the position
    // covers it and the other coordinate keeps its model value.
    if (sameKey(keyPath, kLYLayerPositionXKeyPath))
        return setPosition({value, position_.y});
    if (sameKey(keyPath, kLYLayerPositionYKeyPath))
        return setPosition({position_.x, value});
    if (sameKey(keyPath, kLYLayerOpacityKeyPath))
        return setOpacity(value);
    auto found = values_.find(keyPath);
    if (found == values_.end()) {
        // An unset number already reads as 0, so storing 0 would change nothing and start a
        // needless animation.
        if (value == 0)
            return;
        found = values_.emplace(keyPath, 0.0).first;
    } else if (found->second == value) {
        return;
    }
    // Outside an animating scope the call still matters while animations are held, since it may
    // have to stop one left from an earlier change.
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(found->first, modelValueForKeyPath(found->first), value);
    found->second = value;
}

void LYLayer::setOpacity(double opacity)
{
    // Setting the same value again is no change, so an animation already on its way there runs on
    // undisturbed.
    if (opacity == opacity_)
        return;
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(kLYLayerOpacityKeyPath, opacity_, opacity);
    opacity_ = opacity;
}

void LYLayer::setPosition(FNPoint position)
{
    if (position == position_)
        return;
    // Must come before the store: the old position is handed over as the start. A delegate told of
    // the start therefore still sees the old model value.
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(kLYLayerPositionKeyPath, position_, position);
    position_ = position;
}

void LYLayer::setTransform(const LYTransform3D& transform)
{
    if (transform == transform_)
        return;
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(kLYLayerTransformKeyPath, transform_, transform);
    transform_ = transform;
}

void LYLayer::setBounds(const FNRect& bounds)
{
    if (bounds == bounds_)
        return;
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(kLYLayerBoundsKeyPath, bounds_, bounds);
    bounds_ = bounds;
}

// Called by the setters just before they store a new value. Inside an animating scope it starts an
// animation from what is shown to the new value; outside one it stops the animation an earlier
// change had started, so that the new value shows at once.
void LYLayer::willChangeKeyPath(std::string_view keyPath, const LYAnimationValue& model, const LYAnimationValue& to)
{
    const LYAnimation* timing = LYActionScope::currentTiming();
    if (!timing) {
        if (animations_.empty())
            return;
        // Animations added by addAnimationForKey are left running even under the same key. One
        // match is enough, because hold() keeps keys unique.
        auto found = std::find_if(animations_.begin(), animations_.end(),
                                  [&](const Held& h) { return h.action && h.key == keyPath; });
        if (found != animations_.end())
            stop(found);
        return;
    }
    // From what is shown, so a change that cuts another short carries on from where it was.
    // The setter hands in its model value, which is what shows while nothing runs.
    std::optional<LYAnimationValue> shown;
    // If a position runs from 0 to 100, shows 40 and is now set to 10, the new animation goes from
    // 40 to 10 and does not jump to 100 first. The position has its own getter because animations
    // of one coordinate count in it too.
    if (!animations_.empty()) {
        if (sameKey(keyPath, kLYLayerPositionKeyPath))
            shown.emplace(presentationPosition());
        else
            shown.emplace(presentationOver(keyPath, model, {}));
    }
    // The scope's delegate (an animation factory's run) hears of every change made in it.
    auto animation = std::make_shared<LYBasicAnimation>(keyPath, *timing, shown ? *shown : model, to);
    // The setter stores the end value right after this, so the layer rests there once the
    // animation is gone.
    animation->setRemovedOnCompletion(true);
    animation->setFillMode(kLYFillModeBackwards);
    // Held under the key path itself, so the next change of the same property replaces it.
    hold(keyPath, std::move(animation), true);
}

bool LYLayer::hasActionAnimationForKeyPath(const std::string& keyPath) const
{
    return std::any_of(animations_.begin(), animations_.end(), [&](const Held& h) { return h.action && h.key == keyPath; });
}

void LYLayer::removeActionAnimations()
{
    // stop() erases the element and shifts the rest down, so the index moves on only past
    // animations that stay. A fresh iterator is made for each stop, as erasing invalidates the old
    // ones.
    for (std::size_t i = 0; i < animations_.size();) {
        if (animations_[i].action)
            stop(animations_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

bool LYLayer::removeActionAnimationsForKeyPath(const std::string& keyPath)
{
    bool removed = false;
    for (std::size_t i = 0; i < animations_.size();) {
        if (animations_[i].action && animations_[i].key == keyPath) {
            stop(animations_.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

LYAnimationValue LYLayer::modelValueForKeyPath(const std::string& keyPath) const
{
    if (sameKey(keyPath, kLYLayerPositionKeyPath))
        return position_;
    if (sameKey(keyPath, kLYLayerTransformKeyPath))
        return transform_;
    if (sameKey(keyPath, kLYLayerBoundsKeyPath))
        return bounds_;
    if (sameKey(keyPath, kLYLayerMeshTransformKeyPath))
        return meshTransform_;
    if (sameKey(keyPath, kLYLayerPathKeyPath))
        return path_;
    if (sameKey(keyPath, kLYLayerForegroundColorKeyPath))
        return foregroundColor_;
    // Whatever is not named above is a plain number, with 0 for one never set.
    return valueForKeyPath(keyPath);
}

// Passes the value through the animations of this key path in the order they were added, each
// working over the result of the one before. Over a model of 10, additive animations giving 5 and
// 3 show 18, while one with both ends of its own replaces what lies under it.
LYAnimationValue LYLayer::presentationOver(std::string_view keyPath, LYAnimationValue value,
                                           std::optional<double> mediaTime) const
{
    std::optional<double> time;
    for (const Held& held : animations_) {
        if (held.animation->keyPath() != keyPath)
            continue;
        // Worked out once, at the first match: all animations are sampled at the same instant, and
        // a key path without any costs no clock reading.
        if (!time)
            time = mediaTime ? localTimeForMediaTime(*mediaTime) : localTime();
        // An animation that has no progress at this time leaves the value as it found it.
        if (auto progress = held.animation->progressAtLayerTime(*time))
            value = held.animation->valueAtFractionOver(*progress, value);
    }
    return value;
}

LYAnimationValue LYLayer::presentationAnimationValueForKeyPath(const std::string& keyPath,
                                                               std::optional<double> mediaTime) const
{
    // The position and its coordinates are animated under separate key paths, so they take the
    // route that combines them.
    if (sameKey(keyPath, kLYLayerPositionKeyPath))
        return presentationPosition(mediaTime);
    if (sameKey(keyPath, kLYLayerPositionXKeyPath) || sameKey(keyPath, kLYLayerPositionYKeyPath))
        return presentationValueForKeyPath(keyPath, mediaTime);
    if (animations_.empty())
        return modelValueForKeyPath(keyPath);
    return presentationOver(keyPath, modelValueForKeyPath(keyPath), mediaTime);
}

double LYLayer::presentationValueForKeyPath(const std::string& keyPath, std::optional<double> mediaTime) const
{
    // A coordinate of the position moves with the position's own animations too.
    if (sameKey(keyPath, kLYLayerPositionXKeyPath))
        return presentationPosition(mediaTime).x;
    if (sameKey(keyPath, kLYLayerPositionYKeyPath))
        return presentationPosition(mediaTime).y;
    const double model = valueForKeyPath(keyPath);
    if (animations_.empty())
        return model;
    const LYAnimationValue shown = presentationOver(keyPath, model, mediaTime);
    const double* number = std::get_if<double>(&shown);
    // An animation might hand back another kind of value; the model's number then stands.
    return number ? *number : model;
}

FNPoint LYLayer::presentationPosition(std::optional<double> mediaTime) const
{
    if (animations_.empty())
        return position_;
    // The whole point is animated first, and the coordinates then over its result. If the position
    // shows (40, 20) and an additive animation of x gives 3, the point is (43, 20).
    const LYAnimationValue shown = presentationOver(kLYLayerPositionKeyPath, position_, mediaTime);
    FNPoint point = std::holds_alternative<FNPoint>(shown) ? std::get<FNPoint>(shown) : position_;
    const auto coordinate = [&](const char* keyPath, double under) {
        const LYAnimationValue value = presentationOver(keyPath, under, mediaTime);
        return std::holds_alternative<double>(value) ? std::get<double>(value) : under;
    };
    point.x = coordinate(kLYLayerPositionXKeyPath, point.x);
    point.y = coordinate(kLYLayerPositionYKeyPath, point.y);
    return point;
}

LYTransform3D LYLayer::presentationTransform(std::optional<double> mediaTime) const
{
    if (animations_.empty())
        return transform_;
    const LYAnimationValue shown = presentationOver(kLYLayerTransformKeyPath, transform_, mediaTime);
    return std::holds_alternative<LYTransform3D>(shown) ? std::get<LYTransform3D>(shown) : transform_;
}

std::shared_ptr<const LYMutableMeshTransform> LYLayer::presentationMeshTransform(std::optional<double> mediaTime) const
{
    if (animations_.empty())
        return meshTransform_;
    const LYAnimationValue shown = presentationOver(kLYLayerMeshTransformKeyPath, meshTransform_, mediaTime);
    const auto* mesh = std::get_if<LYMeshTransformValue>(&shown);
    // This tests the kind, not the mesh: a null mesh is a valid result and is returned as such.
    return mesh ? *mesh : meshTransform_;
}

void LYLayer::setPath(LYPathValue path)
{
    // Outlines are compared by content as well as by pointer, so an equal one built anew starts no
    // animation. Going between an outline and none is a change.
    if (path == path_ || (path && path_ && *path == *path_))
        return;
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(kLYLayerPathKeyPath, path_, path);
    // The path may be moved from only here, after the call above has read it.
    path_ = std::move(path);
}

LYPathValue LYLayer::presentationPath(std::optional<double> mediaTime) const
{
    if (animations_.empty())
        return path_;
    const LYAnimationValue shown = presentationOver(kLYLayerPathKeyPath, path_, mediaTime);
    const auto* path = std::get_if<LYPathValue>(&shown);
    return path ? *path : path_;
}

void LYLayer::setForegroundColor(const GXColor& color)
{
    if (color == foregroundColor_)
        return;
    if (LYActionScope::isAnimating() || !animations_.empty())
        willChangeKeyPath(kLYLayerForegroundColorKeyPath, foregroundColor_, color);
    foregroundColor_ = color;
}

// Gives the picture to show at a time: the contents shaded as a distance field when a render mode
// is set, the outline filled with its colour when there is a path, and the plain contents
// otherwise. A path takes precedence over the render mode.
std::shared_ptr<GXImage> LYLayer::presentationContents(std::optional<double> mediaTime) const
{
    if (!renderMode_.empty() && !path_) {
        auto field = contents();
        if (!field)
            return nullptr;
        GXImage::DistanceFieldStyle style;
        const LYAnimationValue color = animations_.empty()
                                           ? LYAnimationValue(foregroundColor_)
                                           : presentationOver(kLYLayerForegroundColorKeyPath, foregroundColor_, mediaTime);
        style.color = std::holds_alternative<GXColor>(color) ? std::get<GXColor>(color) : foregroundColor_;
        style.offset = presentationValueForKeyPath(kLYLayerOffsetKeyPath, mediaTime);
        style.sharpness = presentationValueForKeyPath(kLYLayerSharpnessKeyPath, mediaTime);
        style.stroke = renderMode_ == kLYDistanceFieldRenderModeStroke;
        style.lineWidth = lineWidth_;
        style.inverted = invertsShape_;
        // One shaded image is kept. It serves again as long as the field and style are equal,
        // while a colour, offset or sharpness in motion makes a new one for each new value.
        if (!shadedField_ || shadedField_->field != field || shadedField_->style != style)
            shadedField_.reset(new ShadedField{field, style, field->distanceFieldImage(style)});
        return shadedField_->image;
    }
    if (!path_)
        return contents();
    const LYPathValue path = presentationPath(mediaTime);
    const FNRect box = presentationBounds(mediaTime);
    // The model has a path at this point, but an animation may still show none, so the shown one
    // is tested before it is read.
    if (!path || path->isEmpty() || !fillColor_ || box.isEmpty())
        return nullptr;
    const bool evenOdd = fillRule_ == kLYFillRuleEvenOdd;
    if (filledPath_ && filledPath_->path == *path && filledPath_->size == box.size && filledPath_->color == *fillColor_ &&
        filledPath_->evenOdd == evenOdd && filledPath_->scale == contentsScale_)
        return filledPath_->image;
    GXContext context(box.size, contentsScale_);
    // The outline is shared and must not change, so a copy is moved into place.
    GXPath placed = *path;
    // The image starts at 0, 0 while the outline is in the bounds' coordinates. With a bounds
    // origin of (10, 5), the point (12, 9) is drawn at (2, 4).
    placed.translate(-box.origin.x, -box.origin.y);
    placed.fillInContext(context, *fillColor_, evenOdd);
    filledPath_.reset(new FilledPath{*path, box.size, *fillColor_, evenOdd, contentsScale_, context.image()});
    return filledPath_->image;
}

FNRect LYLayer::presentationBounds(std::optional<double> mediaTime) const
{
    if (animations_.empty())
        return bounds_;
    const LYAnimationValue shown = presentationOver(kLYLayerBoundsKeyPath, bounds_, mediaTime);
    return std::holds_alternative<FNRect>(shown) ? std::get<FNRect>(shown) : bounds_;
}

// Animations

void LYLayer::addAnimationForKey(const std::shared_ptr<LYAnimation>& animation, const std::string& key)
{
    if (!animation)
        return;
    // Without a key the animation gets a numbered one of its own, so that several can run side by
    // side instead of replacing each other. The layer holds a copy, so later changes to the
    // caller's object do not reach the one running.
    if (key.empty())
        hold(FNFormat("_anonymous.%u", nextAnonymousKey_++), animation->copy(), false);
    else
        hold(key, animation->copy(), false);
}

// Takes an animation into the list, replacing the one under the same key whether a property change
// or a caller put it there. The action flag marks those made by property changes.
void LYLayer::hold(std::string_view key, std::shared_ptr<LYAnimation> animation, bool action)
{
    // A begin time of 0 stands for now, in the layer's own time, because progress is asked for in
    // that time.
    if (animation->beginTime() == 0)
        animation->setBeginTime(localTime());
    auto delegate = animation->delegate();
    auto found = std::find_if(animations_.begin(), animations_.end(), [&](const Held& h) { return h.key == key; });
    // The old animation counts as finished only when both stem from property changes and share a
    // delegate. In the other cases, including no delegate at all, it is stopped as unfinished.
    if (found != animations_.end())
        stop(found, action && found->action && delegate != nullptr && found->animation->delegate() == delegate);
    // Told at once, while the stop of a replaced animation waits for the main queue, so a shared
    // delegate hears of the new start first. The animation is not in the list yet, so looking it
    // up by key from here does not find it.
    if (delegate)
        delegate->animationDidStart(animation);
    animations_.emplace_back(key, std::move(animation), action);
    LYAnimationClock::shared().noteLayerChanged(*this);
    // A new animation is a change of the tree: it reaches the compositor with this turn's commit.
    LYTransaction::activate();
}

std::shared_ptr<LYAnimation> LYLayer::animationForKey(const std::string& key) const
{
    // What comes back is the held copy, not the object that was handed to addAnimationForKey.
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
    // Each stop erases the first element, so the list shrinks until the loop ends.
    while (!animations_.empty())
        stop(animations_.begin());
}

std::vector<std::string> LYLayer::animationKeys() const
{
    std::vector<std::string> keys;
    // Keys come in the order the animations were added, with the numbered ones of keyless
    // animations among them.
    for (const Held& held : animations_)
        keys.push_back(held.key);
    return keys;
}

// Removes one animation and tells its delegate, with superseded passed on as the finished flag.
// Iterators into the list are invalid afterwards.
void LYLayer::stop(std::vector<Held>::iterator held, bool superseded)
{
    // Both are copied out first, since erasing destroys the entry they are read from.
    auto animation = held->animation;
    const bool told = held->told;
    animations_.erase(held);
    LYAnimationClock::shared().noteAnimationRemoved();
    // The delegate has already heard of this animation's end, and it must hear of it once.
    if (told)
        return;
    // Waiting for the main queue lets the caller finish its work on the list first, so a delegate
    // that adds or removes animations cannot disturb a loop over them. The block keeps the
    // animation alive until then.
    if (auto delegate = animation->delegate())
        FNQueue::main()->async([delegate, animation, superseded] { delegate->animationDidStop(animation, superseded); });
}

void LYLayer::_updateAnimationsForTesting()
{
    LYAnimationClock::shared().update();
}
