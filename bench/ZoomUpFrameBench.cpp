// What one frame of a launch zoom costs the shell: the pose of the home screen (a page of 24
// icons and a dock of 4) and of the application's picture for one fraction of the zoom, as the
// launch from an icon and the launch from the centre compute it on every frame.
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

#include <string>

namespace {

// The demo phone's home screen: a first page of 24 icons and a dock of 4, shown by a root folder
// controller in a phone-sized window, with a full-screen application picture to zoom.
struct ZoomUpHome {
    ZoomUpHome()
    {
        window->setFrame(FNRect::make(0, 0, 375, 667));
        window->setHidden(false);
        window->addSubview(fallback);
        root = HTFolder::create<HTRootFolderWithDock>(5, 24);
        root->_setDock(HTIconListModel::withFolderMaxIconCount(root, 4));
        for (int i = 0; i < 24; ++i)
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

void BM_ZoomUpFrameFromTheIcon(benchmark::State& state)
{
    ZoomUpHome home;
    auto animator = std::make_shared<HTCrossfadeIconZoomAnimator>(home.controller, home.picture, home.icons[5]);
    animator->setSettings(HTCrossfadeAppLaunchSettings::withDefaultValues<HTCrossfadeAppLaunchSettings>());
    animator->setMasksCorners(true);
    animator->prepare();
    sweep(state, *animator);
    animator->cleanup();
}
BENCHMARK(BM_ZoomUpFrameFromTheIcon);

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
