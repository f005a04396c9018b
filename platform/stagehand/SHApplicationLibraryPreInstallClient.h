#pragma once

#include "stagehand/SHApplicationLibraryObserver.h"

#include <functional>

// An observer the library tells of added, updated, removed and demoted applications before its
// other observers, so that what it prepares for them (launch images) is under way before anyone
// shows them; it hears of them only through these operations. Each notice comes with a completion
// the client calls once it is done with it.
class SHApplicationLibraryPreInstallClient : public SHApplicationLibraryObserver {
public:
    using Completion = std::function<void()>;

    virtual void applicationLibrary_willNotify_didAddApplicationsCompletion(SHApplicationLibrary& library, const Infos& added,
                                                                          Completion completion) = 0;
    virtual void applicationLibrary_willNotify_didReplaceApplicationsWithApplicationsCompletion(SHApplicationLibrary& library,
                                                                                              const Infos& applications,
                                                                                              const Infos& updatedApplications,
                                                                                              Completion completion) = 0;
    virtual void applicationLibraryDidRemoveApplicationsCompletion(SHApplicationLibrary& library, const Infos& removed,
                                                                   Completion completion) = 0;
    virtual void applicationLibraryDidDemoteApplicationsCompletion(SHApplicationLibrary& library, const Infos& demoted,
                                                                   Completion completion) = 0;
};
