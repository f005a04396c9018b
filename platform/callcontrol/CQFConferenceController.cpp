/*
 * Finds the video-call framework's bundle by its fixed path on the device.
 */
#include "callcontrol/CQFConferenceController.h"

#include "foundation/FNBundle.h"

std::shared_ptr<FNBundle> CQFConferenceController::bundle()
{
    return FNBundle::bundleWithPath("/System/Library/PrivateFrameworks/Conference.framework");
}
