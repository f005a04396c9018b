#include "hearthfoundation/HTFDeviceLockModel.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr double kBlockMinutes[] = {1, 5, 15, 60};

} // namespace

double HTFDeviceLockModel::blockSecondsAfterFailures(int failures) const
{
    const int step = std::clamp<int>(failures - freeFailedAttempts(), 1, std::size(kBlockMinutes)) - 1;
    return kBlockMinutes[step] * 60;
}

double HTFDeviceLockModel::longestBlockSeconds() const
{
    return kBlockMinutes[std::size(kBlockMinutes) - 1] * 60;
}
