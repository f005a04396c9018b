#pragma once

#include <cstddef>
#include <cstdint>

// The index that stands for no list, icon or page.
inline constexpr std::size_t kHTIconListNotFound = 2147483647;

// Where an icon sits in a list: row and column, both counted from 1 (values below 1 count from
// the far end: -1 is the last). The not-found value in either part means no position.
struct HTIconCoordinate {
    static constexpr std::int32_t kNotFound = 2147483647;
    std::int32_t row = kNotFound;
    std::int32_t col = kNotFound;
    bool isFound() const { return row != kNotFound && col != kNotFound; }
    bool operator==(const HTIconCoordinate&) const = default;
};

inline HTIconCoordinate HTIconCoordinateMake(std::int32_t row, std::int32_t col)
{
    return {row, col};
}

inline bool HTIconCoordinateIsNotFound(HTIconCoordinate coordinate)
{
    return !coordinate.isFound();
}

// The drop action a finger position proposes while an icon is dragged, relative to the icon under
// the finger.
enum HTIconOrder : int {
    HTIconOrderUnchanged = 0,
    HTIconOrderBefore = 1,
    HTIconOrderOverlapping = 2,
    HTIconOrderAfter = 3,
    HTIconOrderMoveOutOfTheWay = 4,
    HTIconOrderFillPlaceholder = 5,
};

// "unchanged", "before", "overlapping", "after", "move out of the way", "fill placeholder".
const char* HTIconOrderName(HTIconOrder order);
