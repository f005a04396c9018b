#pragma once

#include "foundation/FNComparisonResult.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// An immutable sequence of unsigned indexes, a path into a tree of nested lists. Paths compare
// lexicographically; a path that is a prefix of another orders before it.
class FNIndexPath : public FNObject {
public:
    explicit FNIndexPath(std::vector<std::size_t> indexes = {});

    static std::shared_ptr<FNIndexPath> indexPathWithIndexes(std::vector<std::size_t> indexes);
    static std::shared_ptr<FNIndexPath> indexPathWithIndex(std::size_t index);

    std::size_t length() const { return indexes_.size(); }
    // The index at the position; the position must be below the length.
    std::size_t indexAtPosition(std::size_t position) const;
    const std::vector<std::size_t>& indexes() const { return indexes_; }

    std::shared_ptr<FNIndexPath> indexPathByAddingIndex(std::size_t index) const;
    std::shared_ptr<FNIndexPath> indexPathByRemovingLastIndex() const;

    FNComparisonResult compare(const FNIndexPath& other) const;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    // "<FNIndexPath: 0x...> {length = 2, path = 0 - 3}"
    std::string description() const override;

private:
    const std::vector<std::size_t> indexes_;
};

using FNIndexPathRef = std::shared_ptr<FNIndexPath>;
