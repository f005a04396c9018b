#pragma once

#include <functional>
#include <memory>

class LYAnimation;
class PWView;

// Removes from the view's layer every animation the predicate answers YES for and, with the flag,
// does the same for every subview, recursively.
void ht_removeAnimationsIncludingSubviewsPredicate(const std::shared_ptr<PWView>& view, bool includeSubviews,
                                                   const std::function<bool(const std::shared_ptr<LYAnimation>&)>& predicate);
