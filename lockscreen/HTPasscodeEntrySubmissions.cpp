#include "lockscreen/HTPasscodeEntrySubmissions.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTDeviceLockController.h"

void HTPasscodeEntryNoteTextChanged(const HTUIPasscodeLockView& view)
{
    auto lock = HTDeviceLockController::sharedController();
    if (!view.passcode().empty())
        lock->notePasscodeEntryBegan();
    else
        lock->notePasscodeEntryCancelled();
}

HTPasscodeEntrySubmissions::~HTPasscodeEntrySubmissions()
{
    if (pending_)
        pending_->cancel();
}

void HTPasscodeEntrySubmissions::submit(const std::shared_ptr<HTUIPasscodeLockView>& view, bool viaPlinth, Check check)
{
    if (attempting_)
        return;
    attempting_ = true;
    std::weak_ptr<HTUIPasscodeLockView> weakView = view;
    std::weak_ptr<bool> alive = alive_;
    pending_ = FNQueue::main()->asyncAfter(kSubmissionDelay, [this, alive, weakView, viaPlinth, check = std::move(check)] {
        if (alive.expired())
            return;
        pending_ = nullptr;
        auto lockView = weakView.lock();
        const std::optional<std::string> passcode =
            viaPlinth || !lockView ? std::nullopt : std::optional<std::string>(lockView->passcode());
        check(passcode, lockView, viaPlinth);
        if (!alive.expired())
            attempting_ = false;
    });
}
