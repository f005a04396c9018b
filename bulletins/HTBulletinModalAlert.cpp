#include "bulletins/HTBulletinModalAlert.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "bulletins/HTBulletinModalController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "compositing/GXImage.h"
#include "foundation/FNLog.h"
#include "hearthui/POLocalized.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "lockscreen/HTLockScreenManager.h"

HTBulletinModalAlert::HTBulletinModalAlert(std::shared_ptr<POBulletin> bulletin, std::shared_ptr<HTBulletinModalAlert> superseded)
    : bulletin_(std::move(bulletin)), superseded_(std::move(superseded))
{
}

HTBulletinModalAlert::~HTBulletinModalAlert()
{
    if (auto controller = HTBulletinModalController::sharedInstanceIfExists())
        controller->destroyingAlertWithBulletin(this, bulletin_);
}

bool HTBulletinModalAlert::allowMenuButtonDismissal() const { return bulletin_->canBeSilencedByMenuButtonPress(); }

bool HTBulletinModalAlert::preventLockOver() const { return bulletin_->preventLock(); }

std::shared_ptr<POAction> HTBulletinModalAlert::_defaultAction() const
{
    auto action = bulletin_->ht_nonPluginDefaultAction();
    if (!action || !action->hasLaunchAction())
        return nullptr;
    if (!action->appearance()) {
        action = action->copy();
        action->setTitle(POLocalized("OPEN"));
    }
    return action;
}

std::shared_ptr<POAction> HTBulletinModalAlert::_dismissAction() const
{
    auto action = bulletin_->dismissAction() ? bulletin_->dismissAction()->copy() : POAction::action();
    if (!action->appearance())
        action->setTitle(POLocalized("CLOSE"));
    action->setActivationMode(POActionActivationModeBackground);
    return action;
}

namespace {

// A modal alert's launches carry no origin of a list or banner.
constexpr int kModalAlertActionOrigin = 0;

HTBulletinModalAlert::Entry modalAlertEntry(const std::shared_ptr<POAction>& action)
{
    return {action, {}, action->title().value_or("")};
}

} // namespace

std::vector<HTBulletinModalAlert::Entry> HTBulletinModalAlert::_defaultActions() const
{
    std::vector<Entry> entries{modalAlertEntry(_dismissAction())};
    if (auto open = _defaultAction())
        entries.push_back(modalAlertEntry(open));
    return entries;
}

std::vector<HTBulletinModalAlert::Entry> HTBulletinModalAlert::_actionsWithOptions() const
{
    const auto& supplementary = bulletin_->supplementaryActionsForLayout(0);
    if (supplementary.empty())
        return {};
    std::vector<std::shared_ptr<POAction>> list;
    if (auto open = _defaultAction())
        list.push_back(open);
    for (std::size_t i = 0; i < supplementary.size() && i < kMaximumOptions; ++i)
        list.push_back(supplementary[i]);
    list.push_back(_dismissAction());
    std::vector<Entry> entries;
    if (list.size() <= 2) {
        for (const auto& action : list)
            entries.push_back(modalAlertEntry(action));
        return entries;
    }
    entries.push_back(modalAlertEntry(list.back()));
    entries.push_back({nullptr, list, POLocalized("OPTIONS")});
    return entries;
}

void HTBulletinModalAlert::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    if (!actionsChosen_) {
        actions_ = _actionsWithOptions();
        if (actions_.empty())
            actions_ = _defaultActions();
        actionsChosen_ = true;
    }
    for (const auto& entry : actions_)
        sheet->addButtonWithTitle(entry.title);
    sheet->setDefaultButtonIndex(actions_.size() > 2 ? long(actions_.size()) - 1 : 0);
    // The bulletin's own modal texts, where it has them, stand for its title, subtitle and message.
    const auto& content = bulletin_->modalAlertContent();
    const std::string title = content ? content->title.value_or("") : bulletin_->title();
    const std::string subtitle = content ? content->subtitle.value_or("") : bulletin_->subtitle();
    const std::string message = content ? content->message.value_or("") : bulletin_->message();
    sheet->setTitle(title.empty() || bulletin_->suppressesTitle() ? POBulletin_ht_defaultTitle(*bulletin_) : title);
    // A picture only above a short row of buttons (a sheet shown again with more keeps none).
    std::shared_ptr<GXImage> picture;
    if (actions_.size() <= 2)
        if (auto controller = HTBulletinModalController::sharedInstanceIfExists())
            picture = controller->attachmentImageForBulletin(bulletin_);
    sheet->setAccessoryView(picture ? std::make_shared<PWImageView>(PWImage::imageWithBitmap(picture)) : nullptr);
    if (bulletin_->ht_shouldSuppressMessageForPrivacy()) {
        sheet->setMessage(bulletin_->topic());
        return;
    }
    sheet->setMessage(bulletin_->isLoading() ? POLocalized("LOADING") : message);
    // A picture stands in for the subtitle.
    if (!picture)
        sheet->setSubtitle(subtitle);
}

void HTBulletinModalAlert::willActivate()
{
    if (playedSound_)
        return;
    if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
        playedSound_ = sounds->playSoundForBulletin(bulletin_);
}

void HTBulletinModalAlert::didActivate()
{
    if (auto superseded = std::move(superseded_))
        superseded->dismissWithReason(HTBulletinModalController::kWithdrawnReason);
    superseded_ = nullptr;
}

void HTBulletinModalAlert::willDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    if (reason == kPendReason)
        return;
    if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
        sounds->killSoundForBulletin(bulletin_);
}

void HTBulletinModalAlert::dismissWithReason(int reason)
{
    if (reason != kPendReason)
        if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
            sounds->killSoundForBulletin(bulletin_);
    dismiss();
}

void HTBulletinModalAlert::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
        sounds->killSoundForBulletin(bulletin_);
    if (index < 0 || static_cast<std::size_t>(index) >= actions_.size()) {
        FNLogDebug("%@-alertView:clickedButtonAtIndex: index out of bounds (%ld) -> buttons: %@ actions: %lu", description(),
                   index, "(null)", actions_.size());
        return;
    }
    const Entry entry = actions_[static_cast<std::size_t>(index)];
    if (!entry.action) {
        // The options: shown anew with the group's actions.
        actions_.clear();
        for (const auto& action : entry.group)
            actions_.push_back(modalAlertEntry(action));
        activateAlertItem(std::static_pointer_cast<HTAlertItem>(shared_from_this()));
        return;
    }
    _handleAction(entry.action);
}

void HTBulletinModalAlert::_handleAction(const std::shared_ptr<POAction>& action)
{
    std::weak_ptr<HTBulletinModalAlert> weakSelf = std::static_pointer_cast<HTBulletinModalAlert>(shared_from_this());
    // The action's own block, or the launch of what it names.
    auto block = bulletin_->actionBlockForActionWithOriginContext(action, kModalAlertActionOrigin, nullptr);
    auto completion = [weakSelf, block](bool success) {
        if (success && block)
            block(false);
        if (auto strong = weakSelf.lock())
            strong->buttonDismissed();
    };
    const bool passcodeLocked = HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked;
    if (passcodeLocked && (action->isAuthenticationRequired() || action->activationMode() == POActionActivationModeForeground))
        HTLockScreenManager::sharedInstance()->applicationRequestedDeviceUnlockWithCompletion(completion);
    else
        completion(true);
}
