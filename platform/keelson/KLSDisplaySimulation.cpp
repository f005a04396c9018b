/*
 * Holds the simulated displays' state behind one lock and changes it in short locked steps. A step
 * returns what has to follow, such as a level to keep or whether the brightness moved, and the
 * caller acts on it after the lock is released. Two brightness values run side by side: the
 * current level and the user's system level, which is also written to kept state and read back at
 * construction and reset. Overlays are held in a list and are marked dismissed when they leave it.
 */
#include "keelson/KLSDisplaySimulation.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "keelson/KLSDisplayRenderOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Clamped into [0, 1]; nothing, with a log line, for a level that is not a number.
std::optional<float> brightnessLevel(float level, const char* what)
{
    // std::clamp would let NaN through, and since NaN differs from every number, each later
    // comparison would report a change. Infinities do get clamped: a level of 1.4 or infinity
    // becomes 1, and -0.2 becomes 0.
    if (std::isnan(level)) {
        FNLogError("Refusing a %s that is not a number", what);
        return std::nullopt;
    }
    return std::clamp(level, 0.0f, 1.0f);
}

// Any thread may change the level; its observers hear of it on the main queue.
void noteBrightnessChanged(bool changed)
{
    // Called after the state lock is released. Two quick changes post twice, and an observer that
    // reads the level then may already see the second one both times.
    if (changed)
        FNQueue::main()->async(
            [] { FNNotificationCenter::defaultCenter()->postNotificationName(KLSDisplayBrightnessDidChangeNotification); });
}

} // namespace

// The writer and the reader of the kept level share this key; changing it would leave a level kept
// earlier unread.
constexpr const char* kKLSKeptBrightnessKey = "SystemBrightness";
constexpr const char* kKLSKeptDomain = "com.varnel.backlight";

KLSDisplaySimulation::KLSDisplaySimulation() : kept_(std::make_unique<FNKeptState>(kKLSKeptDomain))
{
    takeKeptBrightness();
}

KLSDisplaySimulation::~KLSDisplaySimulation()
{
    // Overlays a shell still holds do not outlive the display that showed them.
    for (const auto& overlay : state_.read(&State::overlays))
        overlay->markDismissed(0);
}

void KLSDisplaySimulation::takeKeptBrightness()
{
    // With no kept number, both levels stay at the 0.5 that State starts with.
    if (const auto kept = kept_->numberForKey(kKLSKeptBrightnessKey, 0, 1))
        state_.with([level = static_cast<float>(*kept)](State& state) {
            state.brightness = level;
            state.systemBrightness = level;
        });
}

void KLSDisplaySimulation::keepSystemBrightness(std::optional<float> level)
{
    if (level)
        kept_->setObjectForKey(static_cast<double>(*level), kKLSKeptBrightnessKey);
}

void KLSDisplaySimulation::resetForTesting()
{
    auto oldOverlays = state_.with([](State& state) {
        auto overlays = std::exchange(state.overlays, {});
        const std::uint64_t generation = state.generation + 1;
        state = State();
        // The generation survives the wipe, one higher, so a transaction begun before the reset no
        // longer matches and cannot push the fresh open count below 0.
        state.generation = generation;
        return overlays;
    });
    kept_ = std::make_unique<FNKeptState>(kKLSKeptDomain);
    takeKeptBrightness();
    for (const auto& overlay : oldOverlays)
        overlay->markDismissed(0);
}

void KLSDisplaySimulation::setScreenBlanked(bool blanked)
{
    state_.with([blanked](State& state) {
        state.screenBlanked = blanked;
        // Blanking and unblanking both clear the announcement, so noteWillUnblank has to come
        // before the unblank; called after it, the flag would stay up until the next call here.
        state.unblankAnnounced = false;
    });
}

void KLSDisplaySimulation::setBrightness(float level, int options)
{
    const std::optional<float> clamped = brightnessLevel(level, "brightness level");
    if (!clamped)
        return;
    std::optional<float> committed;
    const bool changed = state_.with([&](State& state) {
        const bool moved = state.brightness != *clamped;
        state.brightness = *clamped;
        if (options == 1) {
            // The visible level moves at once, while the system level waits. From 0.5, setting 0.8
            // with options 1 inside a transaction gives brightness 0.8 and systemBrightness 0.5
            // until the last transaction ends.
            if (state.openBrightnessTransactions > 0) {
                state.brightnessCommitPending = true;
            } else {
                state.systemBrightness = *clamped;
                committed = *clamped;
            }
        }
        return moved;
    });
    keepSystemBrightness(committed);
    noteBrightnessChanged(changed);
}

void KLSDisplaySimulation::restoreSystemBrightness()
{
    const bool changed = state_.with([](State& state) {
        const bool moved = state.brightness != state.systemBrightness;
        state.brightness = state.systemBrightness;
        // Without this, a transaction still open would at its end make a later temporary level the
        // user's brightness.
        state.brightnessCommitPending = false;
        return moved;
    });
    noteBrightnessChanged(changed);
}

std::shared_ptr<KLSDisplayBrightnessTransaction> KLSDisplaySimulation::beginBrightnessTransaction()
{
    const std::uint64_t generation = state_.with([](State& state) {
        state.openBrightnessTransactions += 1;
        state.brightnessTransactionsBegun += 1;
        return state.generation;
    });
    return std::shared_ptr<KLSDisplayBrightnessTransaction>(new KLSDisplayBrightnessTransaction(
        std::static_pointer_cast<KLSDisplaySimulation>(shared_from_this()), generation));
}

void KLSDisplaySimulation::endBrightnessTransaction(std::uint64_t generation)
{
    const std::optional<float> committed = state_.with([generation](State& state) -> std::optional<float> {
        if (generation != state.generation)
            return std::nullopt;
        state.openBrightnessTransactions -= 1;
        // With two transactions open and a commit pending, the first end lowers the count to 1 and
        // commits nothing; the second reaches 0 and commits the current level.
        if (state.openBrightnessTransactions == 0 && state.brightnessCommitPending) {
            state.systemBrightness = state.brightness;
            state.brightnessCommitPending = false;
            return state.systemBrightness;
        }
        return std::nullopt;
    });
    keepSystemBrightness(committed);
}

// The fade time is not used: the level applies at once. NaN leaves the former minimum in place.
void KLSDisplaySimulation::setMinimumBrightnessLevel(float level, double)
{
    if (const std::optional<float> clamped = brightnessLevel(level, "minimum brightness level"))
        state_.write(&State::minimumBrightnessLevel, *clamped);
}

std::shared_ptr<KLSDisplayRenderOverlay> KLSDisplaySimulation::showRenderOverlay(const std::string& name,
                                                                                 const std::string& displayIdentifier)
{
    auto overlay = std::make_shared<KLSDisplayRenderOverlay>(name, displayIdentifier);
    presentOverlay(overlay);
    return overlay;
}

void KLSDisplaySimulation::presentOverlay(const std::shared_ptr<KLSDisplayRenderOverlay>& overlay)
{
    state_.with([&](State& state) {
        // The display is compared first, so overlays on other displays are never marked dismissed
        // here.
        std::erase_if(state.overlays, [&](const auto& shown) {
            return shown->displayIdentifier() == overlay->displayIdentifier() && shown->markDismissed(0);
        });
        state.overlays.push_back(overlay);
    });
}

std::shared_ptr<KLSDisplayRenderOverlay>
KLSDisplaySimulation::existingOverlayForDisplay(const std::string& displayIdentifier) const
{
    return state_.with([&](const State& state) -> std::shared_ptr<KLSDisplayRenderOverlay> {
        auto found = std::find_if(state.overlays.begin(), state.overlays.end(), [&](const auto& overlay) {
            return overlay->displayIdentifier() == displayIdentifier;
        });
        return found == state.overlays.end() ? nullptr : *found;
    });
}

void KLSDisplaySimulation::dismissOverlay(KLSDisplayRenderOverlay& overlay, double duration)
{
    // Goes on only if this call did the marking. The list is then searched by address, so another
    // overlay on the same display stays.
    if (!overlay.markDismissed(duration))
        return;
    state_.with([&](State& state) {
        std::erase_if(state.overlays, [&](const auto& shown) { return shown.get() == &overlay; });
    });
}

void KLSDisplaySimulation::dismissAllOverlays()
{
    // The list is emptied under the lock, and the overlays are marked after it is released.
    auto overlays = state_.with([](State& state) { return std::exchange(state.overlays, {}); });
    for (const auto& overlay : overlays)
        overlay->markDismissed(0);
}
