#include "testrecipes/HTSnapshotTestRecipe.h"

#include "applications/HTApplication.h"
#include "foundation/FNLog.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"

void HTSnapshotTestRecipe::_sendRequestWithType(int type)
{
    auto application = HTWorkspaceFrontmostApplication();
    auto scene = application ? application->mainScene() : nullptr;
    if (!scene) {
        FNLogDebug("[HTSnapshotTestRecipe] No active app main scene. Ignoring.");
        return;
    }
    auto settings = scene->settings();
    auto context = std::make_shared<SHSSceneSnapshotContext>(scene->identifier(), kSnapshotName);
    context->setSettings(settings);
    // The frontmost application's scene is on the main display.
    context->setScale(PWScreen::mainScreen()->scale());
    if (settings)
        context->setFrame(FNRect::make(0, 0, settings->frame().width(), settings->frame().height()));
    FNLogDebug("[HTSnapshotTestRecipe] Sending %@ request with %@", type == kRequestTypeSave ? "perform" : "invalidate", *context);
    if (type == kRequestTypeDelete)
        application->deleteSnapshotForContext(context);
    else if (type == kRequestTypeSave)
        application->saveSnapshotForSceneContextCompletion(scene, context, nullptr);
}
