// What one frame of a launch zoom costs the shell: the pose of the home screen (a page of 24
// icons and a dock of 4, alone or followed by pages up to 1,000 icons) and of the application's
// picture for one fraction of the zoom, as the launch from an icon and the launch from the centre
// compute it on every frame.
#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNClock.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolderWithDock.h"
#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// The demo phone's home screen: pages of 24 icons (one unless asked for more) and a dock of 4,
// shown by a root folder controller in a phone-sized window, with a full-screen application
// picture to zoom.
struct ZoomUpHome {
    explicit ZoomUpHome(int pageIcons = 24)
    {
        window->setFrame(FNRect::make(0, 0, 375, 667));
        window->setHidden(false);
        window->addSubview(fallback);
        root = HTFolder::create<HTRootFolderWithDock>(std::max(5, (pageIcons + 23) / 24), 24);
        root->_setDock(HTIconListModel::withFolderMaxIconCount(root, 4));
        for (int i = 0; i < pageIcons; ++i)
            root->addIcon(leaf("P" + std::to_string(i)));
        for (int i = 0; i < 4; ++i)
            root->dock()->addIcon(leaf("D" + std::to_string(i)));
        controller = HTFolderController::controllerForFolder(
            root, std::make_shared<HTFolderControllerAnimationContext>(nullptr, window, fallback));
        window->addSubview(controller->contentView());
    }
    std::shared_ptr<HTIcon> leaf(const std::string& name)
    {
        auto made = HTLeafIcon::withLeafIdentifierApplicationBundleID(name, name);
        icons.push_back(made);
        return made;
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<PWView> fallback = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    std::shared_ptr<PWView> picture = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    std::vector<std::shared_ptr<HTIcon>> icons;
    std::shared_ptr<HTRootFolderWithDock> root;
    std::shared_ptr<HTFolderController> controller;
};

// Sweeps the fraction over 60 frames of the zoom, one frame per iteration.
void sweep(benchmark::State& state, HTIconAnimator& animator)
{
    int frame = 0;
    for (auto _ : state) {
        animator.setFraction(static_cast<float>(frame) / 60.0f);
        frame = frame == 60 ? 0 : frame + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void zoomUpFromTheIcon(benchmark::State& state, int pageIcons)
{
    ZoomUpHome home(pageIcons);
    auto animator = std::make_shared<HTCrossfadeIconZoomAnimator>(home.controller, home.picture, home.icons[5]);
    animator->setSettings(HTCrossfadeAppLaunchSettings::withDefaultValues<HTCrossfadeAppLaunchSettings>());
    animator->setMasksCorners(true);
    animator->prepare();
    sweep(state, *animator);
    animator->cleanup();
}

void BM_ZoomUpFrameFromTheIcon(benchmark::State& state)
{
    zoomUpFromTheIcon(state, 24);
}
BENCHMARK(BM_ZoomUpFrameFromTheIcon);

// The same frame on a home screen of 1,000 icons (996 on 42 pages and 4 in the dock).
void BM_ZoomUpFrameFromTheIconWith1000Icons(benchmark::State& state)
{
    zoomUpFromTheIcon(state, 996);
}
BENCHMARK(BM_ZoomUpFrameFromTheIconWith1000Icons);

void BM_ZoomUpFrameFromTheCentre(benchmark::State& state)
{
    ZoomUpHome home;
    auto animator = std::make_shared<HTCenterAppIconZoomAnimator>(home.controller, home.picture);
    animator->setSettings(HTCenterAppLaunchSettings::withDefaultValues<HTCenterAppLaunchSettings>());
    animator->prepare();
    sweep(state, *animator);
    animator->cleanup();
}
BENCHMARK(BM_ZoomUpFrameFromTheCentre);

} // namespace
