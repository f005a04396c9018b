/*
 * Keeps launch images in step with the installed applications and shapes the requests they are
 * made from. The shared controller observes the application library: additions and replacements
 * lead to capturing or updating images, while removals and demotions lead to discarding them. The
 * library's completion is passed along or called at the end of each path. Launch requests come
 * from the base class and are then adjusted for phone applications on a tablet or extended with
 * side-layout widths.
 */
#include "applications/HTFramekeepApplicationController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNValue.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "applications/HTApplicationInfo.h"
#include "hearthuiservices/HTUICommon.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"

std::shared_ptr<HTFramekeepApplicationController> HTFramekeepApplicationController::sharedInstance()
{
    static FNProcessWide<HTFramekeepApplicationController> shared([] {
        auto controller = std::make_shared<HTFramekeepApplicationController>(SHApplicationLibrary::sharedInstance());
        // Registration passes the shared pointer, so it is done here and not in the constructor,
        // where no owner exists yet.
        controller->_applicationLibrary->addObserver(controller);
        controller->_captureLaunchImagesForApplicationsWithoutAny();
        return controller;
    });
    return shared.get();
}

HTFramekeepApplicationController::HTFramekeepApplicationController(std::shared_ptr<SHApplicationLibrary> library)
    : _applicationLibrary(std::move(library))
{
}

HTFramekeepApplicationController::~HTFramekeepApplicationController()
{
    if (_applicationLibrary)
        _applicationLibrary->removeObserver(this);
}

// The two filters combine: with both flags set, an application must pass both, and with neither,
// the whole installed list is returned. Without a library the result is empty.
FKApplicationController::Infos HTFramekeepApplicationController::_allApplicationsFilteredBySystemByFramekeep(bool bySystem,
                                                                                                            bool byFramekeep)
{
    Infos applications = _applicationLibrary ? _applicationLibrary->allInstalledApplications() : Infos{};
    if (bySystem)
        std::erase_if(applications, [](const auto& application) { return application->type() != SHApplicationTypeSystem; });
    if (byFramekeep && !applications.empty()) {
        std::erase_if(applications, [](const auto& application) {
            // The information the library read from the bundle: reading every bundle again here
            // cost a first boot two reads of each application's information.
            const FNValue& info = application->infoDictionary();
            // An application is dropped only when both keys are absent; either one is enough to
            // keep it.
            return info["FKLaunchStoryboardName"].isNull() && info["FKLaunchStoryboards"].isNull();
        });
    }
    return applications;
}

FKApplicationController::Requests HTFramekeepApplicationController::launchRequestsForApplicationWithCompatibilityInfo(
    const std::shared_ptr<SHApplicationInfo>& application, const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info)
{
    // A null application counts as not being a tablet one, so on a tablet it gets the phone
    // fallback size below.
    const bool tabletApplication = application && application->supportsDeviceFamily(2);
    const bool sideWidth = tabletApplication && HTLayoutSupportsSideLayoutRole();
    const bool phoneOnTablet = !tabletApplication && HTApplicationInfo::currentEnvironment().isTablet;
    // The qualified call runs the base implementation; an unqualified one would call this override
    // again without end.
    const Requests base = FKApplicationController::launchRequestsForApplicationWithCompatibilityInfo(application, info);
    Requests requests;
    for (const auto& request : base) {
        if (phoneOnTablet)
            request->referenceSize = HTPhoneOnPadFallbackLaunchSize();
        requests.push_back(request);
        // Each side request directly follows the one it was copied from, so base requests A and B
        // become A, side A, B, side B. Side copies are made only for tablet applications, so they
        // do not receive the phone fallback size.
        if (sideWidth) {
            auto side = request->copy();
            // Taking the first element is valid because the loop body runs only when base is not
            // empty.
            side->naturalSize = {HTLayoutDefaultSideLayoutElementWidth(), base.front()->naturalSize.height};
            requests.push_back(std::move(side));
        }
    }
    return requests;
}

void HTFramekeepApplicationController::applicationLibrary_willNotify_didAddApplicationsCompletion(SHApplicationLibrary&,
                                                                                                 const Infos& added,
                                                                                                 Completion completion)
{
    _captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(added, std::move(completion));
}

void HTFramekeepApplicationController::applicationLibrary_willNotify_didReplaceApplicationsWithApplicationsCompletion(
    SHApplicationLibrary&, const Infos& applications, const Infos& updatedApplications, Completion completion)
{
    // The two lists must be the same length, but only the updated one is used after this check.
    FN_PARAMETER_ASSERT_TEXT(applications.size() == updatedApplications.size(), "[applications count] == [updatedApplications count]");
    _captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(updatedApplications, std::move(completion));
}

void HTFramekeepApplicationController::applicationLibraryDidRemoveApplicationsCompletion(SHApplicationLibrary&, const Infos& removed,
                                                                                        Completion completion)
{
    forgetApplicationsCompletion(removed, completion);
}

void HTFramekeepApplicationController::applicationLibraryDidDemoteApplicationsCompletion(SHApplicationLibrary&, const Infos& demoted,
                                                                                        Completion completion)
{
    // Demotion is handled exactly like removal: the cached launch images go and the applications
    // are forgotten.
    forgetApplicationsCompletion(demoted, completion);
}

void HTFramekeepApplicationController::forgetApplicationsCompletion(const Infos& applications, const Completion& completion)
{
    _removeCachedLaunchImagesForApplicationsForgettingApps(applications, true);
    // The completion may be empty. Otherwise it runs before this method returns, after the removal
    // call.
    if (completion)
        completion();
}
