/*
 * Takes the system application from its first scene to its exit status. The entry makes the
 * application and its delegate, queues the launch on the main queue and runs the main run loop.
 * When the loop ends, the service's delegate prepares, the application terminates and waiting user
 * defaults are written, in that order. Separate from this path, the application object looks up
 * why its previous run ended and keeps the answer.
 */
#include "stagehand/SHSystemApp.h"

#include "foundation/FNClassRegistry.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLargePageHeap.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNSignalSource.h"
#include "foundation/FNUserDefaults.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSimulatedApplicationNotifications.h"
#include "stagehand/SHSystemService.h"
#include "toolkit/PWScreen.h"


void SHCreateSystemApplicationInitialScene()
{
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setBackgrounded(false);
    SHSceneManager::sharedInstance()->createSceneWithIdentifier(kSHSystemApplicationBundleIdentifier, settings);
}

void SHSystemApplicationDidFinishBooting()
{
    // What the boot built and threw away goes back to the system rather than staying resident.
    FNReturnFreeHeapMemory();
    // The first frame draws the screen into one full-screen surface of 4 bytes a pixel.
    constexpr std::size_t kFirstFrameFullScreenSurfaces = 1;
    const auto screen = PWScreen::mainScreen();
    // Without a screen there is no size to warm the heap for; the free memory has gone back by now
    // in either case.
    if (!screen)
        return;
    const FNSize pixels = screen->currentModeSize();
    // Written as a negated condition so that a NaN size is turned away too, since comparisons with
    // NaN are false. The upper bound keeps the byte count below 4e9 before the sides are converted
    // to integers.
    if (!(pixels.width > 0 && pixels.height > 0 && pixels.width * pixels.height < 1e9))
        return;
    // A mode of 1000 by 2000 pixels asks for 1000 * 2000 * 4 * 1 = 8,000,000 bytes.
    FNPopulateHeapTopInBackground(std::size_t(pixels.width) * std::size_t(pixels.height) * 4 *
                                  kFirstFrameFullScreenSurfaces);
}

int SHSystemAppMain(int, char**, const std::string& applicationClassName, const std::string& delegateClassName)
{
    SHCreateSystemApplicationInitialScene();
    auto application = FNInstantiateClassNamed<SHSystemApp>(applicationClassName);
    if (!application) {
        FNLogError("Unable to instantiate the system application class %@", applicationClassName);
        return 1;
    }
    // The application holds its delegate weakly; this entry keeps it for the life of the process.
    std::shared_ptr<PWApplicationDelegate> delegate =
        delegateClassName == applicationClassName
            ? std::dynamic_pointer_cast<PWApplicationDelegate>(application)
            : std::dynamic_pointer_cast<PWApplicationDelegate>(FNClassRegistry::instantiate(delegateClassName));
    // With equal names the application object itself serves as delegate and no second object is
    // made. A class that does not derive from PWApplicationDelegate fails the cast and ends here
    // as well.
    if (!delegate) {
        FNLogError("Unable to instantiate the application delegate class %@", delegateClassName);
        return 1;
    }
    application->setDelegate(delegate);
    PWApplication::setSharedApplication(application);

    FNRunLoop::main();
    FNInstallTerminationHandlers();
    // Queued rather than called, so that launching takes place on a turn of the main queue. The
    // heap step comes last in the block, because it returns what launching has freed.
    FNQueue::main()->async([application, applicationClassName] {
        application->_finishLaunching();
        // The device's applications start their day with the session.
        SHSimulatedApplicationNotifications::start();
        SHSystemApplicationDidFinishBooting();
        FNLog("%@ is running on the device at %@; SIGINT or SIGTERM ends it", applicationClassName, FNDevice::rootPath());
    });
    FNRunLoop::main()->run();

    // Both calls may still change user defaults, so the final write has to follow them.
    SHSystemService::sharedInstance()->_systemApplicationRunLoopDidEnd();
    application->_terminate();
    // The run loop no longer hands changes on to their writer: what is still waiting is written now.
    FNUserDefaults::synchronizePendingBeforeExit();
    // After a signal with no earlier request this is still the service's initial value,
    // kSHExitStatusClean.
    return SHSystemService::sharedInstance()->exitStatus();
}

std::uint32_t SHSystemApp::lastExitReason() const
{
    // The optional tells a reason of 0 that was already read from one not looked up yet.
    if (lastExitReason_)
        return *lastExitReason_;
    std::uint32_t reason = 0;
    std::string why;
    // A missing record is an ordinary case and leaves 0 without a log line.
    if (FNDevice::hasRootPath() && FNFileManager::defaultManager()->fileExistsAtPath(kSHSystemAppExitRecordPath)) {
        const auto record = FNPropertyListSerialization::propertyListWithContentsOfFile(kSHSystemAppExitRecordPath, nullptr, &why);
        if (!record) {
            FNLog("Scene server: the exit record %@ cannot be read (%@); taken as 0", std::string(kSHSystemAppExitRecordPath), why);
        } else {
            const auto bits = (*record)[kSHSystemAppExitReasonKey].asInteger();
            // The reason must fit 32 unsigned bits: 4294967295 is kept, while -1 is logged and
            // taken as 0.
            if (bits && *bits >= 0 && *bits <= 0xFFFFFFFF)
                reason = static_cast<std::uint32_t>(*bits);
            else
                FNLog("Scene server: the exit record %@ holds no exit reason; taken as 0", std::string(kSHSystemAppExitRecordPath));
        }
    }
    // Stored after a failed read too, so a bad record is read and logged once for this object.
    lastExitReason_ = reason;
    return reason;
}
