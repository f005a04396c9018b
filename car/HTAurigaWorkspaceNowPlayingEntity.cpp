/*
 * Wraps an application entity so that a car layout can hold it as a now-playing element. The
 * constructor copies the application, takes over its settings and derives an identifier from it.
 * Copies and generated entities both go back through entityForApplication, so they get the same
 * set-up as a first one.
 */
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"

#include "workspace/HTWorkspaceApplication.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

namespace {

constexpr const char* kHTAurigaNowPlayingIdentifierFormat = "com.varnel.Hearth.Car.NowPlaying-%@";

} // namespace

HTAurigaWorkspaceNowPlayingEntity::HTAurigaWorkspaceNowPlayingEntity(const std::shared_ptr<HTWorkspaceApplication>& application)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    application_ = std::static_pointer_cast<HTWorkspaceApplication>(application->copy());
    // Both groups of settings are read from the argument, not from the copy, so nothing here
    // depends on copy() carrying them over.
    applyActivationSettings(application->activationSettings());
    applyDeactivationSettings(application->deactivationSettings());
    // Built from the bundle identifier alone: two entities for com.example.radio both end in
    // "NowPlaying-com.example.radio" and so share one identifier.
    setIdentifier(FNFormat(kHTAurigaNowPlayingIdentifierFormat, application->bundleIdentifier()));
}

std::shared_ptr<HTAurigaWorkspaceNowPlayingEntity> HTAurigaWorkspaceNowPlayingEntity::entityForApplication(
    const std::shared_ptr<HTWorkspaceApplication>& application)
{
    return std::make_shared<HTAurigaWorkspaceNowPlayingEntity>(application);
}

std::shared_ptr<HTAurigaWorkspaceNowPlayingEntity> HTAurigaWorkspaceNowPlayingEntity::withDisplayChangeSettings(
    const std::shared_ptr<HTWorkspaceEntity>& settings)
{
    // The cast gives null for nil settings and for a wrong type alike; the assertion lets only the
    // first pass.
    auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(settings);
    FN_ASSERT(!settings || application, "displayChangeSettings must be of type HTWorkspaceApplication : displayChangeSettings=%@",
              settings);
    return application ? entityForApplication(application) : nullptr;
}

// A copy wraps a copy of the wrapped entity.
std::shared_ptr<HTWorkspaceEntity> HTAurigaWorkspaceNowPlayingEntity::_newInstance() const
{
    return entityForApplication(application_);
}

bool HTAurigaWorkspaceNowPlayingEntity::_supportsLayoutRole(HTLayoutRole role) const
{
    return role == HTLayoutRolePrimary;
}

HTLayoutEntityGenerator HTAurigaWorkspaceNowPlayingEntity::_generator() const
{
    // The generator captures the identifier by value and not this entity, so it can outlive it. It
    // wraps a newly generated application each time, with that application's settings rather than
    // the ones held here.
    const std::string identifier = application_->bundleIdentifier();
    return [identifier](const std::string&) -> std::shared_ptr<HTWorkspaceEntity> {
        auto fresh = std::dynamic_pointer_cast<HTWorkspaceApplication>(HTWorkspaceApplication::sharedEntityGenerator()(identifier));
        return fresh ? entityForApplication(fresh) : nullptr;
    };
}

std::string HTAurigaWorkspaceNowPlayingEntity::description() const
{
    std::string text = HTWorkspaceEntity::description();
    // Inserted before the last character, so the base text keeps its closing character at the end;
    // the base text must not be empty.
    text.insert(text.size() - 1, FNFormat("; application = %@", application_));
    return text;
}

bool isAurigaNowPlayingEntity(const HTWorkspaceEntity& entity)
{
    return dynamic_cast<const HTAurigaWorkspaceNowPlayingEntity*>(&entity) != nullptr;
}
