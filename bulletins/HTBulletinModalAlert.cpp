/*
 * Turns one bulletin into an alert sheet and carries out the button chosen on it. Configuring the
 * sheet takes either the bulletin's own buttons or a list of entries built from its actions; a
 * click is looked up by index in that same list, so sheet and list must stay in step. Choosing the
 * options entry swaps the list for its group and activates the alert again, while other choices go
 * through _handleAction, which may wait for an unlock before it acts and dismisses the alert.
 */
#include "bulletins/HTBulletinModalAlert.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinModalController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "compositing/GXImage.h"
#include "foundation/FNLog.h"
#include "hearthui/POLocalized.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "lockscreen/HTLockScreenManager.h"

HTBulletinModalAlert::HTBulletinModalAlert(std::shared_ptr<POBulletin> bulletin, std::shared_ptr<HTBulletinModalAlert> superseded)
    : bulletin_(std::move(bulletin)), superseded_(std::move(superseded))
{
    // A bulletin's dialog is never put before a driver.
    setAllowInCar(false);
}

HTBulletinModalAlert::~HTBulletinModalAlert()
{
    // The pointer serves only to compare identities, as shared_from_this() no longer works during
    // destruction. A controller that was never made is not made for this.
    if (auto controller = HTBulletinModalController::sharedInstanceIfExists())
        controller->destroyingAlertWithBulletin(this, bulletin_);
}

bool HTBulletinModalAlert::allowMenuButtonDismissal() const { return bulletin_->canBeSilencedByMenuButtonPress(); }

bool HTBulletinModalAlert::preventLockOver() const { return bulletin_->preventLock(); }

// Null when the bulletin has nothing to launch, and the sheet then gets no open button. The action
// is copied before it is given a title, so the bulletin's own action stays as it was.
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
    // Keeps _handleAction from asking for an unlock on account of the activation mode; closing on
    // a passcode-locked device then asks only if the action itself requires authentication.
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

// An empty answer sends the caller to _defaultActions(). Otherwise up to two actions get a button
// each, and more are gathered behind an options button: a launch, six supplementary actions and
// close give a list of 1 + 4 + 1 = 6, shown as close and options.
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
    // The null action marks the entry as a group. The group holds the close action too, as it
    // replaces the first sheet's entries once the options are chosen.
    entries.push_back({nullptr, list, POLocalized("OPTIONS")});
    return entries;
}

void HTBulletinModalAlert::_configureSheetWithBulletinButtons()
{
    const auto& all = bulletin_->buttons();
    std::vector<std::shared_ptr<POButton>> kept;
    std::vector<unsigned> indices;
    std::size_t launching = 0;
    for (std::size_t index = 0; index < all.size(); ++index) {
        const auto& button = all[index];
        const auto& action = button->action();
        // A launch is offered only where the bulletin can perform it.
        if (action && action->hasLaunchAction()) {
            if (!bulletin_->actionBlockForActionWithOriginContext(action, kModalAlertActionOrigin, nullptr))
                continue;
            ++launching;
        }
        kept.push_back(button);
        // Places are those in the bulletin's full list, not in the kept one: with the second of
        // three buttons dropped and another launch kept, the indices are 0 and 2.
        indices.push_back(unsigned(index));
    }
    if (kept.size() == all.size() || launching > 0) {
        buttons_ = std::move(kept);
        bulletinButtonIndices_ = std::move(indices);
    } else {
        buttons_.reset();
        bulletinButtonIndices_.reset();
    }
    if (buttons_)
        for (const auto& button : *buttons_)
            alertSheet()->addButtonWithTitle(button->title());
}

void HTBulletinModalAlert::_configureSheetWithBulletinActions()
{
    // Chosen once: after the options entry has replaced actions_ with its group, the next
    // configuration must show that group and not build the first list again.
    if (!actionsChosen_) {
        actions_ = _actionsWithOptions();
        if (actions_.empty())
            actions_ = _defaultActions();
        actionsChosen_ = true;
    }
    auto sheet = alertSheet();
    for (const auto& entry : actions_)
        sheet->addButtonWithTitle(entry.title);
    // More than two entries can only be an opened options group, where close stands last: with six
    // entries the default is index 5. In the list of _defaultActions() close comes first, at index
    // 0.
    sheet->setDefaultButtonIndex(actions_.size() > 2 ? long(actions_.size()) - 1 : 0);
}

void HTBulletinModalAlert::_configureTitle()
{
    auto sheet = alertSheet();
    const auto& content = bulletin_->modalAlertContent();
    // Modal content replaces the bulletin's title even when it has no title itself; the empty
    // string then leads to the default title, not to the bulletin's own.
    std::string title = content ? content->title.value_or("") : bulletin_->title();
    if (title.empty() || bulletin_->suppressesTitle())
        title = POBulletin_ht_defaultTitle(*bulletin_);
    sheet->setTitle(title);
    const auto& mask = bulletin_->accessoryIconMask();
    auto mark = mask ? POAccessoryIcon_preferredImageForContentSizeCategoryTintColor(*mask, PWPreferredContentSizeCategory(),
                                                                                     GXColor{0, 0, 0, 1})
                     : nullptr;
    if (!mark) {
        sheet->setAttributedTitle(std::nullopt);
        return;
    }
    PWTextAttributes text;
    text.font = PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Headline, 0);
    text.color = PWColor::blackColor();
    // The no-break space keeps the mark on the line of the title's last word.
    PWAttributedString attributed(title + "\u00A0", text);
    attributed.appendAttributedString(
        PWAttributedString::attributedStringWithAttachment(std::make_shared<PWTextAttachment>(PWImage::imageWithBitmap(mark))));
    sheet->setAttributedTitle(std::move(attributed));
}

void HTBulletinModalAlert::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    if (!bulletin_->buttons().empty())
        _configureSheetWithBulletinButtons();
    else
        _configureSheetWithBulletinActions();
    _configureTitle();
    // The bulletin's own modal texts, where it has them, stand for its subtitle and message.
    const auto& content = bulletin_->modalAlertContent();
    const std::string subtitle = content ? content->subtitle.value_or("") : bulletin_->subtitle();
    const std::string message = content ? content->message.value_or("") : bulletin_->message();
    // A picture only above a short row of buttons (a sheet shown again with more keeps none).
    std::shared_ptr<GXImage> picture;
    if ((!buttons_ || buttons_->size() <= 2) && actions_.size() <= 2)
        if (auto controller = HTBulletinModalController::sharedInstanceIfExists())
            picture = controller->attachmentImageForBulletin(bulletin_);
    sheet->setAccessoryView(picture ? std::make_shared<PWImageView>(PWImage::imageWithBitmap(picture)) : nullptr);
    if (bulletin_->ht_shouldSuppressMessageForPrivacy()) {
        // The topic takes the place of the message, and returning here leaves the subtitle unset
        // as well.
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
    // Stays false while the sound controller answers false, so a silent first try is repeated at
    // the next activation, but an alert that comes back after being moved aside does not sound
    // twice.
    if (playedSound_)
        return;
    if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
        playedSound_ = sounds->playSoundForBulletin(bulletin_);
}

void HTBulletinModalAlert::didActivate()
{
    // Moved into a local first, so the member is already empty when the earlier alert's dismissal
    // runs other code.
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
    dismiss(reason);
}

void HTBulletinModalAlert::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
        sounds->killSoundForBulletin(bulletin_);
    if (buttons_ && index >= 0 && std::size_t(index) < buttons_->size()) {
        _handleAction((*buttons_)[std::size_t(index)]->action());
        return;
    }
    if (index < 0 || std::size_t(index) >= actions_.size()) {
        FNLogDebug("%@-alertView:clickedButtonAtIndex: index out of bounds (%ld) -> buttons: %@ actions: %@", description(), index,
                   buttons_ ? std::to_string(buttons_->size()) + " buttons" : std::string("(null)"),
                   std::to_string(actions_.size()) + " actions");
        return;
    }
    // A copy, since clearing actions_ below would destroy the entry while its group is still to be
    // read.
    const Entry entry = actions_[std::size_t(index)];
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
    // The alert is held weakly and the bulletin strongly: the answer to an unlock may come after
    // the alert has gone, and the action still needs its bulletin then.
    std::weak_ptr<HTBulletinModalAlert> weakSelf = std::static_pointer_cast<HTBulletinModalAlert>(shared_from_this());
    // The action's own block, or the launch of what it names.
    auto block = bulletin_->actionBlockForActionWithOriginContext(action, kModalAlertActionOrigin, nullptr);
    // Runs at once or when the unlock answers. On false the action is skipped, yet the alert is
    // dismissed all the same.
    auto completion = [weakSelf, block, action, bulletin = bulletin_](bool success) {
        // An action that asks the person for something (a typed reply) goes to a banner pulled
        // down for it.
        if (success && action && action->hasInteractiveAction())
            HTBulletinBannerController::sharedInstance()->modallyPresentBannerForBulletinAction(bulletin, action);
        else if (success && block)
            block(false);
        if (auto strong = weakSelf.lock())
            strong->buttonDismissed();
    };
    // On a passcode-locked device a foreground action waits for the unlock, while a background one
    // without authentication runs at once. A button without an action also goes straight to the
    // completion.
    const bool passcodeLocked = HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked;
    if (passcodeLocked && action && (action->isAuthenticationRequired() || action->activationMode() == POActionActivationModeForeground))
        HTLockScreenManager::sharedInstance()->applicationRequestedDeviceUnlockWithCompletion(completion);
    else
        completion(true);
}
