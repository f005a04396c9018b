#include "toolkit/PWApplication.h"

#include "foundation/FNProcessState.h"

#include <mutex>

namespace {

std::mutex applicationMutex;
std::shared_ptr<PWApplication>& sharedStorage()
{
    static std::shared_ptr<PWApplication> application;
    return application;
}

const FNProcessStateReset kResetSharedApplication([] {
    FNProcessState::retire(PWApplication::sharedApplication());
    PWApplication::setSharedApplication(nullptr);
});

} // namespace

std::shared_ptr<PWApplication> PWApplication::sharedApplication()
{
    std::lock_guard lock(applicationMutex);
    return sharedStorage();
}

void PWApplication::setSharedApplication(std::shared_ptr<PWApplication> application)
{
    std::lock_guard lock(applicationMutex);
    sharedStorage() = std::move(application);
}

void PWApplication::_finishLaunching()
{
    auto self = std::static_pointer_cast<PWApplication>(shared_from_this());
    if (auto delegate = this->delegate())
        delegate->applicationDidFinishLaunching(self);
}

void PWApplication::_terminate()
{
    auto self = std::static_pointer_cast<PWApplication>(shared_from_this());
    if (auto delegate = this->delegate())
        delegate->applicationWillTerminate(self);
}
