#include "overlook/OLPictureInPictureSimulation.h"

#include "foundation/FNProcessState.h"

#include <algorithm>

std::shared_ptr<OLPictureInPictureSimulation> OLPictureInPictureSimulation::sharedInstance()
{
    static FNProcessWide<OLPictureInPictureSimulation> shared;
    return shared.get();
}

void OLPictureInPictureSimulation::setProcessPlaysVideo(int processIdentifier, const std::string& bundleIdentifier,
                                                        FNSize naturalSize)
{
    std::lock_guard lock(mutex_);
    std::erase_if(videos_, [&](const PlayingVideo& video) { return video.processIdentifier == processIdentifier; });
    videos_.push_back({processIdentifier, bundleIdentifier, naturalSize});
}

void OLPictureInPictureSimulation::stopPlayingVideo(int processIdentifier)
{
    std::lock_guard lock(mutex_);
    std::erase_if(videos_, [&](const PlayingVideo& video) { return video.processIdentifier == processIdentifier; });
}

std::vector<OLPictureInPictureSimulation::PlayingVideo> OLPictureInPictureSimulation::playingVideos() const
{
    std::lock_guard lock(mutex_);
    return videos_;
}

void OLPictureInPictureSimulation::setStartAnswer(StartAnswer answer, double delay)
{
    std::lock_guard lock(mutex_);
    answer_ = answer;
    delay_ = std::max(0.0, delay);
}

OLPictureInPictureSimulation::StartAnswer OLPictureInPictureSimulation::startAnswer() const
{
    std::lock_guard lock(mutex_);
    return answer_;
}

double OLPictureInPictureSimulation::startDelay() const
{
    std::lock_guard lock(mutex_);
    return delay_;
}

std::shared_ptr<OLPictureInPictureController> OLPictureInPictureSimulation::controller() const
{
    std::lock_guard lock(mutex_);
    return controller_.lock();
}

void OLPictureInPictureSimulation::_setController(const std::shared_ptr<OLPictureInPictureController>& controller)
{
    std::lock_guard lock(mutex_);
    controller_ = controller;
}
