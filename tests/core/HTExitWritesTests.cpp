#include "foundation/FNDevice.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "keelson/KLSApplicationDataStore.h"
#include "support/HTShellProcess.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

constexpr int kApplications = 300;

// A first boot of the real binary on a device of a few hundred applications, ended by SIGTERM the
// moment it says it runs, still leaves every application's data store on the disk, each whole:
// the writes the boot deferred are done on the way out, not dropped.
TEST(HTExitWritesTest, SIGTERMAtTheRunningLineLeavesEveryDataStoreWritten)
{
    FNTemporaryDevice scratch;
    const std::string root = scratch.root() + "/device";
    const std::string make = "'" + TSSourceDirectory() + "/scripts/make-device-with-applications' " + std::to_string(kApplications) +
                             " '" + root + "' > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);

    auto process = HTStartShellProcess(root);
    ASSERT_NE(process->output().find(kHearthIsRunning), std::string::npos) << process->output();
    process->sendSignal(SIGTERM);
    const auto status = process->waitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << process->output();

    FNDevice::setRootPath(root);
    const std::string directory = KLSApplicationDataStore::storeDirectory();
    int bundles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Applications"))
        bundles += entry.path().filename().string().starts_with("Generated");
    ASSERT_GT(bundles, 0);
    for (int index = 0; index < bundles; ++index) {
        const std::string path = directory + "/com.example.generated" + std::to_string(index) + ".plist";
        std::string why;
        const auto store = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &why);
        EXPECT_TRUE(store && store->isDictionary()) << path << ": " << why;
    }
    // Nothing half written is left beside them.
    for (const auto& entry : std::filesystem::directory_iterator(root + directory))
        EXPECT_TRUE(entry.path().extension() == ".plist") << entry.path();
}

} // namespace
