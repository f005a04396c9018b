#pragma once

#include "framekeep/FKApplicationController.h"
#include "stagehand/SHApplicationLibraryPreInstallClient.h"

#include <memory>

class SHApplicationLibrary;

// The snapshot service's launch-image maker as the shell feeds it: it hears of the application
// library's installs, updates, removals and demotions before anyone else, hands it the storyboard
// applications, and fits its launch requests to the shell's layouts (a phone application on a
// tablet, the narrow side application of the split screen).
class HTFramekeepApplicationController : public FKApplicationController, public SHApplicationLibraryPreInstallClient {
public:
    using Infos = FKApplicationController::Infos;
    using Completion = FKApplicationController::Completion;
    using Requests = FKApplicationController::Requests;

    // Made on first use and registered with the shared application library.
    static std::shared_ptr<HTFramekeepApplicationController> sharedInstance();

    explicit HTFramekeepApplicationController(std::shared_ptr<SHApplicationLibrary> library);
    ~HTFramekeepApplicationController() override;

    // FKApplicationController
    Infos _allApplicationsFilteredBySystemByFramekeep(bool bySystem, bool byFramekeep) override;
    Requests launchRequestsForApplicationWithCompatibilityInfo(const std::shared_ptr<SHApplicationInfo>& application,
                                                               const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info) override;

    // SHApplicationLibraryPreInstallClient
    void applicationLibrary_willNotify_didAddApplicationsCompletion(SHApplicationLibrary& library, const Infos& added,
                                                                   Completion completion) override;
    void applicationLibrary_willNotify_didReplaceApplicationsWithApplicationsCompletion(SHApplicationLibrary& library,
                                                                                       const Infos& applications,
                                                                                       const Infos& updatedApplications,
                                                                                       Completion completion) override;
    void applicationLibraryDidRemoveApplicationsCompletion(SHApplicationLibrary& library, const Infos& removed,
                                                           Completion completion) override;
    void applicationLibraryDidDemoteApplicationsCompletion(SHApplicationLibrary& library, const Infos& demoted,
                                                           Completion completion) override;

private:
    void forgetApplicationsCompletion(const Infos& applications, const Completion& completion);

    const std::shared_ptr<SHApplicationLibrary> _applicationLibrary;
};
