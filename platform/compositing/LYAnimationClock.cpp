#include "compositing/LYAnimationClock.h"

#include "compositing/LYAnimation.h"
#include "compositing/LYAnimationDelegate.h"
#include "compositing/LYLayer.h"
#include "compositing/LYLayerTiming.h"
#include "compositing/LYMediaTime.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <cmath>
#include <limits>

namespace {

// Rounding in the time mappings must not keep an animation from ending at its own end date.
constexpr double kEndTolerance = 1e-9;
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

double dueTime(double end)
{
    return end - kEndTolerance * std::max(1.0, std::fabs(end));
}

} // namespace

LYAnimationClock& LYAnimationClock::shared()
{
    static auto* clock = new LYAnimationClock;
    return *clock;
}

void LYAnimationClock::noteLayerChanged(LYLayer& layer)
{
    // A slot is trusted only when the entry there is this very layer: a layer made where a gone
    // one lived starts with no slot, and only a pass moves entries.
    const std::size_t slot = layer.clockSlot_;
    if (slot >= layers_.size() || layers_[slot].address != &layer) {
        layer.clockSlot_ = layers_.size();
        layers_.push_back({&layer, layer.weak_from_this()});
    }
    if (!passNeeded_) {
        // Local time is media time: the new animation's end is its end on the clock.
        const double end = layer.animations_.back().animation->endTime();
        nextEnd_ = std::min(nextEnd_, end);
        nextDue_ = std::min(nextDue_, dueTime(end));
    }
    scheduleUpdate();
}

void LYAnimationClock::noteTimingChanged()
{
    passNeeded_ = true;
    if (!layers_.empty())
        scheduleUpdate();
}

// Runs its block when the queued work ends, run or dropped.
struct LYAnimationClock::Pending {
    std::function<void()> ended;
    ~Pending()
    {
        if (ended)
            ended();
    }
};

void LYAnimationClock::scheduleUpdate()
{
    if (turnPending_)
        return;
    turnPending_ = true;
    const std::uint64_t generation = ++turnGeneration_;
    auto pending = std::make_shared<Pending>();
    pending->ended = [this, generation] {
        if (turnGeneration_ == generation)
            turnPending_ = false;
    };
    FNQueue::main()->async([this, pending, generation] {
        if (turnGeneration_ != generation || !turnPending_)
            return;
        update();
    });
}

void LYAnimationClock::scheduleTimer(double date, double now)
{
    if (pendingTimer_ && pendingTimerDate_ == date)
        return;
    if (pendingTimer_)
        pendingTimer_->cancel();
    pendingTimer_ = nullptr;
    if (!std::isfinite(date))
        return;
    pendingTimerDate_ = date;
    const std::uint64_t generation = ++timerGeneration_;
    auto pending = std::make_shared<Pending>();
    pending->ended = [this, generation] {
        if (timerGeneration_ == generation)
            pendingTimer_ = nullptr;
    };
    pendingTimer_ = FNQueue::main()->asyncAfter(std::max(0.0, date - now), [this, pending, generation] {
        if (timerGeneration_ != generation)
            return;
        pendingTimer_ = nullptr;
        update();
    });
}

bool LYAnimationClock::hasRunningAnimations() const
{
    for (const Noted& noted : layers_) {
        auto layer = std::static_pointer_cast<LYLayer>(noted.layer.lock());
        if (layer && std::any_of(layer->animations_.begin(), layer->animations_.end(),
                                 [](const LYLayer::Held& held) { return !held.told; }))
            return true;
    }
    return false;
}

std::pair<double, double> LYAnimationClock::passTimeMapping(const LYLayer& layer)
{
    // Every layer's time is media time: no table, no walk.
    if (LYLayerTimingsAreIdentity())
        return {1.0, 0.0};
    // A reference into the table stays valid while the recursion adds to it.
    PassMapping& known = passMappings_[&layer];
    if (known.pass == pass_)
        return known.mapping;
    double scale = 1;
    double shift = 0;
    if (auto parent = layer.superlayer_.lock())
        std::tie(scale, shift) = passTimeMapping(*parent);
    // As LYLayer::timeMapping composes them.
    known.mapping = {scale * layer.speed_, (shift - layer.beginTime_) * layer.speed_ + layer.timeOffset_};
    known.pass = pass_;
    return known.mapping;
}

void LYAnimationClock::update()
{
    // This update stands for any turn still queued.
    turnPending_ = false;
    ++turnGeneration_;
    const double now = LYCurrentMediaTime();
    if (!passNeeded_ && now < nextDue_) {
        scheduleTimer(nextEnd_, now);
        return;
    }
    // Taken out for the pass: a delegate told at its end may start another update.
    std::vector<Stop> stops = std::move(stopsScratch_);
    std::vector<Noted> live = std::move(liveScratch_);
    stops.clear();
    live.clear();
    double next = std::numeric_limits<double>::infinity();
    double due = next;
    ++pass_;
    if (passMappings_.size() > 4 * layers_.size() + 256)
        passMappings_.clear();
    // Nothing in the pass notes a layer, so the table is brought in step as the pass goes: a
    // layer kept moves to its new place, one that went or runs nothing more is dropped.
    for (std::size_t index = 0; index < layers_.size(); ++index) {
        auto layer = std::static_pointer_cast<LYLayer>(layers_[index].layer.lock());
        if (!layer || layer->animations_.empty()) {
            if (layer)
                layer->clockSlot_ = kNoSlot;
            continue;
        }
        const auto [scale, shift] = passTimeMapping(*layer);
        const double local = now * scale + shift;
        for (auto it = layer->animations_.begin(); it != layer->animations_.end();) {
            const double end = it->animation->endTime();
            if (!it->told && local >= dueTime(end)) {
                it->told = true;
                if (auto delegate = it->animation->delegate())
                    stops.push_back({std::move(delegate), it->animation});
                if (it->animation->isRemovedOnCompletion()) {
                    it = layer->animations_.erase(it);
                    continue;
                }
            } else if (!it->told && scale > 0) {
                next = std::min(next, (end - shift) / scale);
                due = std::min(due, dueTime(end));
            }
            ++it;
        }
        if (layer->animations_.empty()) {
            layer->clockSlot_ = kNoSlot;
        } else {
            layer->clockSlot_ = live.size();
            live.push_back({layer.get(), std::move(layer)});
        }
    }
    std::swap(layers_, live);
    live.clear();
    liveScratch_ = std::move(live);
    passNeeded_ = !LYLayerTimingsAreIdentity();
    nextEnd_ = next;
    nextDue_ = due;
    scheduleTimer(next, now);
    for (const Stop& stop : stops)
        stop.delegate->animationDidStop(stop.animation, true);
    stops.clear();
    if (stopsScratch_.capacity() < stops.capacity())
        stopsScratch_ = std::move(stops);
}
