/*
 * Holds one application's settings, actions and orientation for a single launch. Entities come
 * from the factory or from a replaceable generator, which turns a bundle identifier into a new
 * entity and passes on nullptr for an unknown one. The application can be unbound later, so
 * orientation, process settings and layout roles are answered without one too.
 */
#include "workspace/HTWorkspaceApplication.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTProcessSettings.h"
#include "foundation/FNAssert.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWMutableSettings.h"

// The entity starts with copies of the application's bags, so this launch's settings never leak
// into the application's own.
HTWorkspaceApplication::HTWorkspaceApplication(std::shared_ptr<HTApplication> application)
    : application_(std::move(application))
{
    // The argument has been moved from by now, so the member is checked instead, before the lines
    // below dereference it.
    FN_PARAMETER_ASSERT(application_ != nullptr);
    bundleIdentifier_ = application_->bundleIdentifier();
    setIdentifier(bundleIdentifier_);
    if (const auto bag = application_->_activationSettings())
        applyActivationSettings(bag->settings());
    if (const auto bag = application_->_deactivationSettings())
        applyDeactivationSettings(bag->settings());
    // Set after the bag is applied, so it wins over what the bag says about suspension.
    if (application_->shouldLaunchSuspendedAlways())
        setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    processSettings_ = application_->_processSettings();
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplication::entityForApplicationActions(
    std::shared_ptr<HTApplication> application, Actions actions)
{
    if (!application)
        return nullptr;
    auto entity = std::make_shared<HTWorkspaceApplication>(std::move(application));
    entity->actions_ = std::move(actions);
    return entity;
}

int HTWorkspaceApplication::_mainDisplayPreferredInterfaceOrientation() const
{
    if (const int stored = HTWorkspaceEntity::_mainDisplayPreferredInterfaceOrientation())
        return stored;
    return application_ ? application_->activationInterfaceOrientationForOrientation(0) : 0;
}

// An unsupported orientation is dropped and the earlier value stays, so a caller who must know the
// outcome reads the getter afterwards.
void HTWorkspaceApplication::_setMainDisplayPreferredInterfaceOrientation(int orientation)
{
    if (orientation != 0 && application_ && application_->_mainSceneSupportsInterfaceOrientation(orientation))
        HTWorkspaceEntity::_setMainDisplayPreferredInterfaceOrientation(orientation);
}

bool HTWorkspaceApplication::boolForProcessSetting(int key) const
{
    return processSettings_ && processSettings_->boolForSetting(static_cast<GWSettingKey>(key));
}

void HTWorkspaceApplication::clearProcessSettings()
{
    if (processSettings_)
        processSettings_->clearProcessSettings();
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplication::copy() const
{
    auto copy = std::static_pointer_cast<HTWorkspaceApplication>(HTWorkspaceEntity::copy());
    copy->bundleIdentifier_ = bundleIdentifier_;
    // A new entity takes its application's process settings in the constructor; dropping them here
    // lets a null bag copy as null and keeps the copy's bag separate from this one.
    copy->processSettings_ = nullptr;
    copy->actions_ = actions_;
    if (processSettings_) {
        copy->processSettings_ = std::make_shared<HTProcessSettings>();
        copy->processSettings_->applySettings(processSettings_.get());
    }
    return copy;
}

namespace {

HTLayoutEntityGenerator defaultGenerator()
{
    return [](const std::string& bundleIdentifier) {
        return std::shared_ptr<HTWorkspaceEntity>(HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier)));
    };
}

HTLayoutEntityGenerator& generatorStorage()
{
    // A function-local static is built on first use, so it is ready even for static initialisers
    // in other files.
    static HTLayoutEntityGenerator generator = defaultGenerator();
    return generator;
}

const FNProcessStateReset kResetGenerator([] { generatorStorage() = defaultGenerator(); });

} // namespace

const HTLayoutEntityGenerator& HTWorkspaceApplication::sharedEntityGenerator()
{
    return generatorStorage();
}

void HTWorkspaceApplication::setSharedEntityGeneratorForTesting(HTLayoutEntityGenerator generator)
{
    generatorStorage() = std::move(generator);
}


bool HTWorkspaceApplication::_supportsLayoutRole(HTLayoutRole role) const
{
    // Three roles are open to any application; every other valid role needs a mosaic capable one,
    // which by default rules out an entity with no application bound.
    return role == HTLayoutRoleBreadcrumb || role == HTLayoutRolePrimary || role == HTLayoutRoleExternallyManagedPrimary ||
           (HTLayoutRoleIsValid(role) && _isMosaicCapable());
}

bool HTWorkspaceApplication::_isMosaicCapable() const
{
    return application_ && application_->isMosaicCapable();
}
