#include "device/HTMediaController.h"

#include "audio/AQSystemController.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"

namespace {

constexpr const char* kMediaCategory = "Audio/Video";

} // namespace

std::shared_ptr<HTMediaController> HTMediaController::sharedInstance()
{
    static FNProcessWide<HTMediaController> controller;
    return controller.get();
}

bool HTMediaController::muted() const
{
    return AQSystemController::sharedInstance()->attributeForKey(AQSystemController_FullMuteAttribute).boolValue();
}

float HTMediaController::volume() const
{
    if (muted())
        return 0;
    float volume = 0.5f;
    AQSystemController::sharedInstance()->getVolumeForCategory(&volume, kMediaCategory);
    return volume;
}

void HTMediaController::setVolume(float volume)
{
    pendingVolumeChange_ = volume;
    if (volumeCommitTimer_)
        return;
    std::weak_ptr<HTMediaController> weakSelf = std::static_pointer_cast<HTMediaController>(shared_from_this());
    volumeCommitTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(0.07, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_commitVolumeChange();
    });
}

void HTMediaController::_commitVolumeChange()
{
    AQSystemController::sharedInstance()->setVolumeToForCategory(pendingVolumeChange_, kMediaCategory);
    _cancelPendingVolumeChange();
}

void HTMediaController::_cancelPendingVolumeChange()
{
    if (volumeCommitTimer_)
        volumeCommitTimer_->invalidate();
    volumeCommitTimer_.reset();
}
