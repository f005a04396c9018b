/*
 * Holds the working parts of a bulletin: making a runnable block from an action, comparing
 * bulletins for sorting, and keeping the pictures each observer composed. A launch goes from the
 * block to one process-wide handler, which must be installed by the time the block runs, not when
 * it is made. Composed pictures are stored per observer, with at most one entry for each, and the
 * lookups rely on that.
 */
#include "postwall/POBulletin.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "postwall/POAction.h"
#include "postwall/POObserver.h"

#include <algorithm>
#include <utility>

// The subtitle and message are left out, so lists built by POBulletinsDescription do not carry
// them.
std::string POBulletin::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bulletinID_, "bulletinID");
    builder->appendString(sectionID_, "sectionID");
    builder->appendString(title_, "title");
    return builder->build();
}

namespace {

// A static inside the function is built on first use, so it is ready even for a caller that runs
// during static initialization.
POBulletinLaunchHandler& poBulletinLaunchHandler()
{
    static POBulletinLaunchHandler handler;
    return handler;
}

// Once this block has run, launch actions answer false until a handler is installed again.
const FNProcessStateReset kResetPOBulletinLaunchHandler([] { poBulletinLaunchHandler() = nullptr; });

} // namespace

void POBulletinSetLaunchHandler(POBulletinLaunchHandler handler) { poBulletinLaunchHandler() = std::move(handler); }

// An action's own block wins over anything it names to launch. On the launch path the bulletin
// must already be held by a shared pointer, since the block takes a share of it.
std::function<bool(bool)> POBulletin::actionBlockForActionWithOriginContext(const std::shared_ptr<POAction>& action,
                                                                           int origin,
                                                                           const std::shared_ptr<FNObject>& context,
                                                                           std::function<void(bool)> completion) const
{
    if (!action)
        return nullptr;
    // This path passes a null response and does not call the completion; the block's return value
    // is the whole answer.
    if (action->hasBlock())
        return [action, context](bool) { return action->runWithContextResponse(context, FNValue()); };
    if (!action->hasLaunchAction())
        return nullptr;
    // Held by the block: the bulletin may be withdrawn before the unlock it waits for.
    auto bulletin = std::static_pointer_cast<const POBulletin>(shared_from_this());
    return [bulletin, action, origin, completion](bool) {
        // One line for a launch that opened nothing, refused at once or later.
        auto logged = std::make_shared<bool>(false);
        // The flag is shared by the immediate and the later path, so a handler that refuses and
        // also reports false to the completion still logs once.
        const auto noteNothingOpened = [bulletin, logged] {
            if (!std::exchange(*logged, true))
                FNLog("Nothing opened for the launch action of bulletin %@", bulletin->bulletinID());
        };
        // Stays empty without a completion, so a launch that was taken on and fails later is then
        // not logged.
        std::function<void(bool)> later;
        if (completion)
            later = [completion, noteNothingOpened](bool opened) {
                if (!opened)
                    noteNothingOpened();
                completion(opened);
            };
        // True means only that the handler took the launch on; whether it opened is told through
        // the completion.
        if (const auto& launch = poBulletinLaunchHandler(); launch && launch(*bulletin, *action, origin, later))
            return true;
        noteNothingOpened();
        return false;
    };
}

namespace {

template <typename T> FNComparisonResult poSortCompareValues(const std::optional<T>& first, const std::optional<T>& second)
{
    // A missing value ranks below a present one, and two missing values are equal.
    if (!first || !second)
        return first == second ? FNComparisonResult::Same : first ? FNComparisonResult::Descending : FNComparisonResult::Ascending;
    if (*first < *second)
        return FNComparisonResult::Ascending;
    return *second < *first ? FNComparisonResult::Descending : FNComparisonResult::Same;
}

} // namespace

// These keys must match the ones compareObjectToObject handles; a key unknown there makes every
// pair compare the same.
bool POSortDescriptor::isValid() const
{
    return key_ == "date" || key_ == "recencyDate" || key_ == "bulletinID" || key_ == "title";
}

FNComparisonResult POSortDescriptor::compareObjectToObject(const POBulletin& first, const POBulletin& second) const
{
    FNComparisonResult result = FNComparisonResult::Same;
    if (key_ == "date")
        result = poSortCompareValues(first.date(), second.date());
    else if (key_ == "recencyDate")
        result = poSortCompareValues(first.recencyDate(), second.recencyDate());
    else if (key_ == "bulletinID")
        result = poSortCompareValues(std::optional{first.bulletinID()}, std::optional{second.bulletinID()});
    else if (key_ == "title")
        result = poSortCompareValues(std::optional{first.title()}, std::optional{second.title()});
    // Descending order flips the result, missing values included: dates 10 and 20 compare
    // Ascending and become Descending, and a bulletin without a date moves from first to last.
    if (ascending_ || result == FNComparisonResult::Same)
        return result;
    return result == FNComparisonResult::Ascending ? FNComparisonResult::Descending : FNComparisonResult::Ascending;
}

// Null descriptors and unknown keys are dropped and the rest keep their order; the result may be
// empty.
std::vector<std::shared_ptr<POSortDescriptor>>
POBulletin::validSortDescriptorsFromSortDescriptors(const std::vector<std::shared_ptr<POSortDescriptor>>& descriptors)
{
    std::vector<std::shared_ptr<POSortDescriptor>> valid;
    for (const auto& descriptor : descriptors)
        if (descriptor && descriptor->isValid())
            valid.push_back(descriptor);
    return valid;
}

namespace {

// An address alone could match a new observer created where an old one was freed. For an observer
// held by a shared pointer the weak owner must therefore still be alive and be the one asked; for
// others only the address can be compared.
bool POBulletinComposedImagesAreFor(const POObserver* observer, const std::weak_ptr<const FNObject>& owner, bool owned,
                                    const POObserver& asked)
{
    if (observer != &asked)
        return false;
    if (!owned)
        return true;
    const auto alive = owner.lock();
    return alive && alive.get() == static_cast<const FNObject*>(&asked);
}

} // namespace

std::shared_ptr<FNObject> POBulletin::composedAttachmentImageForKeyWithObserver(const std::string& key, const POObserver& observer) const
{
    for (const auto& composed : composedAttachmentImages_)
        if (POBulletinComposedImagesAreFor(composed.observer, composed.owner, composed.owned, observer)) {
            auto found = composed.images.find(key);
            // The search ends at the observer's entry even if the key is missing, as there is no
            // second entry to try.
            return found == composed.images.end() ? nullptr : found->second;
        }
    return nullptr;
}

FNSize POBulletin::composedAttachmentImageSizeForKeyWithObserver(const std::string& key, const POObserver& observer) const
{
    for (const auto& composed : composedAttachmentImages_)
        if (POBulletinComposedImagesAreFor(composed.observer, composed.owner, composed.owned, observer)) {
            auto found = composed.sizes.find(key);
            return found == composed.sizes.end() ? FNSize{0, 0} : found->second;
        }
    return {0, 0};
}

void POBulletin::_setComposedAttachmentImagesForObserver(std::map<std::string, std::shared_ptr<FNObject>> images, const POObserver& observer,
                                                         std::map<std::string, FNSize> sizes)
{
    // Drops this observer's earlier entry, which keeps one entry per observer, and also clears
    // entries whose observers are gone.
    std::erase_if(composedAttachmentImages_, [&](const ComposedAttachmentImages& composed) {
        return composed.observer == &observer || (composed.owned && composed.owner.expired());
    });
    if (images.empty() && sizes.empty())
        return;
    ComposedAttachmentImages composed;
    composed.observer = &observer;
    composed.owner = observer.weak_from_this();
    // Recorded now because an expired weak pointer cannot later tell an observer that is gone from
    // one never held by a shared pointer.
    composed.owned = !composed.owner.expired();
    composed.images = std::move(images);
    composed.sizes = std::move(sizes);
    composedAttachmentImages_.push_back(std::move(composed));
}

std::string POBulletinsDescription(const std::vector<std::shared_ptr<POBulletin>>& bulletins)
{
    std::string text = "(";
    for (const auto& bulletin : bulletins) {
        // Text longer than the opening parenthesis means something was already written, so a comma
        // is due; an empty list gives "()".
        if (text.size() > 1)
            text += ", ";
        text += bulletin ? bulletin->description() : "(null)";
    }
    return text + ")";
}
