/*
 * Works out at commit time which applications belong in the foreground of the transaction's
 * display and which must leave it, then adds child scene updates for both groups. The two lists
 * are complete before the first update is added, and the updates share one frame taken from the
 * display's screen. Foreground updates are added before background ones. An application whose main
 * scene has no process gets an audit entry instead of an update.
 */
#include "workspace/HTExternalDisplayUpdateSlaveTransaction.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNLog.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUpdateSceneTransaction.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTExternalDisplayController.h"
#include "workspace/HTSceneManager.h"

#include <algorithm>

namespace {

std::string screensDescription()
{
    std::string text = "(";
    // The opening bracket alone has size 1, so the first screen gets no separator: screens A and B
    // give (A, B).
    for (const auto& screen : PWScreen::screens())
        text += (text.size() > 1 ? ", " : "") + screen->description();
    return text + ")";
}

} // namespace

void HTExternalDisplayUpdateSlaveTransaction::_doWork()
{
    const auto& display = this->display();
    const auto displays = SHDisplayManager::sharedInstance()->connectedDisplays();
    // The display can disconnect between the request and the commit, so it is looked up again
    // among the connected ones before any update is built.
    if (!display || std::find(displays.begin(), displays.end(), display) == displays.end())
        return;
    const auto expected = HTExternalDisplayController::sharedInstance()->expectedForegroundAppsOnDisplay(display);
    std::vector<std::shared_ptr<HTApplication>> toBackground;
    auto registry = HTApplicationController::sharedInstance();
    if (auto manager = _sceneManager())
        for (const auto& scene : manager->externalForegroundApplicationScenes()) {
            const auto& process = scene->clientProcess();
            auto application = process ? registry->applicationWithBundleIdentifier(process->bundleIdentifier()) : nullptr;
            // An application with two foreground scenes here is listed once and so gets one
            // update. Scenes without a client process or a registered application are passed over.
            if (application && std::find(expected.begin(), expected.end(), application) == expected.end() &&
                std::find(toBackground.begin(), toBackground.end(), application) == toBackground.end())
                toBackground.push_back(application);
        }
    auto screen = PWScreen::_screenWithIntegerDisplayID(display->displayID());
    if (!screen)
        FNLog("Warning: Could not find a PWScreen associated with this SHSDisplay: %@ so using the LYDisplay bounds: %@ screens; %@",
              display->description(), FNStringFromRect(display->referenceBounds()), screensDescription());
    // The screen's bounds win; the display's reference bounds stand in when no PWScreen carries
    // its ID.
    const FNRect frame = screen ? screen->bounds() : display->referenceBounds();
    for (const auto& application : expected)
        _addSceneUpdate(application, true, frame);
    for (const auto& application : toBackground)
        _addSceneUpdate(application, false, frame);
}

void HTExternalDisplayUpdateSlaveTransaction::_addSceneUpdate(const std::shared_ptr<HTApplication>& application, bool foreground,
                                                              const FNRect& frame)
{
    _addAuditHistory(foreground ? FNFormat("This app should have a foreground scene: %@", application->bundleIdentifier())
                                : FNFormat("These apps should have a background scene: %@", application->bundleIdentifier()));
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(frame);
    settings->setLevel(1.0);
    settings->setInterfaceOrientation(1);
    settings->setBackgrounded(!foreground);
    // The external scene is given the process of the application's main scene, so an application
    // without that scene or process cannot be updated.
    auto mainScene = application->mainScene();
    auto process = mainScene ? mainScene->clientProcess() : nullptr;
    if (!process) {
        _addAuditHistory(FNFormat("Failed to add an external display scene update for app: %@ (process didn't exist)", application->description()));
        return;
    }
    // The callback below can outlive this call, so it holds the application weakly and returns no
    // client settings once the application is gone.
    std::weak_ptr<HTApplication> weakApplication = application;
    auto update = std::make_shared<SHUpdateSceneTransaction>(
        application->sceneIdentifierForDisplay(display()), process, display(), settings, nullptr, [weakApplication, settings] {
            auto application = weakApplication.lock();
            return application ? application->mainSceneInitialClientSettingsWithSettings(*settings) : nullptr;
        });
    update->setWaitsForSceneCommit(false);
    addChildTransaction(update);
    _addAuditHistory(FNFormat("Successfully added a external display scene update for app: %@", application->description()));
}
