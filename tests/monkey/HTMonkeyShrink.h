#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

// Delta debugging: a shorter list of the items that still fails, found by trying the list with
// parts taken out, finer and finer, until no single item can go (or the trials run out). The list
// given must fail; the items keep their order.
template <typename T>
std::vector<T> HTMonkeyShrink(std::vector<T> items, const std::function<bool(const std::vector<T>&)>& fails, int trials)
{
    std::size_t parts = 2;
    while (items.size() >= 2 && trials > 0) {
        parts = std::min(parts, items.size());
        const std::size_t size = items.size();
        bool reduced = false;
        // The list without one part at a time; a part alone rarely fails where its complement
        // does not, so only complements are tried.
        for (std::size_t part = 0; part < parts && trials > 0; ++part) {
            const std::size_t begin = size * part / parts, end = size * (part + 1) / parts;
            std::vector<T> rest(items.begin(), items.begin() + std::ptrdiff_t(begin));
            rest.insert(rest.end(), items.begin() + std::ptrdiff_t(end), items.end());
            --trials;
            if (fails(rest)) {
                items = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (reduced)
            continue;
        if (parts >= items.size())
            break;
        parts = std::min(items.size(), parts * 2);
    }
    return items;
}
