/*
 * Turns requests to end the shell into three steps: the delegate prepares, the exit status is set
 * and the main run loop is stopped. The entry then reports the loop's end, which prepares the
 * delegate only if no request has done so, and reads the status.
 */
#include "stagehand/SHSystemService.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "stagehand/SHSystemServiceDelegate.h"

std::shared_ptr<SHSystemService> SHSystemService::sharedInstance()
{
    static FNProcessWide<SHSystemService> service;
    return service.get();
}

void SHSystemService::exitAndRelaunch(bool relaunch)
{
    requests_.push_back({Request::ExitAndRelaunch, relaunch ? 1 : 0});
    _prepareDelegateForEnd(false, relaunch);
    // Set after the delegate has prepared, so this request's status stands even if the delegate
    // asks for another end meanwhile.
    exitStatus_ = relaunch ? kSHExitStatusRelaunch : kSHExitStatusClean;
    FNRunLoop::main()->stop();
}

void SHSystemService::prepareForExitAndRelaunch(bool relaunch)
{
    // Only recorded: the delegate is not told, and a later end still prepares it.
    requests_.push_back({Request::PrepareForExitAndRelaunch, relaunch ? 1 : 0});
}

void SHSystemService::endSessionAndRelaunch()
{
    requests_.push_back({Request::SessionEnd, 1});
    FNLog("Simulated system: the user session switched, the shell ends to start in the new one");
    _prepareDelegateForEnd(false, true);
    exitStatus_ = kSHExitStatusRelaunch;
    FNRunLoop::main()->stop();
}

void SHSystemService::shutdownWithOptions(int options)
{
    requests_.push_back({Request::Shutdown, options});
    // Options 1 and 2 both reach the delegate as a reboot, 0 as a power off.
    _prepareDelegateForEnd(true, options != 0);
    FNLog("Simulated device shutting down (options %d)", options);
    exitStatus_ = kSHExitStatusClean;
    FNRunLoop::main()->stop();
}

void SHSystemService::_systemApplicationRunLoopDidEnd()
{
    // An end that was asked for has prepared already; SIGTERM and SIGINT have not.
    if (!preparedForEnd_)
        _prepareDelegateForEnd(false, false);
}

void SHSystemService::_prepareDelegateForEnd(bool shutdown, bool relaunchOrReboot)
{
    // Set before the delegate is looked up, so an end without a delegate counts as prepared too.
    preparedForEnd_ = true;
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    auto self = std::static_pointer_cast<SHSystemService>(shared_from_this());
    if (shutdown)
        delegate->systemServicePrepareForShutdownAndReboot(self, relaunchOrReboot);
    else
        delegate->systemServicePrepareForExitAndRelaunch(self, relaunchOrReboot);
}
