#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class HTSStatusBarStyleOverridesAssertionData;

// An override bit's holders, held weakly: their connection (or application) holds them.
using HTStatusBarStyleOverridesTable =
    std::map<std::uint32_t, std::vector<std::weak_ptr<HTSStatusBarStyleOverridesAssertionData>>>;
using HTStatusBarStyleOverridesAssertionSet = std::set<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>;

// Files the record under each of its bits; answers the bits that had no holder before.
std::uint32_t HTStatusBarStyleOverridesTableAddAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion,
                                                         HTStatusBarStyleOverridesTable& table);
// Takes it out from under each of its bits; answers the bits left with no holder.
std::uint32_t HTStatusBarStyleOverridesTableRemoveAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion,
                                                            HTStatusBarStyleOverridesTable& table);
