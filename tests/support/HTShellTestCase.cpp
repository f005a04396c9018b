#include "support/HTShellTestCase.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemApp.h"

HTShellTestCase::HTShellTestCase(const std::string& device) : device_(demoDevicePath(device)) {}

HTShellTestCase::~HTShellTestCase()
{
    // A transition still animating ends on the clock, so that nothing it holds (the significant
    // animation count among them) outlives the test.
    try {
        runTransitions();
    } catch (const std::exception& exception) {
        ADD_FAILURE() << "a transition failed to end after the test: " << exception.what();
    }
    PWApplication::setSharedApplication(nullptr);
}

std::string HTShellTestCase::demoDevicePath(const std::string& name)
{
    return std::string(HEARTH_SOURCE_DIR) + "/devices/" + name;
}

void HTShellTestCase::bootLocked()
{
    boot();
    runTransitions();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
}

void HTShellTestCase::boot()
{
    SHCreateSystemApplicationInitialScene();
    hearth_ = std::make_shared<Hearth>();
    hearth_->setDelegate(hearth_);
    PWApplication::setSharedApplication(hearth_);
    hearth_->_finishLaunching();
    runUntilIdle();
}

void HTShellTestCase::allowAutoLock()
{
    const std::string path = "/home/Library/Preferences/com.varnel.hearth.plist";
    auto defaults = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
    if (!defaults || !defaults->isDictionary())
        return;
    defaults->remove("DontLockEver");
    writePlist(path, *defaults);
}

void HTShellTestCase::writePlist(const std::string& devicePath, const FNValue& value)
{
    FNFileManager::defaultManager()->createDirectoryAtPath(FNPathByDeletingLastComponent(devicePath), true);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(value, devicePath, FNPropertyListFormat::Binary));
}
