/*
 * Holds the progress and state of one application being installed and passes word both ways. The
 * installer's setters store a value under the mutex and then tell the weakly held observers; the
 * shell's cancel, pause and prioritize go to the request handler and change no state here
 * themselves. Observers and the handler are called with the mutex released, so they may call back
 * into the placeholder.
 */
#include "stagehand/SHApplicationPlaceholder.h"

#include "foundation/FNFormat.h"

#include <algorithm>

SHApplicationPlaceholder::SHApplicationPlaceholder(std::string bundleIdentifier, std::string displayName,
                                                   std::uint32_t installType)
    : bundleIdentifier_(std::move(bundleIdentifier)), displayName_(std::move(displayName)), installType_(installType)
{
}

// Needs a shared pointer to own the placeholder already: shared_from_this throws std::bad_weak_ptr
// otherwise, so a placeholder on the stack can't report a change or pass on a request.
std::shared_ptr<SHApplicationPlaceholder> SHApplicationPlaceholder::self()
{
    return std::static_pointer_cast<SHApplicationPlaceholder>(shared_from_this());
}

double SHApplicationPlaceholder::percentComplete() const
{
    std::lock_guard lock(mutex_);
    return percentComplete_;
}

int SHApplicationPlaceholder::installState() const
{
    std::lock_guard lock(mutex_);
    return installState_;
}

int SHApplicationPlaceholder::installPhase() const
{
    std::lock_guard lock(mutex_);
    return installPhase_;
}

bool SHApplicationPlaceholder::isPausable() const
{
    std::lock_guard lock(mutex_);
    return pausable_;
}

bool SHApplicationPlaceholder::isCancellable() const
{
    std::lock_guard lock(mutex_);
    return cancellable_;
}

bool SHApplicationPlaceholder::isRestricted() const
{
    std::lock_guard lock(mutex_);
    return restricted_;
}

void SHApplicationPlaceholder::request(Request request)
{
    // The handler is copied out and run without the lock. It may then set the state or replace the
    // handler, which would deadlock on this non-recursive mutex if it were still held; the copy
    // also stays alive when the handler is replaced during the call.
    RequestHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = requestHandler_;
    }
    if (handler)
        handler(self(), request);
}

void SHApplicationPlaceholder::cancel()
{
    request(Request::Cancel);
}

void SHApplicationPlaceholder::pause()
{
    request(Request::Pause);
}

void SHApplicationPlaceholder::prioritize()
{
    request(Request::Prioritize);
}

void SHApplicationPlaceholder::addObserver(const std::shared_ptr<SHApplicationPlaceholderObserver>& observer)
{
    observers_.add(observer);
}

void SHApplicationPlaceholder::removeObserver(const SHApplicationPlaceholderObserver* observer)
{
    observers_.remove(observer);
}

void SHApplicationPlaceholder::setRequestHandler(RequestHandler handler)
{
    std::lock_guard lock(mutex_);
    requestHandler_ = std::move(handler);
}

// The setters pass the field and the observer method that reports it. Observers get the
// placeholder and not the new value, so one that asks for it reads the current value, which
// another thread may have changed again since.
template <typename T>
void SHApplicationPlaceholder::change(T& field, T value,
                                      void (SHApplicationPlaceholderObserver::*tell)(const std::shared_ptr<SHApplicationPlaceholder>&))
{
    {
        std::lock_guard lock(mutex_);
        // Setting the value a field already has tells nobody, so the installer may repeat a state
        // freely.
        if (field == value)
            return;
        field = value;
    }
    const auto placeholder = self();
    for (const auto& observer : observers_.allObjects())
        ((*observer).*tell)(placeholder);
}

void SHApplicationPlaceholder::setPercentComplete(double percent)
{
    // The clamp comes before the comparison: 1.2 is stored as 1.0, and a following 1.5 also
    // becomes 1.0 and is no change, so observers hear once.
    change(percentComplete_, std::clamp(percent, 0.0, 1.0), &SHApplicationPlaceholderObserver::placeholderPercentCompleteDidChange);
}

void SHApplicationPlaceholder::setInstallState(int state)
{
    change(installState_, state, &SHApplicationPlaceholderObserver::placeholderInstallStateDidChange);
}

void SHApplicationPlaceholder::setInstallPhase(int phase)
{
    change(installPhase_, phase, &SHApplicationPlaceholderObserver::placeholderInstallPhaseDidChange);
}

void SHApplicationPlaceholder::setPausable(bool pausable)
{
    change(pausable_, pausable, &SHApplicationPlaceholderObserver::placeholderPausabilityDidChange);
}

void SHApplicationPlaceholder::setCancellable(bool cancellable)
{
    change(cancellable_, cancellable, &SHApplicationPlaceholderObserver::placeholderCancellabilityDidChange);
}

void SHApplicationPlaceholder::setRestricted(bool restricted)
{
    std::lock_guard lock(mutex_);
    restricted_ = restricted;
}

FNData SHApplicationPlaceholder::iconArtwork() const
{
    std::lock_guard lock(mutex_);
    return iconArtwork_;
}

void SHApplicationPlaceholder::setIconArtwork(FNData artwork)
{
    {
        std::lock_guard lock(mutex_);
        // Compares the contents under the lock, so the same picture set again ends here and causes
        // no notice.
        if (artwork == iconArtwork_)
            return;
        iconArtwork_ = std::move(artwork);
    }
    noteChangedSignificantly();
}

void SHApplicationPlaceholder::noteChangedSignificantly()
{
    const auto placeholder = self();
    for (const auto& observer : observers_.allObjects())
        observer->placeholderDidChangeSignificantly(placeholder);
}

std::string SHApplicationPlaceholder::description() const
{
    // Reads the fields directly, since the getters would lock the mutex a second time and
    // deadlock.
    std::lock_guard lock(mutex_);
    return FNFormat("<%@: %p; bundleID = %@; percent = %g; state = %d; phase = %d; type = %u>", className(), this,
                    bundleIdentifier_, percentComplete_, installState_, installPhase_, installType_);
}
