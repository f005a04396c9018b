#include "testrecipes/HTWipeSnapshotManifestTestRecipe.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "hearthfoundation/HTFLog.h"
#include "switcher/HTAppSwitcherModel.h"
#include "workspace/HTWorkspaceHome.h"

void HTWipeSnapshotManifestTestRecipe::handleVolumeIncrease()
{
    HTApplicationSet applications = HTWorkspaceForegroundApplications();
    if (applications.empty()) {
        for (const auto& item : HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems()) {
            if (!item || item->type() != HTDisplayItemTypeApp)
                continue;
            if (auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier()))
                applications.insert(application);
            break;
        }
    }
    for (const auto& application : applications) {
        HTFLog("[%@] Wiping snapshot manifest...", application->bundleIdentifier());
        const auto& manifest = application->_snapshotManifest();
        manifest->deleteSnapshots(manifest->allSnapshots());
        // A bundle's own launch images come back at once; generated ones when next asked for.
        application->reingestLaunchImagesInSnapshotManifest();
    }
}
