#include "applications/HTApplicationPlaceholder.h"

#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"

#include <algorithm>
#include <limits>

HTApplicationPlaceholder::HTApplicationPlaceholder(std::string applicationBundleID, std::string applicationDisplayName)
    : applicationBundleID_(std::move(applicationBundleID)), applicationDisplayName_(std::move(applicationDisplayName))
{
}

void HTApplicationPlaceholder::setFractionCompleted(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == fraction_)
        return;
    fraction_ = fraction;
    if (state_ == State::Waiting)
        state_ = State::Downloading;
    postChange();
}

void HTApplicationPlaceholder::setState(State state)
{
    if (state == state_)
        return;
    state_ = state;
    postChange();
}

std::shared_ptr<PWImage> HTApplicationPlaceholder::fetchIconImageWithFormat(int) const
{
    return nullptr;
}

void HTApplicationPlaceholder::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidInvalidateNotification,
                                                                shared_from_this());
}

void HTApplicationPlaceholder::postChange()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidChangeNotification,
                                                                shared_from_this());
}

unsigned HTApplicationPlaceholder::iconPriority(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTLeafIconDataSourcePriorityPlaceholder;
}

std::shared_ptr<PWImage> HTApplicationPlaceholder::iconImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int format)
{
    return fetchIconImageWithFormat(format);
}

std::shared_ptr<PWImage> HTApplicationPlaceholder::iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int)
{
    return nullptr;
}

std::optional<std::string> HTApplicationPlaceholder::iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>&,
                                                                               int location) const
{
    if (location == HTIconLocationAlert)
        return applicationDisplayName_;
    switch (state_) {
    case State::Paused:
        return HTIconLocalizedShellString("PAUSED_ICON_LABEL");
    case State::Installing:
        return HTIconLocalizedShellString("INSTALLING_ICON_LABEL");
    case State::Downloading:
        return HTIconLocalizedShellString("LOADING_ICON_LABEL");
    case State::Waiting:
    case State::Failed:
        break;
    }
    return HTIconLocalizedShellString("WAITING_ICON_LABEL");
}

bool HTApplicationPlaceholder::iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

bool HTApplicationPlaceholder::iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>&) const
{
    return true;
}

int HTApplicationPlaceholder::iconProgressState(const std::shared_ptr<HTLeafIcon>&) const
{
    if (state_ == State::Failed)
        return HTIconProgressStatePending;
    return fraction_ > std::numeric_limits<double>::epsilon() ? HTIconProgressStateProgressing : HTIconProgressStatePending;
}

float HTApplicationPlaceholder::iconProgressPercent(const std::shared_ptr<HTLeafIcon>&) const
{
    return float(fraction_);
}

bool HTApplicationPlaceholder::iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>&) const
{
    return isPaused();
}

FNValue HTApplicationPlaceholder::iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>&) const
{
    return FNValue();
}

std::optional<std::string> HTApplicationPlaceholder::iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>&) const
{
    return std::nullopt;
}

int HTApplicationPlaceholder::iconAccessoryType(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTIconAccessoryTypeNone;
}

bool HTApplicationPlaceholder::iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

bool HTApplicationPlaceholder::iconIsBeta(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

bool HTApplicationPlaceholder::iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const
{
    return !cancelled_ && state_ != State::Installing;
}

bool HTApplicationPlaceholder::iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&)
{
    return true;
}

bool HTApplicationPlaceholder::iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const
{
    return true;
}

bool HTApplicationPlaceholder::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>&, int, const FNValue&)
{
    if (state_ == State::Paused)
        setState(fraction_ > 0 ? State::Downloading : State::Waiting);
    else if (state_ == State::Downloading || state_ == State::Waiting)
        setState(State::Paused);
    return true;
}

std::string HTApplicationPlaceholder::description() const
{
    return FNFormat("<%@: %p; bundleID = %@; fraction = %g>", className(), this, applicationBundleID_, fraction_);
}
