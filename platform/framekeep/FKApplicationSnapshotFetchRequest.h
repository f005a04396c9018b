#pragma once

#include "foundation/FNObject.h"
#include "framekeep/FKApplicationSnapshotManifest.h"

#include <functional>
#include <memory>
#include <vector>

class FKApplicationLaunchCompatibilityInfo;
class FKLaunchStateRequest;

// One key of a fetch's order: a snapshot attribute and how two snapshots compare on it.
class FKApplicationSnapshotSortDescriptor : public FNObject {
public:
    // Negative when the first sorts first, 0 when the key cannot tell them apart.
    using Comparator = std::function<int(const FKApplicationSnapshot& a, const FKApplicationSnapshot& b)>;

    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> sortDescriptorWithKeyAscendingComparator(int key, bool ascending,
                                                                                                       Comparator comparator);

    FKApplicationSnapshotSortDescriptor(int key, bool ascending, Comparator comparator)
        : key_(key), ascending_(ascending), comparator_(std::move(comparator))
    {
    }

    int key() const { return key_; }
    bool ascending() const { return ascending_; }
    int compare(const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) const;

private:
    const int key_;
    const bool ascending_;
    const Comparator comparator_;
};

// What the service makes a launch image from when a fetch finds nothing stored: the
// application's launch interface, the launch the image is for, and how long the caller waits.
class FKApplicationSnapshotGenerationContext : public FNObject {
public:
    FKApplicationSnapshotGenerationContext(std::shared_ptr<FKApplicationLaunchCompatibilityInfo> info,
                                           std::shared_ptr<FKLaunchStateRequest> request, double timeout)
        : compatibilityInfo_(std::move(info)), launchRequest_(std::move(request)), timeout_(timeout)
    {
    }

    const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& compatibilityInfo() const { return compatibilityInfo_; }
    const std::shared_ptr<FKLaunchStateRequest>& launchRequest() const { return launchRequest_; }
    double timeout() const { return timeout_; }

private:
    const std::shared_ptr<FKApplicationLaunchCompatibilityInfo> compatibilityInfo_;
    const std::shared_ptr<FKLaunchStateRequest> launchRequest_;
    const double timeout_;
};

// A query of a manifest group: which snapshots, in which order, and what to generate when none
// is stored.
struct FKApplicationSnapshotFetchRequest {
    FKApplicationSnapshotPredicate predicate;
    // Makes the order's keys, asked only when there is more than one snapshot to put in order.
    std::function<std::vector<std::shared_ptr<FKApplicationSnapshotSortDescriptor>>()> sortDescriptors;
    std::shared_ptr<FKApplicationSnapshotGenerationContext> fallbackGenerationContext;
};
