#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LYAnimation;
class PWView;

// Removes from the view's layer every animation the predicate answers YES for and, with the flag,
// does the same for every subview, recursively.
void ht_removeAnimationsIncludingSubviewsPredicate(const std::shared_ptr<PWView>& view, bool includeSubviews,
                                                   const std::function<bool(const std::shared_ptr<LYAnimation>&)>& predicate);

// Removes the view's running animations of the named properties and, only when one ran, calls the
// block with the names of those removed.
void ht_removeAnimationsForKeysUpdate(const std::shared_ptr<PWView>& view, const std::vector<std::string>& keys,
                                      const std::function<void(const std::vector<std::string>&)>& update);
