#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>

class HTVolumePressBandit;

// The application object's receivers of volume-button presses, held weakly. A press goes to a
// snapshot of them, so a receiver may register or unregister others, or itself, while it is
// told. Main thread.
class HTVolumePressBandits : public FNObject {
public:
    static std::shared_ptr<HTVolumePressBandits> sharedInstance();

    void addVolumePressBandit(const std::shared_ptr<HTVolumePressBandit>& bandit);
    void removeVolumePressBandit(const std::shared_ptr<HTVolumePressBandit>& bandit);
    bool containsVolumePressBandit(const std::shared_ptr<HTVolumePressBandit>& bandit) const;
    // At least one receiver: the volume buttons go to them rather than to the volume.
    bool _hasVolumeBandits() const;
    void _sendBanditsVolumeIncreased();
    void _sendBanditsVolumeDecreased();

private:
    FNWeakCollection<HTVolumePressBandit> bandits_;
};
