#include "lockscreen/HTLockScreenActionContext.h"

#include "foundation/FNBundle.h"
#include "groundwork/GWDescriptionBuilder.h"

namespace {

// Looked up once per process, the first time a context needs them.
const std::string& actionContextDefaultLabel(bool shortForm)
{
    static const std::string full = FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_LABEL", std::nullopt, "Hearth");
    static const std::string brief =
        FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_LABEL_SHORT", std::nullopt, "Hearth");
    return shortForm ? brief : full;
}

} // namespace

HTLockScreenActionContext::HTLockScreenActionContext(std::optional<std::string> lockLabel,
                                                     std::optional<std::string> shortLockLabel,
                                                     std::function<void()> action, std::string identifier)
    : lockLabel_(std::move(lockLabel)), shortLockLabel_(std::move(shortLockLabel)), action_(std::move(action)),
      identifier_(std::move(identifier))
{
}

std::string HTLockScreenActionContext::lockLabel() const
{
    return lockLabel_ ? *lockLabel_ : actionContextDefaultLabel(false);
}

std::string HTLockScreenActionContext::shortLockLabel() const
{
    return shortLockLabel_ ? *shortLockLabel_ : actionContextDefaultLabel(true);
}

std::string HTLockScreenActionContext::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier");
    builder->appendBoolIfYes(requiresUIUnlock_, "requiresUIUnlock");
    builder->appendBoolIfYes(deactivateAwayController_, "deactivateAwayController");
    builder->appendBoolIfYes(canBypassPinLock_, "canBypassPinLock");
    builder->appendBoolIfYes(requiresAuthentication_, "requiresAuthentication");
    return builder->build();
}
