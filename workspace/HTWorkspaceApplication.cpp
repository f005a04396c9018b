#include "workspace/HTWorkspaceApplication.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"

HTWorkspaceApplication::HTWorkspaceApplication(std::shared_ptr<HTApplication> application)
    : application_(std::move(application))
{
    setIdentifier(application_->bundleIdentifier());
}

namespace {

HTLayoutEntityGenerator& generatorStorage()
{
    static HTLayoutEntityGenerator generator = [](const std::string& bundleIdentifier) {
        return std::shared_ptr<HTWorkspaceEntity>(HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier)));
    };
    return generator;
}

} // namespace

const HTLayoutEntityGenerator& HTWorkspaceApplication::sharedEntityGenerator()
{
    return generatorStorage();
}

void HTWorkspaceApplication::setSharedEntityGeneratorForTesting(HTLayoutEntityGenerator generator)
{
    generatorStorage() = std::move(generator);
}

const std::string& HTWorkspaceApplication::bundleIdentifier() const
{
    return application_->bundleIdentifier();
}

bool HTWorkspaceApplication::_supportsLayoutRole(HTLayoutRole role) const
{
    return role == HTLayoutRoleBreadcrumb || role == HTLayoutRolePrimary || role == HTLayoutRoleExternallyManagedPrimary ||
           (HTLayoutRoleIsValid(role) && _isMosaicCapable());
}
