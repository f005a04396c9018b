/*
 * Keeps the process's list of banner targets, tells observers when it changes, and picks the next
 * banner for a target from competing sources. Picking has two phases: sources are peeked and
 * compared first, then the winner alone is asked to give up its item, which is wrapped in a
 * context. The target list and the observers are held weakly, so registering keeps neither alive.
 */
#include "hearthui/HTUIBannerTargetManager.h"

#include "foundation/FNProcessState.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"


std::shared_ptr<HTUIBannerTargetManager> HTUIBannerTargetManager::sharedInstance()
{
    static FNProcessWide<HTUIBannerTargetManager> shared;
    return shared.get();
}

void HTUIBannerTargetManager::registerTargetImplementation(const std::shared_ptr<HTUIBannerTargetImplementation>& target)
{
    // A null or already registered target returns here, so observers hear of a target once per
    // registration.
    if (!target || targets_.contains(target))
        return;
    // The list changes before observers are told, so one that calls targets() from its callback
    // already sees the new entry.
    targets_.add(target);
    observers_.forEach([&](const auto& observer) { observer->bannerTargetManagerDidAddTarget(*this, target); });
}

void HTUIBannerTargetManager::unregisterTargetImplementation(const std::shared_ptr<HTUIBannerTargetImplementation>& target)
{
    if (!targets_.contains(target))
        return;
    targets_.remove(target);
    observers_.forEach([&](const auto& observer) { observer->bannerTargetManagerDidRemoveTarget(*this, target); });
}

std::vector<std::shared_ptr<HTUIBannerTargetBase>> HTUIBannerTargetManager::targets() const
{
    auto living = targets_.allObjects();
    return {living.begin(), living.end()};
}

// The check must hold a callable, since calling an empty std::function throws. It sees only the
// item a source would hand out next; if that is refused, the source is passed over for this call.
std::shared_ptr<HTUIBannerContext>
HTUIBannerTargetDequeueContextFromSourcesWithCheck(const std::shared_ptr<HTUIBannerTargetBase>& target,
                                                   const std::vector<std::shared_ptr<HTUIBannerSource>>& sources,
                                                   const HTUIBannerItemCheck& check)
{
    std::shared_ptr<HTUIBannerSource> chosen;
    int chosenPriority = 0;
    double chosenDate = 0;
    for (const auto& source : sources) {
        auto item = source ? source->peekNextBannerItemForTarget(target) : nullptr;
        if (!item || !check(target, source, item))
            continue;
        const int priority = item->priority();
        const double date = item->sortDate();
        // Higher priority wins whatever the date; equal priorities go to the smaller date. Items
        // (0, date 5), (1, date 9), (1, date 7) choose the third. The strict comparisons leave a
        // full tie with the source listed first.
        if (!chosen || priority > chosenPriority || (priority == chosenPriority && date < chosenDate)) {
            chosen = source;
            chosenPriority = priority;
            chosenDate = date;
        }
    }
    if (!chosen)
        return nullptr;
    // Peeking left the losing sources' items in place. If the winner now hands over nothing, the
    // call returns null without trying a runner-up.
    auto item = chosen->dequeueNextBannerItemForTarget(target);
    if (!item)
        return nullptr;
    return std::make_shared<HTUIBannerContext>(std::move(item), chosen, target);
}

double HTUIBannerViewHeightForTargetIdiom(int idiom)
{
    // Idioms other than 1 all get 64.
    return idiom == 1 ? 80.0 : 64.0;
}
