#include "testrecipes/HTStatusBarStyleOverridesAssertionTestRecipe.h"

#include "applications/HTApplication.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTStatusBarStyleOverridesSettings.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

std::shared_ptr<HTApplication> htStatusBarRecipeForegroundApplication()
{
    const HTApplicationSet foreground = HTWorkspaceForegroundApplications();
    return foreground.empty() ? nullptr : *foreground.begin();
}

} // namespace

void HTStatusBarStyleOverridesAssertionTestRecipe::handleVolumeIncrease()
{
    auto application = htStatusBarRecipeForegroundApplication();
    if (!application)
        return;
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->statusBarStyleOverridesSettings();
    auto assertion = std::make_shared<HTSStatusBarStyleOverridesAssertion>(
        static_cast<std::uint32_t>(settings->styleOverride()), application->pid(), settings->exclusive(),
        settings->showsWhenForeground());
    assertion->setStatusString(application->displayName());
    assertionsByApp_[application].push_back(assertion);
    std::weak_ptr<HTStatusBarStyleOverridesAssertionTestRecipe> weakSelf =
        std::static_pointer_cast<HTStatusBarStyleOverridesAssertionTestRecipe>(shared_from_this());
    std::weak_ptr<HTSStatusBarStyleOverridesAssertion> weakAssertion = assertion;
    std::weak_ptr<HTApplication> weakApplication = application;
    assertion->acquireWithHandlerInvalidationHandler(nullptr, [weakSelf, weakAssertion, weakApplication] {
        FNQueue::main()->async([weakSelf, weakAssertion, weakApplication] {
            auto self = weakSelf.lock();
            auto ended = weakAssertion.lock();
            auto owner = weakApplication.lock();
            if (self && ended && owner)
                self->_removeAssertionOfApplication(ended.get(), owner);
        });
    });
}

void HTStatusBarStyleOverridesAssertionTestRecipe::handleVolumeDecrease()
{
    auto application = htStatusBarRecipeForegroundApplication();
    auto entry = application ? assertionsByApp_.find(application) : assertionsByApp_.end();
    if (entry == assertionsByApp_.end() || entry->second.empty())
        return;
    auto newest = entry->second.back();
    newest->invalidate();
    _removeAssertionOfApplication(newest.get(), application);
}

void HTStatusBarStyleOverridesAssertionTestRecipe::_removeAssertionOfApplication(const HTSStatusBarStyleOverridesAssertion* assertion,
                                                                               const std::shared_ptr<HTApplication>& application)
{
    auto entry = assertionsByApp_.find(application);
    if (entry == assertionsByApp_.end())
        return;
    std::erase_if(entry->second, [assertion](const auto& held) { return held.get() == assertion; });
    if (entry->second.empty())
        assertionsByApp_.erase(entry);
}
