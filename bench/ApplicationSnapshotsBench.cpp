// What applications' pictures cost the shell: the main thread's share of saving a full-screen
// picture (the rest is written on the snapshot queue), and choosing the picture to show among 50.
#include "BenchShell.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

namespace {

// The demo phone at rest with Notes launched.
struct NotesRunning {
    NotesRunning()
    {
        shell = BenchBootToHomeScreen();
        notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
        HTWorkspaceActivateApplicationWithActions(notes, {}, nullptr);
        BenchSettleTransitions();
        scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.notes");
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
    std::shared_ptr<HTApplication> notes;
    std::shared_ptr<SHScene> scene;
};

// One shell per process: the shell boots once.
NotesRunning& notesRunning()
{
    static NotesRunning shell;
    return shell;
}

} // namespace

// The save call alone: the picture taken and handed off; the writing is waited for outside the timing.
static void BM_FullScreenSaveMainThread(benchmark::State& state)
{
    NotesRunning& shell = notesRunning();
    auto context = std::make_shared<SHSSceneSnapshotContext>("com.varnel.notes", "");
    context->setFrame(PWScreen::mainScreen()->_referenceBounds());
    context->setScale(PWScreen::mainScreen()->scale());
    for (auto _ : state) {
        shell.notes->saveSnapshotForSceneContextCompletion(shell.scene, context, nullptr);
        state.PauseTiming();
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullScreenSaveMainThread)->Unit(benchmark::kMillisecond);

// Choosing among 50 pictures of every kind, scale, orientation and name.
static void BM_ChooseAmongFiftyPictures(benchmark::State& state)
{
    NotesRunning& shell = notesRunning();
    const auto& manifest = shell.notes->_snapshotManifest();
    // Benchmark runs the function more than once; the pictures go in once.
    for (int i = int(manifest->allSnapshots().size()); i < 50; ++i) {
        auto snapshot = std::make_shared<FKApplicationSnapshot>(FNSize{375, 667}, 1 + i % 4, 1 + i % 3);
        snapshot->setGroupID("com.varnel.notes");
        snapshot->setContentType(i % 3);
        if (i % 5)
            snapshot->setName("Picture" + std::to_string(i % 7));
        snapshot->setRequiredOSVersion(i % 2 ? "9.3" : "10.0");
        manifest->addSnapshot(snapshot);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            shell.notes->snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                std::string("Picture3"), "com.varnel.notes", FNSize{375, 667}, 2, ~0u, ~0u, 1));
}
BENCHMARK(BM_ChooseAmongFiftyPictures)->Unit(benchmark::kMicrosecond);
