/*
 * Turns one bulletin into the texts, icon, sound and actions of a car banner. Texts, icon and
 * action type are worked out from the current bulletin and its application on each call, so an
 * update swaps the bulletin and then reloads the display properties. defaultActionType() picks
 * what selecting does, and action() wraps the matching work in a block that looks at the item
 * again when it runs. Sub actions are the bulletin's supplementary actions followed by a dismiss
 * action. The item must be owned by a shared pointer before action() is called.
 */
#include "car/HTAurigaBulletinBannerItem.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBulletinSounds.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "hearthui/HTUIBannerAction.h"
#include "hearthui/HTUIBulletinActions.h"
#include "hearthui/POLocalized.h"
#include "iconmodel/HTIconSupport.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWImage.h"


// The small car icon format of application icons.
static constexpr int kHTAurigaBulletinBannerIconFormat = 9;
// The origin the bulletin server is told an action was run from: a car banner.
static constexpr int kHTAurigaBulletinBannerActionOrigin = 5;
// The assistant's event for a notification read out in the car.
static constexpr int kHTAurigaBulletinBannerAssistantEvent = 8;

HTAurigaBulletinBannerItem::HTAurigaBulletinBannerItem(std::shared_ptr<POBulletin> bulletin, std::uint32_t feed,
                                                       std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : HTAurigaBannerItem(std::move(configuration)), bulletin_(std::move(bulletin)), feed_(feed)
{
    // The other methods dereference the bulletin without checking it, so it may not be null.
    FN_ASSERT(bulletin_ != nullptr, "must provide a bulletin");
}

std::shared_ptr<HTAurigaBulletinBannerItem> HTAurigaBulletinBannerItem::itemWithBulletinFeedConfiguration(
    std::shared_ptr<POBulletin> bulletin, std::uint32_t feed, std::shared_ptr<HTAurigaSessionConfiguring> configuration)
{
    auto item = std::make_shared<HTAurigaBulletinBannerItem>(std::move(bulletin), feed, std::move(configuration));
    // Reloading waits until the item is fully built, since virtual calls made while the base class
    // is constructed would not reach the overrides here. Code that uses the constructor directly
    // has to reload by itself.
    item->reloadDisplayProperties();
    return item;
}

void HTAurigaBulletinBannerItem::updateBulletinToInstance(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin || !matchesContext(bulletin))
        return;
    bulletin_ = bulletin;
    reloadDisplayProperties();
}

std::shared_ptr<HTApplication> HTAurigaBulletinBannerItem::_application() const
{
    // The lookup uses the application controller only if it already exists. Callers must cope with
    // null, either for that reason or because the section ID names no known application.
    auto applications = HTApplicationController::sharedInstanceIfExists();
    return applications ? applications->applicationWithBundleIdentifier(bulletin_->sectionID()) : nullptr;
}

bool HTAurigaBulletinBannerItem::_sectionDisplaysCriticalBulletins() const
{
    // The first section with the bulletin's ID decides; a section that isn't listed counts as not
    // critical.
    for (const auto& section : POServer::sharedInstance()->_sectionInfos())
        if (section->sectionID() == bulletin_->sectionID())
            return section->displaysCriticalBulletins();
    return false;
}

static const std::optional<POContent>& HTAurigaBulletinBannerItemContent(const POBulletin& bulletin)
{
    // The choice is made for the content as a whole, not field by field. If the car content exists
    // but has no title, title() falls back to the bulletin's own title, not to the modal alert's.
    // The returned reference must not outlive the bulletin.
    return bulletin.aurigaBannerContent() ? bulletin.aurigaBannerContent() : bulletin.modalAlertContent();
}

std::optional<std::string> HTAurigaBulletinBannerItem::title() const
{
    const auto& content = HTAurigaBulletinBannerItemContent(*bulletin_);
    return content && content->title ? content->title : std::optional<std::string>(bulletin_->title());
}

std::optional<std::string> HTAurigaBulletinBannerItem::subTitle() const
{
    const auto& content = HTAurigaBulletinBannerItemContent(*bulletin_);
    if (content && content->subtitle)
        return content->subtitle;
    // Without a subtitle in the content, the application's name stands in, so the driver can tell
    // where the banner comes from. With no application either, there is no subtitle.
    auto application = _application();
    return application ? std::optional<std::string>(application->displayName()) : std::nullopt;
}

std::optional<std::string> HTAurigaBulletinBannerItem::message() const
{
    const auto& content = HTAurigaBulletinBannerItemContent(*bulletin_);
    return content && content->message ? content->message : std::optional<std::string>(bulletin_->message());
}

std::shared_ptr<PWImage> HTAurigaBulletinBannerItem::categoryImage() const
{
    // The critical check comes before the application lookup, so the alert glyph shows even when
    // the application is unknown.
    if (_sectionDisplaysCriticalBulletins())
        return _alertGlyph();
    auto application = _application();
    if (!application)
        return nullptr;
    return PWApplicationIconImage(application->path(), kHTAurigaBulletinBannerIconFormat,
                                  HTScaleForIconImageFormat(kHTAurigaBulletinBannerIconFormat));
}

std::optional<double> HTAurigaBulletinBannerItem::sourceDate() const
{
    return bulletin_->date() ? bulletin_->date() : bulletin_->recencyDate();
}

// An item with no date at all sorts as 0.
double HTAurigaBulletinBannerItem::sortDate() const { return sourceDate().value_or(0); }

// The order of the checks matters: gatekeeper support or a critical section wins over full screen
// support. When neither applies, an application whose bulletin has two supplementary actions
// yields Open, and one with none yields Dismiss.
std::int32_t HTAurigaBulletinBannerItem::defaultActionType() const
{
    auto application = _application();
    if ((application && application->supportsAurigaGateKeeper()) || _sectionDisplaysCriticalBulletins())
        return HTAurigaBannerActionTypeAssistant;
    if (application && application->supportsAurigaFullScreenForConfiguration(configuration().get()))
        return HTAurigaBannerActionTypeOpen;
    return shouldShowModalSubActions() ? HTAurigaBannerActionTypeOpen : HTAurigaBannerActionTypeDismiss;
}

bool HTAurigaBulletinBannerItem::matchesContext(const std::shared_ptr<FNObject>& context) const
{
    if (HTAurigaBannerItem::matchesContext(context))
        return true;
    auto bulletin = std::dynamic_pointer_cast<POBulletin>(context);
    // Bulletins match by ID, not by object, which is how a new instance of a bulletin finds the
    // banner already made for the old one.
    return bulletin && bulletin->bulletinID() == bulletin_->bulletinID();
}

HTAurigaBannerItem::Action HTAurigaBulletinBannerItem::action() const
{
    // The block holds the item weakly, so keeping the block does not keep the banner alive. Once
    // the item is gone, running it does nothing and returns false.
    std::weak_ptr<const HTAurigaBulletinBannerItem> weakSelf =
        std::static_pointer_cast<const HTAurigaBulletinBannerItem>(FNObject::shared_from_this());
    return [weakSelf](const std::shared_ptr<HTUIBannerContext>&) {
        auto item = weakSelf.lock();
        if (!item)
            return false;
        // The type is read when the block runs, not when it is made, so a bulletin updated in
        // between is taken into account.
        switch (item->effectiveDefaultActionType()) {
        case HTAurigaBannerActionTypeOpen: {
            auto block = item->bulletin_->actionBlockForActionWithOriginContext(item->bulletin_->ht_nonPluginDefaultAction(),
                                                                                kHTAurigaBulletinBannerActionOrigin, nullptr);
            if (!block)
                return false;
            block(false);
            return true;
        }
        case HTAurigaBannerActionTypeAssistant:
            return HTAssistantController::sharedInstance()->activatePluginForEventEventSourceContext(
                kHTAurigaBulletinBannerAssistantEvent, 0, FNValue(item->bulletin_));
        default: {
            // Dismiss and any type not named above end up here. The observer belongs to the source
            // and may be gone by now; a temporary one then carries the response, so the
            // acknowledgement is still sent.
            auto observer = item->observer_.lock();
            if (!observer)
                observer = std::make_shared<POObserver>();
            observer->sendResponseForBulletinAction(item->bulletin_, item->_dismissAction()->identifier());
            return true;
        }
        }
    };
}

std::shared_ptr<POAction> HTAurigaBulletinBannerItem::_dismissAction() const
{
    auto action = bulletin_->dismissAction();
    if (!action) {
        if (!emptyDismissAction_)
            emptyDismissAction_ = POAction::action();
        action = emptyDismissAction_;
    }
    // Only an action without an appearance gets the CLOSE title; one that brings its own look
    // keeps it. When the bulletin supplied the action, the title is set on that shared object.
    if (!action->appearance())
        action->setTitle(POLocalized("CLOSE"));
    return action;
}

std::vector<std::shared_ptr<POAction>> HTAurigaBulletinBannerItem::_allActions() const
{
    std::vector<std::shared_ptr<POAction>> actions = ht_minimalSupplementaryActions(*bulletin_);
    // Dismiss goes last: two supplementary actions give a list of three with dismiss at index 2.
    if (auto dismiss = _dismissAction())
        actions.push_back(std::move(dismiss));
    return actions;
}

bool HTAurigaBulletinBannerItem::_supportsSubActions() const
{
    auto application = _application();
    // A missing application counts as supporting sub actions; only gatekeeper support rules them
    // out.
    return !(application && application->supportsAurigaGateKeeper());
}

bool HTAurigaBulletinBannerItem::shouldShowModalSubActions() const
{
    // The dismiss action isn't counted here, so a bulletin that offers nothing else does not ask
    // for the modal list.
    return _supportsSubActions() && !ht_minimalSupplementaryActions(*bulletin_).empty();
}

std::optional<std::vector<std::string>> HTAurigaBulletinBannerItem::subActionLabels() const
{
    // No value means sub actions don't apply to this application, as distinct from an empty list.
    if (!_supportsSubActions())
        return std::nullopt;
    std::vector<std::string> labels;
    for (const auto& action : _allActions())
        if (auto title = action->title())
            labels.push_back(*title);
    return labels;
}

std::vector<std::shared_ptr<HTUIBannerAction>> HTAurigaBulletinBannerItem::subActions() const
{
    std::vector<std::shared_ptr<HTUIBannerAction>> actions;
    if (!_supportsSubActions())
        return actions;
    for (const auto& action : _allActions())
        actions.push_back(_uiBannerActionForPOAction(action));
    return actions;
}

std::shared_ptr<HTUIBannerAction> HTAurigaBulletinBannerItem::_uiBannerActionForPOAction(const std::shared_ptr<POAction>& action) const
{
    // The bulletin's block is looked up now and captured without the item, so the action can still
    // run after the banner is gone. If there is no block, the action returns false when it runs.
    auto block = bulletin_->actionBlockForActionWithOriginContext(action, kHTAurigaBulletinBannerActionOrigin, nullptr);
    HTUIBannerAction::Block run = [block](const std::shared_ptr<FNObject>&, const FNValue&) {
        if (!block)
            return false;
        block(false);
        return true;
    };
    FNValue noParameters;
    return std::make_shared<HTUIBannerAction>(std::move(run), std::nullopt, std::nullopt, action->identifier(),
                                              action->activationMode(), action->behavior(), std::move(noParameters));
}

std::shared_ptr<HTUISound> HTAurigaBulletinBannerItem::sound() const
{
    // The sound is built on first request and then reused.
    if (!sound_)
        sound_ = HTUISound_soundWithPOSound(bulletin_->sound());
    return sound_;
}

std::string HTAurigaBulletinBannerItem::description() const
{
    return FNFormat("<HTAurigaBulletinBannerItem: %p; bulletin: %@>", static_cast<const void*>(this), bulletin_->bulletinID());
}
