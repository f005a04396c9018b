/*
 * Removes running animations from views, either by asking a predicate about each one, optionally
 * down the whole subview tree, or by property name with a report of what was removed. A null view
 * is ignored by both functions.
 */
#include "animations/PWView+HTAnimations.h"

#include "compositing/LYAnimation.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWView.h"

void ht_removeAnimationsIncludingSubviewsPredicate(const std::shared_ptr<PWView>& view, bool includeSubviews,
                                                   const std::function<bool(const std::shared_ptr<LYAnimation>&)>& predicate)
{
    if (!view || !predicate)
        return;
    const auto& layer = view->layer();
    for (const std::string& key : layer->animationKeys())
        if (auto animation = layer->animationForKey(key); animation && predicate(animation))
            layer->removeAnimationForKey(key);
    if (includeSubviews)
        for (const auto& subview : std::vector(view->subviews()))
            ht_removeAnimationsIncludingSubviewsPredicate(subview, true, predicate);
}

void ht_removeAnimationsForKeysUpdate(const std::shared_ptr<PWView>& view, const std::vector<std::string>& keys,
                                      const std::function<void(const std::vector<std::string>&)>& update)
{
    if (!view)
        return;
    // Removal happens even without an update block; if two keys are asked for and one was running,
    // the block gets just that one.
    const std::vector<std::string> removed = view->removeAnimationsForKeys(keys);
    if (!removed.empty() && update)
        update(removed);
}
