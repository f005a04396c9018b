// A test program that, unlike the others, asks for no records at its start, as the shell itself
// runs: what the simulated services record of the shell's calls is kept only while a request lives.
#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNBoundedRecord.h"
#include "keelson/KLSServerSimulation.h"
#include "stagehand/SHProcessManager.h"
#include "testsupport/TSRunTests.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class HTRecordKeepingTest : public HTShellTestCase {
protected:
    // Launches Notes, goes home, and ends its process so the next round launches it again.
    void launchNotesAndGoHome()
    {
        auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
        ASSERT_TRUE(notes);
        HTWorkspaceActivateApplicationWithActions(notes, {}, nullptr);
        runTransitions();
        HTWorkspaceActivateHearthWithOptions(true, false, false, {});
        runTransitions();
        auto processes = SHProcessManager::sharedInstance();
        for (const auto& process : processes->applicationProcessesForBundleIdentifier("com.varnel.notes"))
            processes->simulateCrashOfProcess(process);
        runTransitions();
    }
    static std::size_t notesLaunches()
    {
        const auto& record = SHProcessManager::sharedInstance()->recordForTesting();
        return std::ranges::count_if(record, [](const std::string& line) { return line.starts_with("launch com.varnel.notes "); });
    }
    static std::size_t serverCalls() { return KLSServerSimulation::sharedInstance()->callsForTesting().size(); }
};

// Booted and used with nothing asking, the process launches and the event server's calls leave no
// record; while a request lives both are recorded, and once it has gone nothing more is added.
TEST_F(HTRecordKeepingTest, ServicesRecordTheShellsCallsOnlyWhileAsked)
{
    ASSERT_FALSE(FNRecordRequest::isAnyLive());
    boot();
    launchNotesAndGoHome();
    EXPECT_EQ(notesLaunches(), 0u);
    EXPECT_EQ(serverCalls(), 0u);

    {
        const FNRecordRequest asked;
        launchNotesAndGoHome();
        EXPECT_EQ(notesLaunches(), 1u);
        EXPECT_GT(serverCalls(), 0u);
    }
    const std::size_t callsWhileAsked = serverCalls();
    launchNotesAndGoHome();
    EXPECT_EQ(notesLaunches(), 1u);
    EXPECT_EQ(serverCalls(), callsWhileAsked);
}

} // namespace

int main(int argc, char** argv)
{
    return TSRunTests(argc, argv);
}
