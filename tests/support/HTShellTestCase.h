#pragma once

#include "core/Hearth.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The base of whole-shell tests: a fresh copy of a demo device on the virtual clock, the log
// captured, and the application object made as the system-application entry makes it. boot()
// runs the launch and the main run loop until idle.
class HTShellTestCase : public testing::Test {
protected:
    explicit HTShellTestCase(const std::string& device = "demo-phone");
    ~HTShellTestCase() override;

    static std::string demoDevicePath(const std::string& name);
    void boot();
    void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    // Writes a property list into the device (its directory is made).
    void writePlist(const std::string& devicePath, const FNValue& value);

    std::shared_ptr<Hearth> hearth() const { return hearth_; }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    FNLogCapture log_;

private:
    std::shared_ptr<Hearth> hearth_;
};
