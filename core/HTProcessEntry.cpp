#include "core/HTProcessEntry.h"

#include "core/HTDefaults.h"
#include "core/HTSetupManager.h"
#include "core/Hearth.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSApplicationDataStore.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemApp.h"
#include "support/SPSqlite.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>

namespace {
// Thousands of small store files take well under a second; a stuck disk gets this long.
constexpr std::chrono::milliseconds kHTExitWriteBound(10000);
}

int HTProcessMain(int argc, char** argv)
{
    SetAppThreadPriorityForcingFixed(47, true);
    KNEmitTracePoint(0x2B84002C);

    // Lookaside off before any connection exists; the shell itself runs no queries.
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    SPSqliteSetDefaultPageCacheSize(10);
    SPSqliteSetDefaultSharedCacheModeEnabledState(true);

    HTLanguageChangeWatcher::shared().start();
    HTRunUpdateMigrationIfNeeded();
    HTFMappedImageCache::sessionCache()->removeAllObjects();

    Hearth::registerClass();
    const int status = SHSystemAppMain(argc, argv, "Hearth", "Hearth");
    // The run loop has ended, so the main queue hands no more writes on: the data stores' deferred
    // writes and the writer queues' files reach the disk now, but a write that cannot finish does
    // not keep the process from ending.
    KLSApplicationDataStore::handOverDeferredWrites();
    if (!FNQueue::drainForExit(kHTExitWriteBound))
        FNLogError("Ending with writes unfinished after %d ms; files not yet renamed keep their earlier contents",
                   static_cast<int>(kHTExitWriteBound.count()));
    return status;
}

HTLanguageChangeWatcher& HTLanguageChangeWatcher::shared()
{
    static HTLanguageChangeWatcher watcher;
    static const FNProcessStateReset reset([] { watcher = HTLanguageChangeWatcher(); });
    return watcher;
}

void HTLanguageChangeWatcher::start()
{
    if (!observing_) {
        observing_ = true;
        auto center = FCNotifyCenter::sharedInstance();
        auto main = FNQueue::main();
        center->registerDispatch("com.varnel.language.changed", main, [](int) { shared().handleLanguageChanged(); });
        center->registerDispatch("com.varnel.mauvelsteward.LanguageResetReady", main,
                                 [](int) { shared().handleLanguageResetReady(); });
    }
    bootLanguages_ = FNLocale::preferredLanguages();
}

void HTLanguageChangeWatcher::handleLanguageChanged()
{
    // The setup assistant in front of an interface that was unlocked before posts the reset-ready
    // notification when the shell may restart.
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (HTSetupManager::sharedInstance()->isInSetupMode() && lockScreen && lockScreen->hasUIEverBeenLocked() &&
        !lockScreen->isUILocked())
        return;
    checkLanguages(false);
}

void HTLanguageChangeWatcher::handleLanguageResetReady()
{
    checkLanguages(true);
}

void HTLanguageChangeWatcher::checkLanguages(bool synchronizeDefaults)
{
    if (relaunchPending_)
        return;
    if (synchronizeDefaults)
        HTDefaults::localDefaults()->synchronizeDefaults();
    const Languages languages = FNLocale::preferredLanguages();
    if (!languages) {
        FNLogDebug("Unknown language: [FNLocale preferredLanguages] is nil.");
        return;
    }
    auto describe = [](const Languages& list) { return list ? FNValue(FNValue::Array(list->begin(), list->end())) : FNValue(); };
    if (bootLanguages_ && *bootLanguages_ == *languages) {
        FNLog("Got a language change notification but we're not doing anything! Boot languages: %@, new preferred "
              "languages: %@",
              describe(bootLanguages_), describe(languages));
        return;
    }
    relaunchPending_ = true;
    FNLog("Preferred languages have changed from '%@' to '%@'. Relaunching.", describe(bootLanguages_),
          describe(languages));
    auto application = Hearth::sharedApplicationIfExists();
    if (!application)
        std::exit(0);
    application->languageChanged();
}
