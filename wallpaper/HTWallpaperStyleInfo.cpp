/*
 * Keeps one style request per priority in an array indexed by the priority, and finds the winner
 * by walking it from the top down. Reading, setting and removing first check the index and throw
 * on a bad one. A request counts only while its valid flag is set, and the enumeration that
 * honours this flag serves both the search for the winner and the description.
 */
#include "wallpaper/HTWallpaperStyleInfo.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <stdexcept>

namespace {

void checkIndex(int priority, const char* reason)
{
    if (priority < 0 || priority >= HTWallpaperStylePriorityCount)
        throw std::invalid_argument(reason);
}

} // namespace

HTWallpaperStylePriorityInfo HTWallpaperStyleInfo::priorityInfoForPriority(int priority) const
{
    checkIndex(priority, "Bad index to priorityInfoAtIndex:");
    return priorityInfo_[static_cast<std::size_t>(priority)];
}

void HTWallpaperStyleInfo::setPriorityInfoForPriority(const HTWallpaperStylePriorityInfo& info, int priority)
{
    checkIndex(priority, "Bad index to setPriorityInfo:atIndex:");
    priorityInfo_[static_cast<std::size_t>(priority)] = info;
}

void HTWallpaperStyleInfo::removePriorityInfoForPriority(int priority)
{
    checkIndex(priority, "Bad index to removePriorityInfoForPriority:");
    // Only the flag is cleared and the old transition state stays in the slot, so readers must
    // test valid before using the state.
    priorityInfo_[static_cast<std::size_t>(priority)].valid = false;
}

void HTWallpaperStyleInfo::enumerateValidPrioritiesUsingBlock(const std::function<void(int, bool*)>& block) const
{
    bool stop = false;
    // The flag is tested after each block call, so a block that sets it sees no lower priority.
    // With 1 and 9 valid, the block gets 9 and then 1.
    for (int priority = HTWallpaperStylePriorityCount - 1; priority >= 0 && !stop; --priority)
        if (priorityInfo_[static_cast<std::size_t>(priority)].valid)
            block(priority, &stop);
}

int HTWallpaperStyleInfo::highestValidPriority() const
{
    // This stays -1 when no slot is valid; callers must test for it, since passing -1 on as a
    // priority throws.
    int highest = -1;
    enumerateValidPrioritiesUsingBlock([&](int priority, bool* stop) {
        highest = priority;
        *stop = true;
    });
    return highest;
}

std::shared_ptr<GWDescriptionBuilder> HTWallpaperStyleInfo::succinctDescriptionBuilder() const
{
    return GWDescriptionBuilder::builderWithObject(this);
}

std::shared_ptr<GWDescriptionBuilder> HTWallpaperStyleInfo::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->setActiveMultilinePrefix(prefix);
    builder->appendString(HTStringFromWallpaperStyleTransitionState(styleTransitionState_), "styleTransitionState");
    builder->appendBodySectionWithName("priorityInfo", prefix, [&] {
        enumerateValidPrioritiesUsingBlock([&](int priority, bool*) {
            builder->appendString(HTStringFromWallpaperStyleTransitionState(
                                      priorityInfo_[static_cast<std::size_t>(priority)].styleTransitionState),
                                  HTStringFromWallpaperStylePriority(priority));
        });
    });
    return builder;
}
