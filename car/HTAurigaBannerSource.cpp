/*
 * Queues banner items and hands them over, oldest first, to the one target whose identifier
 * matches the pointer given at construction. Control runs by pull: enqueueItem() only stores the
 * item and signals, and the target then takes items through dequeueNextBannerItemForTarget() and
 * asks for a view when it has a context. _start() needs an object already owned by a shared_ptr,
 * because it passes shared_from_this() to the manager; until a matching target is attached, items
 * wait in enqueuedItems_.
 */
#include "car/HTAurigaBannerSource.h"

#include "car/HTAurigaBannerItem.h"
#include "car/HTAurigaBannerView.h"
#include "foundation/FNAssert.h"
#include "hearthui/HTUIBannerContext.h"

#include <algorithm>
#include <utility>

HTAurigaBannerSource::HTAurigaBannerSource(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                           const void* allowedTargetIdentifier)
    : configuration_(std::move(configuration)), allowedTargetIdentifier_(allowedTargetIdentifier)
{
    FN_ASSERT(configuration_ != nullptr, "must pass a configuration");
    FN_ASSERT(allowedTargetIdentifier_ != nullptr, "must pass an allowed target identifier");
}

// The manager gets the raw pointer because shared_from_this() can no longer yield an owner during
// destruction.
HTAurigaBannerSource::~HTAurigaBannerSource() { HTUIBannerTargetManager::sharedInstance()->removeObserver(this); }

void HTAurigaBannerSource::_start()
{
    auto manager = HTUIBannerTargetManager::sharedInstance();
    manager->addObserver(std::static_pointer_cast<HTAurigaBannerSource>(FNObject::shared_from_this()));
    // A target already there is attached at once.
    for (const auto& target : manager->targets())
        bannerTargetManagerDidAddTarget(*manager, target);
}

void HTAurigaBannerSource::bannerTargetManagerDidAddTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>& target)
{
    // Identifiers are compared by address. A second report of the attached target does nothing, so
    // the replay in _start() cannot register it twice.
    if (!target || target->bannerTargetIdentifier() != allowedTargetIdentifier_ || target == target_)
        return;
    target_ = target;
    // Registration comes before the signal: HTAurigaBannerTarget answers a signal by asking its
    // registered sources, so items queued before attachment would otherwise not be found.
    target_->registerSource(asSource());
    if (!enqueuedItems_.empty())
        target_->signalSource(asSource());
}

void HTAurigaBannerSource::bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>& target)
{
    if (!target || target != target_)
        return;
    // target_ is cleared first because unregistering can dismiss a banner and call observers,
    // which then already see this source as detached.
    auto detached = std::exchange(target_, nullptr);
    detached->unregisterSource(asSource());
}

void HTAurigaBannerSource::enqueueItem(const std::shared_ptr<HTAurigaBannerItem>& item)
{
    if (!item)
        return;
    enqueuedItems_.push_back(item);
    if (target_)
        target_->signalSource(asSource());
}

std::shared_ptr<HTUIBannerItem> HTAurigaBannerSource::peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&)
{
    return enqueuedItems_.empty() ? nullptr : enqueuedItems_.front();
}

std::shared_ptr<HTUIBannerItem> HTAurigaBannerSource::dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&)
{
    if (enqueuedItems_.empty())
        return nullptr;
    auto item = enqueuedItems_.front();
    enqueuedItems_.erase(enqueuedItems_.begin());
    return item;
}

std::shared_ptr<PWView> HTAurigaBannerSource::newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    FN_ASSERT(context && context->source().get() == static_cast<HTUIBannerSource*>(this), "%s sent to incorrect source(%p) -> %@",
              "newBannerViewForContext", static_cast<const void*>(this), context ? context->description() : std::string("(null)"));
    return HTAurigaBannerView::viewWithConfigurationContext(configuration_, context);
}

std::shared_ptr<HTAurigaBannerItem> HTAurigaBannerSource::currentItemFromTarget() const
{
    if (!target_)
        return nullptr;
    // shared_from_this() gives a pointer to const in a const method, while the target takes a
    // non-const source.
    auto self = std::const_pointer_cast<HTAurigaBannerSource>(std::static_pointer_cast<const HTAurigaBannerSource>(FNObject::shared_from_this()));
    auto context = target_->currentBannerContextForSource(self);
    if (!context)
        return nullptr;
    auto item = std::dynamic_pointer_cast<HTAurigaBannerItem>(context->item());
    FN_ASSERT(item != nullptr, "target/source inconsistency error: expected subclass of HTAurigaBannerItem");
    return item;
}

void HTAurigaBannerSource::dismissCurrentItemFromTarget()
{
    if (target_)
        target_->dismissCurrentBannerContextForSource(asSource());
}

std::vector<std::size_t> HTAurigaBannerSource::indexesOfEnqueuedItemsMatchingContext(const std::shared_ptr<FNObject>& context) const
{
    std::vector<std::size_t> indexes;
    for (std::size_t index = 0; index < enqueuedItems_.size(); ++index)
        if (enqueuedItems_[index]->matchesContext(context))
            indexes.push_back(index);
    return indexes;
}

void HTAurigaBannerSource::removeEnqueuedItemsAtIndexes(const std::vector<std::size_t>& indexes)
{
    std::vector<std::size_t> sorted = indexes;
    // Sorting through reverse iterators gives descending order, so each erase leaves the lower
    // indexes valid. For items a, b, c, d and indexes {1, 3, 1}, the list becomes {3, 1} and a, c
    // remain; without the duplicate removal the second 1 would also erase c.
    std::sort(sorted.rbegin(), sorted.rend());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::size_t index : sorted)
        if (index < enqueuedItems_.size())
            enqueuedItems_.erase(enqueuedItems_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t HTAurigaBannerSource::enumerateAllItemsMatchingContextWithBlock(
    const std::shared_ptr<FNObject>& context, const std::function<void(const std::shared_ptr<HTAurigaBannerItem>&)>& block)
{
    std::size_t matched = 0;
    if (auto current = currentItemFromTarget(); current && current->matchesContext(context)) {
        ++matched;
        block(current);
    }
    // The block may enqueue or remove items, which would invalidate iterators into enqueuedItems_.
    // Iterating over a copy also means that an item removed by the block is still visited.
    const auto snapshot = enqueuedItems_;
    for (const auto& item : snapshot)
        if (item->matchesContext(context)) {
            ++matched;
            block(item);
        }
    return matched;
}
