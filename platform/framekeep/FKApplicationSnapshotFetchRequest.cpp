/*
 * Builds sort descriptors and compares two snapshots by one of them; without a comparator the
 * answer is 0, and descending order flips the sign, so -1 becomes 1.
 */
#include "framekeep/FKApplicationSnapshotFetchRequest.h"

std::shared_ptr<FKApplicationSnapshotSortDescriptor>
FKApplicationSnapshotSortDescriptor::sortDescriptorWithKeyAscendingComparator(int key, bool ascending, Comparator comparator)
{
    return std::make_shared<FKApplicationSnapshotSortDescriptor>(key, ascending, std::move(comparator));
}

int FKApplicationSnapshotSortDescriptor::compare(const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) const
{
    const int order = comparator_ ? comparator_(a, b) : 0;
    return ascending_ ? order : -order;
}
