/*
 * Builds, compares and prints fixed sequences of indexes. The adding and removing calls copy the
 * indexes into a new path and leave the receiver as it was, so a path can be shared freely.
 * Equality, hash and compare() all read the whole sequence: equal paths hash alike, and compare()
 * answers Same exactly when they are equal.
 */
#include "foundation/FNIndexPath.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

#include <functional>

FNIndexPath::FNIndexPath(std::vector<std::size_t> indexes) : indexes_(std::move(indexes)) {}

std::shared_ptr<FNIndexPath> FNIndexPath::indexPathWithIndexes(std::vector<std::size_t> indexes)
{
    return std::make_shared<FNIndexPath>(std::move(indexes));
}

std::shared_ptr<FNIndexPath> FNIndexPath::indexPathWithIndex(std::size_t index)
{
    return std::make_shared<FNIndexPath>(std::vector<std::size_t>{index});
}

std::size_t FNIndexPath::indexAtPosition(std::size_t position) const
{
    FN_PARAMETER_ASSERT(position < indexes_.size());
    return indexes_[position];
}

std::shared_ptr<FNIndexPath> FNIndexPath::indexPathByAddingIndex(std::size_t index) const
{
    std::vector<std::size_t> indexes = indexes_;
    indexes.push_back(index);
    return std::make_shared<FNIndexPath>(std::move(indexes));
}

std::shared_ptr<FNIndexPath> FNIndexPath::indexPathByRemovingLastIndex() const
{
    std::vector<std::size_t> indexes = indexes_;
    // pop_back() on an empty vector is undefined, so shortening an empty path gives another empty
    // path.
    if (!indexes.empty())
        indexes.pop_back();
    return std::make_shared<FNIndexPath>(std::move(indexes));
}

FNComparisonResult FNIndexPath::compare(const FNIndexPath& other) const
{
    // The first difference decides: 0 - 3 orders before 0 - 5 - 1 because 3 < 5. Against 0 - 3 - 1
    // both shared positions tie, and the shorter path comes first.
    const std::size_t common = std::min(indexes_.size(), other.indexes_.size());
    for (std::size_t position = 0; position < common; ++position) {
        if (indexes_[position] < other.indexes_[position])
            return FNComparisonResult::Ascending;
        if (indexes_[position] > other.indexes_[position])
            return FNComparisonResult::Descending;
    }
    if (indexes_.size() == other.indexes_.size())
        return FNComparisonResult::Same;
    return indexes_.size() < other.indexes_.size() ? FNComparisonResult::Ascending : FNComparisonResult::Descending;
}

bool FNIndexPath::isEqual(const FNObject* other) const
{
    // The cast yields null for a null pointer or an object of another class, and both compare
    // unequal.
    const auto* path = dynamic_cast<const FNIndexPath*>(other);
    return path && path->indexes_ == indexes_;
}

std::size_t FNIndexPath::hash() const
{
    // Starting from the length separates paths of zeros: where std::hash returns the number
    // itself, the empty path gives 0 and the path 0 gives 31.
    std::size_t hash = indexes_.size();
    for (std::size_t index : indexes_)
        hash = hash * 31 + std::hash<std::size_t>()(index);
    return hash;
}

std::string FNIndexPath::description() const
{
    std::string path;
    for (std::size_t position = 0; position < indexes_.size(); ++position)
        path += (position ? " - " : "") + std::to_string(indexes_[position]);
    return FNFormat("<%@: %p> {length = %lu, path = %@}", className(), this, indexes_.size(), path);
}
