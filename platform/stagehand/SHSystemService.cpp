#include "stagehand/SHSystemService.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"

std::shared_ptr<SHSystemService> SHSystemService::sharedInstance()
{
    static FNProcessWide<SHSystemService> service;
    return service.get();
}

void SHSystemService::exitAndRelaunch(bool relaunch)
{
    requests_.push_back({Request::ExitAndRelaunch, relaunch ? 1 : 0});
    exitStatus_ = relaunch ? kSHExitStatusRelaunch : kSHExitStatusClean;
    FNRunLoop::main()->stop();
}

void SHSystemService::prepareForExitAndRelaunch(bool relaunch)
{
    requests_.push_back({Request::PrepareForExitAndRelaunch, relaunch ? 1 : 0});
}

void SHSystemService::shutdownWithOptions(int options)
{
    requests_.push_back({Request::Shutdown, options});
    FNLog("Simulated device shutting down (options %d)", options);
    exitStatus_ = kSHExitStatusClean;
    FNRunLoop::main()->stop();
}
