#include "bulletins/HTBulletinBannerItem.h"

#include "bulletins/HTBulletinSounds.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "compositing/GXImage.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "hearthui/HTUIBannerAction.h"
#include "hearthui/POLocalized.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImage.h"
#include "bulletins/HTBannerController.h"
#include "core/HTCommon.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockScreenManager.h"

namespace {

// The origin the bulletin server's launches from a banner carry.
constexpr int kBannerActionOrigin = 3;
// Banners show their section's icon in the small notification format.
constexpr int kBannerIconFormat = 5;

} // namespace

std::shared_ptr<HTBulletinBannerItem> HTBulletinBannerItem::itemWithBulletinAndObserver(const std::shared_ptr<POBulletin>& bulletin,
                                                                                        const std::shared_ptr<POObserver>& observer)
{
    return std::make_shared<HTBulletinBannerItem>(bulletin, std::vector<std::shared_ptr<POBulletin>>{}, observer);
}

std::shared_ptr<HTBulletinBannerItem> HTBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(
    const std::shared_ptr<POBulletin>& seed, std::vector<std::shared_ptr<POBulletin>> additional,
    const std::shared_ptr<POObserver>& observer)
{
    return std::make_shared<HTBulletinBannerItem>(seed, std::move(additional), observer);
}

HTBulletinBannerItem::HTBulletinBannerItem(const std::shared_ptr<POBulletin>& seed,
                                           std::vector<std::shared_ptr<POBulletin>> additional,
                                           const std::shared_ptr<POObserver>& observer)
    : seed_(seed), additional_(std::move(additional)), observer_(observer)
{
    std::vector<std::shared_ptr<POBulletin>> all{seed_};
    all.insert(all.end(), additional_.begin(), additional_.end());
    sound_ = HTSoundForBulletins(all);
}

HTBulletinBannerItem::~HTBulletinBannerItem() { stopSound(); }

bool HTBulletinBannerItem::playSoundInEvironments(unsigned environments, std::function<void()> completion)
{
    return soundPlayer_.play(sound_, environments, std::move(completion));
}

void HTBulletinBannerItem::stopSound() { soundPlayer_.stop(); }

std::string HTBulletinBannerItem::title() const
{
    if (!seed_)
        return {};
    if (isFolded() || seed_->title().empty() || seed_->suppressesTitle())
        return POBulletin_ht_defaultTitle(*seed_);
    return seed_->title();
}

std::string HTBulletinBannerItem::subtitle() const { return seed_ ? seed_->subtitle() : std::string(); }

std::optional<std::string> HTBulletinBannerItem::_seedBulletinMessage() const
{
    if (!seed_)
        return std::nullopt;
    if (seed_->isLoading())
        return POLocalized("LOADING");
    return seed_->message();
}

std::optional<std::string> HTBulletinBannerItem::message() const
{
    if (!seed_)
        return std::nullopt;
    if (isFolded()) {
        const double count = double(additional_.size() + 1);
        auto application = Hearth::sharedApplicationIfExists();
        const std::string number = application ? application->formattedDecimalStringForNumber(count)
                                               : std::to_string(additional_.size() + 1);
        if (const auto& format = seed_->missedBannerDescriptionFormat())
            return FNFormat(*format, number);
        return FNFormat(POLocalized("AWAY_ITEM_PENDED_DEFAULT_FORMAT"), number, POBulletin_ht_defaultTitle(*seed_));
    }
    if (seed_->ht_shouldSuppressMessageForPrivacy())
        return seed_->topic();
    return _seedBulletinMessage();
}

std::optional<std::string> HTBulletinBannerItem::suppressedMessage() const
{
    if (!seed_ || isFolded() || !seed_->ht_shouldSuppressMessageForPrivacy())
        return std::nullopt;
    return _seedBulletinMessage();
}

bool HTBulletinBannerItem::showMessagePreview() const { return !(seed_ && seed_->ht_shouldSuppressMessageForPrivacy()); }

std::optional<double> HTBulletinBannerItem::sourceDate() const { return seed_ ? seed_->date() : std::nullopt; }

double HTBulletinBannerItem::sortDate() const
{
    return seed_ && seed_->_receivedTime() ? *seed_->_receivedTime() : 0;
}

bool HTBulletinBannerItem::isSticky() const { return seed_ && seed_->isSticky(); }

std::shared_ptr<GXImage> HTBulletinBannerItem::iconImage() const
{
    if (!iconImage_) {
        auto image = seed_ ? POBulletin_ht_sectionIconImageWithFormat(*seed_, kBannerIconFormat) : nullptr;
        iconImage_ = image ? image->bitmap() : nullptr;
    }
    return *iconImage_;
}

std::optional<std::string> HTBulletinBannerItem::attachmentText() const
{
    if (!seed_ || isFolded() || seed_->primaryAttachmentType() == 0)
        return std::nullopt;
    const bool showingImage = observer_ && seed_->composedAttachmentImageWithObserver(*observer_);
    return HTBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(seed_->numberOfAdditionalAttachments(), showingImage);
}

std::shared_ptr<GXImage> HTBulletinBannerItem::attachmentImage() const
{
    if (!seed_ || isFolded() || !observer_)
        return nullptr;
    return std::dynamic_pointer_cast<GXImage>(seed_->composedAttachmentImageWithObserver(*observer_));
}

std::shared_ptr<GXImage> HTBulletinBannerItem::accessoryIconMask() const
{
    const auto icon = seed_ ? seed_->accessoryIconMask() : nullptr;
    return icon ? POAccessoryIcon_preferredImageForContentSizeCategoryTintColor(*icon, PWPreferredContentSizeCategory(), std::nullopt)
                : nullptr;
}

std::shared_ptr<POAction> HTBulletinBannerItem::_defaultPOAction() const
{
    if (!seed_)
        return nullptr;
    if (!isFolded())
        return seed_->ht_nonPluginDefaultAction();
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    auto icon = model ? model->leafIconForIdentifier(seed_->sectionID()) : nullptr;
    if (!icon || !model->isIconVisible(icon))
        return nullptr;
    auto open = POAction::action();
    open->setLaunchBundleID(seed_->sectionID());
    open->setShouldDismissBulletin(true);
    return open;
}

void HTBulletinBannerItem::sendResponseForAction(const std::shared_ptr<POAction>& action) const
{
    if (action && observer_)
        observer_->sendResponseForBulletinAction(seed_, action->identifier());
}

std::shared_ptr<HTUIBannerAction> HTBulletinBannerItem::_bannerActionForPOAction(const std::shared_ptr<POAction>& action) const
{
    auto self = std::static_pointer_cast<const HTBulletinBannerItem>(shared_from_this());
    auto block = [self, action](const std::shared_ptr<FNObject>& context, const FNValue& response) -> bool {
        const auto& seed = self->seed_;
        if (self->isFolded()) {
            self->observer_->sendResponseForBulletinAction(seed, "acknowledge");
            for (const auto& bulletin : self->additional_)
                self->observer_->sendResponseForBulletinAction(bulletin, "acknowledge");
        }
        // A background action leaves nothing to run after an unlock.
        if (action && action->activationMode() == POActionActivationModeBackground)
            if (auto target = HTBannerController::sharedInstanceIfExists())
                target->invalidateLockScreenActionContext();
        const bool runnable = action && (action->hasBlock() || action->hasLaunchAction());
        auto finish = [self, action, runnable, context, response](bool goAhead) {
            bool result = false;
            if (goAhead && runnable && action->hasBlock())
                result = action->runWithContextResponse(context, response);
            else if (goAhead && runnable)
                // An action that only names its application opens it.
                if (auto launch = self->seed_->actionBlockForActionWithOriginContext(action, kBannerActionOrigin, context)) {
                    launch(false);
                    result = true;
                }
            // Clearing follows the action, not whether it ran: a refused unlock still clears.
            if (action ? action->shouldDismissBulletin() : self->seed_->clearable())
                self->observer_->clearBulletinsInSection({self->seed_->bulletinID()}, self->seed_->sectionID());
            return result;
        };
        // Chosen over the locked screen, an action that opens its application waits for the
        // unlock, which runs the target's lock-screen action context: running it here as well
        // would run it twice.
        if (runnable && self->_unlockRunsAction(action)) {
            finish(false);
            if (auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController()))
                lockScreen->attemptToUnlockUIFromNotification();
            return false;
        }
        const bool passcodeLocked =
            HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked;
        // Whatever the behaviour: a text-input action that needs authentication must not run
        // on a locked device either.
        if (passcodeLocked && action && (action->isAuthenticationRequired() || action->activationMode() == 0)) {
            HTLockScreenManager::sharedInstance()->applicationRequestedDeviceUnlockWithCompletion([finish](bool unlocked) { finish(unlocked); });
            return false;
        }
        if (!runnable)
            return false;
        return finish(true);
    };
    if (!action)
        return std::make_shared<HTUIBannerAction>(std::move(block), std::nullopt, std::nullopt, std::string(), 0, 0, FNValue());
    return std::make_shared<HTUIBannerAction>(std::move(block), action->remoteViewControllerClassName(),
                                              action->remoteServiceBundleIdentifier(), action->identifier(),
                                              action->activationMode(), action->behavior(), action->behaviorParameters());
}

HTBulletinBannerItem::Action HTBulletinBannerItem::_uiBannerActionForPOActionContext(const std::shared_ptr<POAction>& action,
                                                                                     const std::shared_ptr<FNObject>&) const
{
    auto bannerAction = _bannerActionForPOAction(action);
    return [bannerAction](const std::shared_ptr<FNObject>& context) { return bannerAction->actionBlock()(context, FNValue()); };
}

HTBulletinBannerItem::Action HTBulletinBannerItem::defaultActionWithContext(const std::shared_ptr<FNObject>& context) const
{
    return _uiBannerActionForPOActionContext(_defaultPOAction(), context);
}

bool HTBulletinBannerItem::_unlockRunsAction(const std::shared_ptr<POAction>& action) const
{
    if (!action || action->activationMode() != POActionActivationModeForeground)
        return false;
    auto target = HTBannerController::sharedInstanceIfExists();
    auto context = target ? target->lockScreenActionContext() : nullptr;
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return context && context->bulletin() == seed_ && manager && manager->isUILocked();
}

std::shared_ptr<HTUIBannerAction> HTBulletinBannerItem::defaultBannerActionWithContext(const std::shared_ptr<FNObject>&) const
{
    return _bannerActionForPOAction(_defaultPOAction());
}

std::shared_ptr<HTLockScreenActionContext>
HTBulletinBannerItem::lockScreenActionContextWithContext(const std::shared_ptr<FNObject>& context) const
{
    return HTLockScreenActionContextFactory::sharedInstance()
        ->lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
            seed_, _defaultPOAction(), kBannerActionOrigin, false, context, nullptr);
}

bool HTBulletinBannerItem::inertWhenLocked() const { return seed_ ? seed_->inertWhenLocked() : HTUIBannerItem::inertWhenLocked(); }
bool HTBulletinBannerItem::isCritical() const { return seed_ ? seed_->isCritical() : HTUIBannerItem::isCritical(); }
bool HTBulletinBannerItem::overridesQuietMode() const
{
    return seed_ ? seed_->bulletinAlertShouldOverrideQuietMode() : HTUIBannerItem::overridesQuietMode();
}
bool HTBulletinBannerItem::overridesPocketMode() const
{
    return seed_ ? seed_->overridesPocketMode() : HTUIBannerItem::overridesPocketMode();
}

HTBulletinBannerItem::Action HTBulletinBannerItem::actionWithIdentifier(const std::string& identifier) const
{
    return _uiBannerActionForPOActionContext(seed_ ? seed_->actionWithIdentifier(identifier) : nullptr, nullptr);
}

std::vector<HTBulletinBannerItem::Action> HTBulletinBannerItem::subActions() const
{
    std::vector<Action> actions;
    if (!_supportsSubActions() || !seed_)
        return actions;
    for (const auto& action : seed_->supplementaryActions())
        actions.push_back(_uiBannerActionForPOActionContext(action, nullptr));
    return actions;
}

std::vector<std::shared_ptr<HTUIBannerAction>> HTBulletinBannerItem::subBannerActions() const
{
    std::vector<std::shared_ptr<HTUIBannerAction>> actions;
    if (!_supportsSubActions() || !seed_)
        return actions;
    for (const auto& action : seed_->supplementaryActions())
        actions.push_back(_bannerActionForPOAction(action));
    return actions;
}

std::shared_ptr<HTUIBannerAction> HTBulletinBannerItem::remoteInteractiveAction() const
{
    auto action = isFolded() ? nullptr : _defaultPOAction();
    if (!action || !action->remoteServiceBundleIdentifier())
        return nullptr;
    return _bannerActionForPOAction(action);
}

std::shared_ptr<HTUIBannerAction> HTBulletinBannerItem::textInputAction() const
{
    if (!_supportsSubActions() || !seed_)
        return nullptr;
    for (const auto& action : seed_->supplementaryActions())
        if (action->behavior() == 1)
            return _bannerActionForPOAction(action);
    return nullptr;
}

std::shared_ptr<HTUIBannerAction> HTBulletinBannerItem::bannerActionWithIdentifier(const std::string& identifier) const
{
    auto action = seed_ ? seed_->actionWithIdentifier(identifier) : nullptr;
    return action ? _bannerActionForPOAction(action) : nullptr;
}

std::vector<std::string> HTBulletinBannerItem::subActionLabels() const
{
    std::vector<std::string> labels;
    if (!_supportsSubActions() || !seed_)
        return labels;
    for (const auto& action : seed_->supplementaryActions())
        if (action->title())
            labels.push_back(*action->title());
    return labels;
}

std::string HTBulletinBannerItem::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendObject(seed_, "Seed Bulletin");
    builder->appendArraySection(additional_, "Additional Bulletins", true);
    return builder->build();
}
