/*
 * Keeps a bit mask of reasons for a moving icon to hold still and tells the subclass through
 * updateAnimatingState when a bit changes. Notifications, control centre callbacks and view
 * lifecycle overrides feed the mask through _addPauseCause and _removePauseCause. The display in
 * front is shared by the views: one process-wide follower listens to display events and posts
 * HTLiveIconActiveDisplayChanged, which each view turns into its own bit. A view starts as
 * windowless and recycled (1 + 32 = 33), so movement waits for both an icon and a window. The
 * blocks capture a raw pointer to their owner, which therefore holds their observations.
 */
#include "homescreen/icons/HTLiveIconImageView.h"

#include "applications/HTApplication.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"

#include <array>
#include <utility>

namespace {

// The order here is the order in which description lists the causes. A new cause needs a row, or
// _stringForPauseCause returns nothing for it and description leaves it out; the array size must
// grow with it.
constexpr std::array<std::pair<std::uint32_t, const char*>, 8> kLivePauseCauseNames = {{
    {HTLiveIconPauseCauseWindowless, "windowless"},
    {HTLiveIconPauseCauseAppLaunch, "appLaunch"},
    {HTLiveIconPauseCauseControlCenter, "controlCenter"},
    {HTLiveIconPauseCauseIconInstructed, "iconInstructed"},
    {HTLiveIconPauseCauseScrolling, "scrolling"},
    {HTLiveIconPauseCauseRecycled, "recycled (no icon)"},
    {HTLiveIconPauseCauseSignificantAnimation, "significantAnimation"},
    {HTLiveIconPauseCauseLumenActivation, "lumenActivation"},
}};

// Costly effects are reduced on devices below full graphics quality; only there do live icons
// watch animations and scrolling.
bool liveIconsWatchEffects()
{
    return HTGraphicsQuality() != 100;
}

// The application display in front, followed for every live icon from the class's first use.
struct HTLiveIconActiveDisplay {
    HTLiveIconActiveDisplay();
    std::optional<std::string> identifier;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;
};

// A function-local static is built on first call, so the reset hook and the views can reach it
// without depending on the order of static initialisation across source files.
std::unique_ptr<HTLiveIconActiveDisplay>& liveIconActiveDisplaySlot()
{
    static std::unique_ptr<HTLiveIconActiveDisplay> slot;
    return slot;
}
// Dropping it ends its observations, so a fresh process's state follows no old display.
const FNProcessStateReset kResetLiveIconActiveDisplay([] { liveIconActiveDisplaySlot().reset(); });

HTLiveIconActiveDisplay& liveIconActiveDisplay()
{
    std::unique_ptr<HTLiveIconActiveDisplay>& slot = liveIconActiveDisplaySlot();
    if (!slot)
        slot = std::make_unique<HTLiveIconActiveDisplay>();
    return *slot;
}

std::optional<std::string> displayIdentifierOf(const std::shared_ptr<FNNotification>& notification)
{
    std::optional<std::string_view> identifier = notification->userInfo()[kHTNotificationKeyDisplayIdentifier].asString();
    return identifier ? std::optional<std::string>(*identifier) : std::nullopt;
}

void postLiveIconActiveDisplayChanged()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLiveIconActiveDisplayChanged);
}

HTLiveIconActiveDisplay::HTLiveIconActiveDisplay()
{
    auto center = FNNotificationCenter::defaultCenter();
    observations.push_back(center->addObserverForName(
        HTDisplayWillActivateNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
            if (note->userInfo()[kHTNotificationKeyDisplaySuspended].asBoolean().value_or(false))
                return;
            identifier = displayIdentifierOf(note);
            postLiveIconActiveDisplayChanged();
        }));
    observations.push_back(center->addObserverForName(
        HTDisplayDidDeactivateNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
            // The next display may activate before the old one deactivates: once B has followed A,
            // the identifier is B, and A's late deactivation must not clear it. The post goes out
            // even then; views whose bit is already right ignore it.
            if (identifier && identifier == displayIdentifierOf(note))
                identifier.reset();
            postLiveIconActiveDisplayChanged();
        }));
    observations.push_back(center->addObserverForName(
        HTApplicationDidExitNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
            auto application = std::dynamic_pointer_cast<HTApplication>(note->object());
            // Clears the display when its application exits, so icons do not stay paused if no
            // deactivation came for it; exits of other applications post nothing.
            if (application && identifier && *identifier == application->bundleIdentifier()) {
                identifier.reset();
                postLiveIconActiveDisplayChanged();
            }
        }));
}

} // namespace

HTLiveIconImageView::HTLiveIconImageView() : HTLiveIconImageView(FNRect{}) {}

HTLiveIconImageView::HTLiveIconImageView(const FNRect& frame) : HTIconImageView(frame)
{
    liveIconActiveDisplay();
    // The guard ends the observation with the view, so the block never outlives it.
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLiveIconActiveDisplayChanged, nullptr, nullptr, [this](const auto&) { _activeDisplayChanged(); }));
}

HTLiveIconImageView::~HTLiveIconImageView()
{
    // Looks the controller up without creating one just for teardown. The raw pointer is passed
    // because shared_from_this cannot be used once destruction has begun.
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        controlCenter->removeObserver(this);
}

void HTLiveIconImageView::finishSetup()
{
    // Registration needs the shared view, so it waits for the first thing done to it.
    if (setUp_)
        return;
    setUp_ = true;
    if (liveIconsWatchEffects())
        HTControlCenterController::sharedInstance()->addObserver(
            std::dynamic_pointer_cast<HTControlCenterObserver>(shared_from_this()));
}

std::optional<std::string> HTLiveIconImageView::activeDisplayIdentifier()
{
    return liveIconActiveDisplay().identifier;
}

// Matches one exact bit: 16 gives "scrolling", while 0 or a mix such as 33 gives nothing.
std::optional<std::string> HTLiveIconImageView::_stringForPauseCause(std::uint32_t cause)
{
    for (const auto& [bit, name] : kLivePauseCauseNames)
        if (bit == cause)
            return std::string(name);
    return std::nullopt;
}

// The hook runs only when the mask changes, so a repeated notification has no effect. The mask is
// stored first because the hook may read it through isAnimationAllowed.
void HTLiveIconImageView::_addPauseCause(std::uint32_t cause)
{
    if (_isPausedForCause(cause))
        return;
    pauseCauses_ |= cause;
    updateAnimatingState();
}

void HTLiveIconImageView::_removePauseCause(std::uint32_t cause)
{
    // Removing one cause need not allow movement: from 17 (windowless and scrolling), dropping 16
    // leaves 1 and the icon still holds still.
    if ((pauseCauses_ & cause) == 0)
        return;
    pauseCauses_ &= ~cause;
    updateAnimatingState();
}

void HTLiveIconImageView::_activeDisplayChanged()
{
    if (liveIconActiveDisplay().identifier)
        _addPauseCause(HTLiveIconPauseCauseAppLaunch);
    else
        _removePauseCause(HTLiveIconPauseCauseAppLaunch);
}

void HTLiveIconImageView::setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated)
{
    finishSetup();
    HTIconImageView::setIconLocationAnimated(icon, location, animated);
    if (!this->icon()) {
        // Recycled is set before the animation cause is dropped, so the mask never passes through
        // 0 on the way. With the observations gone no end notification could clear the animation
        // bit, so it is cleared here.
        _addPauseCause(HTLiveIconPauseCauseRecycled);
        significantAnimationObservations_.clear();
        _removePauseCause(HTLiveIconPauseCauseSignificantAnimation);
        return;
    }
    updateUnanimated();
    if (liveIconsWatchEffects() && significantAnimationObservations_.empty()) {
        auto center = FNNotificationCenter::defaultCenter();
        significantAnimationObservations_.push_back(center->addObserverForName(
            HTSignificantAnimationWillBeginNotification, nullptr, nullptr,
            [this](const auto&) { _addPauseCause(HTLiveIconPauseCauseSignificantAnimation); }));
        significantAnimationObservations_.push_back(center->addObserverForName(
            HTSignificantAnimationDidEndNotification, nullptr, nullptr,
            [this](const auto&) { _removePauseCause(HTLiveIconPauseCauseSignificantAnimation); }));
    }
    // An animation already under way sent its begin notification before this view listened, so it
    // is asked for directly.
    if (liveIconsWatchEffects() && HTIsSignificantAnimationInProgress())
        _addPauseCause(HTLiveIconPauseCauseSignificantAnimation);
    // Dropped last: the picture is current and a running animation is already recorded, so
    // movement cannot start for a moment and stop again. With an animation running, 33 becomes 97
    // and then 65.
    _removePauseCause(HTLiveIconPauseCauseRecycled);
}

void HTLiveIconImageView::setPaused(bool paused)
{
    HTIconImageView::setPaused(paused);
    if (paused)
        _addPauseCause(HTLiveIconPauseCauseIconInstructed);
    else
        _removePauseCause(HTLiveIconPauseCauseIconInstructed);
}

void HTLiveIconImageView::updateImageAnimated(bool animated)
{
    HTIconImageView::updateImageAnimated(animated);
    updateAnimatingState();
}

std::shared_ptr<PWImage> HTLiveIconImageView::snapshot()
{
    return icon() ? icon()->getIconImage(kHTIconImageFormatHomeScreen) : nullptr;
}

void HTLiveIconImageView::prepareForReuse()
{
    HTIconImageView::prepareForReuse();
    updateAnimatingState();
    // The scroll that paused the view belongs to its former place, and liesInside may reject the
    // end notification once the view has moved.
    _removePauseCause(HTLiveIconPauseCauseScrolling);
}

void HTLiveIconImageView::didMoveToWindow()
{
    finishSetup();
    if (window()) {
        // Without an icon there is nothing to draw. Otherwise the picture is refreshed before the
        // windowless bit goes, so movement starts from a current one.
        if (!_isPausedForCause(HTLiveIconPauseCauseRecycled))
            updateUnanimated();
        _removePauseCause(HTLiveIconPauseCauseWindowless);
    } else {
        _addPauseCause(HTLiveIconPauseCauseWindowless);
    }
}

void HTLiveIconImageView::didMoveToSuperview()
{
    finishSetup();
    if (!liveIconsWatchEffects())
        return;
    // The icon view may be several levels up. Moving from one icon view to another keeps the
    // existing observations, since the folder is checked on each notification.
    for (auto view = superview(); view; view = view->superview()) {
        if (std::dynamic_pointer_cast<HTIconView>(view)) {
            if (scrollingObservations_.empty()) {
                auto center = FNNotificationCenter::defaultCenter();
                scrollingObservations_.push_back(center->addObserverForName(
                    HTFolderViewWillBeginScrollingNotification, nullptr, nullptr,
                    [this](const std::shared_ptr<FNNotification>& note) { _willBeginScrolling(note->object()); }));
                scrollingObservations_.push_back(center->addObserverForName(
                    HTFolderViewDidEndScrollingNotification, nullptr, nullptr,
                    [this](const std::shared_ptr<FNNotification>& note) { _didEndScrolling(note->object()); }));
            }
            return;
        }
    }
    // Outside an icon view no end of scrolling would be heard, so a scrolling bit left set would
    // go on holding the icon still.
    scrollingObservations_.clear();
    _removePauseCause(HTLiveIconPauseCauseScrolling);
}

bool HTLiveIconImageView::liesInside(const FNObjectRef& object) const
{
    auto folderView = std::dynamic_pointer_cast<PWView>(object);
    return folderView && isDescendantOfView(folderView.get());
}

void HTLiveIconImageView::_willBeginScrolling(const FNObjectRef& folderView)
{
    if (!liesInside(folderView))
        return;
    // A picture that already holds still may be out of date, so it is refreshed before the
    // scrolling bit is added; one that moves is left alone.
    if (!isAnimationAllowed())
        updateUnanimated();
    _addPauseCause(HTLiveIconPauseCauseScrolling);
}

void HTLiveIconImageView::_didEndScrolling(const FNObjectRef& folderView)
{
    if (liesInside(folderView))
        _removePauseCause(HTLiveIconPauseCauseScrolling);
}

void HTLiveIconImageView::observeLumenNotifications()
{
    if (!lumenObservations_.empty())
        return;
    auto center = FNNotificationCenter::defaultCenter();
    lumenObservations_.push_back(center->addObserverForName(
        HTLumenWillAppearNotification, nullptr, nullptr,
        [this](const auto&) { _addPauseCause(HTLiveIconPauseCauseLumenActivation); }));
    lumenObservations_.push_back(center->addObserverForName(
        HTLumenWillDismissNotification, nullptr, nullptr,
        [this](const auto&) { _removePauseCause(HTLiveIconPauseCauseLumenActivation); }));
}

void HTLiveIconImageView::stopObservingLumenNotifications()
{
    lumenObservations_.clear();
    // Clearing the handles drops the dismissal notification too, so the bit must be removed here.
    _removePauseCause(HTLiveIconPauseCauseLumenActivation);
}

std::string HTLiveIconImageView::description() const
{
    std::string causes;
    for (const auto& [bit, name] : kLivePauseCauseNames) {
        if (!(pauseCauses_ & bit))
            continue;
        if (!causes.empty())
            causes += ", ";
        causes += name;
    }
    return FNFormat("<%@: %p; pause causes: %@>", className(), this, causes.empty() ? std::string("none") : causes);
}
