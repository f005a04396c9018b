#pragma once

#include "foundation/FNComparisonResult.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "postwall/POAccessoryIcon.h"
#include "postwall/POAction.h"
#include "postwall/POSound.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class POBulletin;
class POObserver;
class POSectionIcon;

// Texts a bulletin gives for one place it alerts (a car banner, a modal alert); what is absent
// falls back to the bulletin's own.
struct POContent {
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::optional<std::string> message;
};

// One key of a bulletin ("date", "recencyDate", "bulletinID", "title") and a direction: how a
// section of the server wants its bulletins listed. A bulletin without the key sorts first.
class POSortDescriptor : public FNObject {
public:
    POSortDescriptor(std::string key, bool ascending) : key_(std::move(key)), ascending_(ascending) {}
    static std::shared_ptr<POSortDescriptor> sortDescriptorWithKeyAscending(std::string key, bool ascending)
    {
        return std::make_shared<POSortDescriptor>(std::move(key), ascending);
    }
    const std::string& key() const { return key_; }
    bool ascending() const { return ascending_; }
    bool isValid() const;
    FNComparisonResult compareObjectToObject(const POBulletin& first, const POBulletin& second) const;

private:
    const std::string key_;
    const bool ascending_;
};

// One bulletin of the bulletin server: who it is (its identifier), what it says, where it belongs
// (section, subtype, subsections), how it asks to alert (quiet mode, the front application, the
// lock screen), what it offers to do (a default action, the supplementary actions of each layout,
// a dismiss action) and the context its actions' buttons are given.
class POBulletin : public FNObject {
public:
    const std::string& bulletinID() const { return bulletinID_; }
    void setBulletinID(std::string identifier) { bulletinID_ = std::move(identifier); }
    // The publisher's own identifier of the bulletin within its section; empty when it gave none.
    const std::string& publisherBulletinID() const { return publisherBulletinID_; }
    void setPublisherBulletinID(std::string identifier) { publisherBulletinID_ = std::move(identifier); }
    // What the bulletin is about in its publisher's data (an alarm, say); several bulletins may share it.
    const std::string& recordID() const { return recordID_; }
    void setRecordID(std::string record) { recordID_ = std::move(record); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    // What a message hidden for privacy is replaced with.
    const std::string& topic() const { return topic_; }
    void setTopic(std::string topic) { topic_ = std::move(topic); }

    const std::string& sectionID() const { return sectionID_; }
    void setSectionID(std::string section) { sectionID_ = std::move(section); }
    const std::string& sectionDisplayName() const { return sectionDisplayName_; }
    void setSectionDisplayName(std::string name) { sectionDisplayName_ = std::move(name); }
    const std::string& parentSectionID() const { return parentSectionID_; }
    void setParentSectionID(std::string section) { parentSectionID_ = std::move(section); }
    int sectionSubtype() const { return sectionSubtype_; }
    void setSectionSubtype(int subtype) { sectionSubtype_ = subtype; }
    const std::vector<std::string>& subsectionIDs() const { return subsectionIDs_; }
    void setSubsectionIDs(std::vector<std::string> subsections) { subsectionIDs_ = std::move(subsections); }

    bool suppressesAlertsWhenAppIsActive() const { return suppressesAlertsWhenAppIsActive_; }
    void setSuppressesAlertsWhenAppIsActive(bool suppresses) { suppressesAlertsWhenAppIsActive_ = suppresses; }
    const std::vector<std::string>& alertSuppressionContexts() const { return alertSuppressionContexts_; }
    void setAlertSuppressionContexts(std::vector<std::string> contexts) { alertSuppressionContexts_ = std::move(contexts); }
    bool bulletinAlertShouldOverrideQuietMode() const { return overridesQuietMode_; }
    void setBulletinAlertShouldOverrideQuietMode(bool overrides) { overridesQuietMode_ = overrides; }
    bool allowsAddingToLockScreenWhenUnlocked() const { return allowsAddingToLockScreenWhenUnlocked_; }
    void setAllowsAddingToLockScreenWhenUnlocked(bool allows) { allowsAddingToLockScreenWhenUnlocked_ = allows; }
    // Whether its message is private: the publisher's own wish, or its section's preview switch
    // (the server sets that one when it takes the bulletin). Every surface reads this one answer.
    bool ht_shouldSuppressMessageForPrivacy() const { return suppressesMessageForPrivacy(); }
    void setSuppressesMessageForPrivacy(bool suppresses) { suppressesMessageForPrivacy_ = suppresses; }
    bool _sectionSuppressesMessageForPrivacy() const { return sectionSuppressesMessage_; }
    void _setSectionSuppressesMessageForPrivacy(bool suppresses) { sectionSuppressesMessage_ = suppresses; }
    bool suppressesTitle() const { return suppressesTitle_; }
    void setSuppressesTitle(bool suppresses) { suppressesTitle_ = suppresses; }
    bool isLoading() const { return loading_; }
    void setLoading(bool loading) { loading_ = loading; }
    bool clearable() const { return clearable_; }
    void setClearable(bool clearable) { clearable_ = clearable; }
    bool isSticky() const { return sticky_; }
    void setSticky(bool sticky) { sticky_ = sticky; }
    // A format with one count ("%@ new messages") for a banner of several folded bulletins.
    const std::optional<std::string>& missedBannerDescriptionFormat() const { return missedBannerDescriptionFormat_; }
    void setMissedBannerDescriptionFormat(std::optional<std::string> format) { missedBannerDescriptionFormat_ = std::move(format); }
    // Seconds since the reference date.
    const std::optional<double>& date() const { return date_; }
    void setDate(std::optional<double> date) { date_ = date; }
    // When the bulletin last became news (a changed event, say); lists may sort by it.
    const std::optional<double>& recencyDate() const { return recencyDate_; }
    void setRecencyDate(std::optional<double> date) { recencyDate_ = date; }
    bool orderSectionUsingRecencyDate() const { return orderSectionUsingRecencyDate_; }
    void setOrderSectionUsingRecencyDate(bool uses) { orderSectionUsingRecencyDate_ = uses; }
    // An event's end, its time zone (none: floating) and how its dates are written.
    const std::optional<double>& endDate() const { return endDate_; }
    void setEndDate(std::optional<double> date) { endDate_ = date; }
    const std::optional<std::string>& timeZone() const { return timeZone_; }
    void setTimeZone(std::optional<std::string> zone) { timeZone_ = std::move(zone); }
    bool hasEventDate() const { return hasEventDate_; }
    void setHasEventDate(bool has) { hasEventDate_ = has; }
    bool dateIsAllDay() const { return dateIsAllDay_; }
    void setDateIsAllDay(bool allDay) { dateIsAllDay_ = allDay; }
    int dateFormatStyle() const { return dateFormatStyle_; }
    void setDateFormatStyle(int style) { dateFormatStyle_ = style; }

    // The descriptors a list may sort bulletins by: those of keys a bulletin has, in order.
    static std::vector<std::shared_ptr<POSortDescriptor>>
    validSortDescriptorsFromSortDescriptors(const std::vector<std::shared_ptr<POSortDescriptor>>& descriptors);

    const std::shared_ptr<POAction>& defaultAction() const { return defaultAction_; }
    void setDefaultAction(std::shared_ptr<POAction> action) { defaultAction_ = std::move(action); }
    // Performed instead of a default action that may not run where the bulletin is shown.
    const std::shared_ptr<POAction>& alternateAction() const { return alternateAction_; }
    void setAlternateAction(std::shared_ptr<POAction> action) { alternateAction_ = std::move(action); }
    // The alternate action's label: the short one goes into a label format, the full one as it is.
    const std::optional<std::string>& alternateActionLabel() const { return alternateActionLabel_; }
    void setAlternateActionLabel(std::optional<std::string> label) { alternateActionLabel_ = std::move(label); }
    const std::optional<std::string>& fullAlternateActionLabel() const { return fullAlternateActionLabel_; }
    void setFullAlternateActionLabel(std::optional<std::string> label) { fullAlternateActionLabel_ = std::move(label); }
    // The block that performs one of the bulletin's actions with the given origin and context: the
    // action's own block, else, for an action that only names what it opens, the launch through
    // the installed launch handler; nothing for neither. The flag is ignored by this server's blocks;
    // a block answers whether the action ran (a launch nothing opened for answers false). A launch
    // taken on may still come to nothing later: the completion hears, at most once, whether it
    // opened in the end.
    std::function<bool(bool)> actionBlockForActionWithOriginContext(const std::shared_ptr<POAction>& action, int origin,
                                                                    const std::shared_ptr<FNObject>& context,
                                                                    std::function<void(bool opened)> completion = nullptr) const;
    // What an unlock from the bulletin says it does: the verb ("open"), the whole label ("slide to
    // open"), and whether their case is kept as given.
    const std::optional<std::string>& unlockActionLabel() const { return unlockActionLabel_; }
    void setUnlockActionLabel(std::optional<std::string> label) { unlockActionLabel_ = std::move(label); }
    const std::optional<std::string>& fullUnlockActionLabel() const { return fullUnlockActionLabel_; }
    void setFullUnlockActionLabel(std::optional<std::string> label) { fullUnlockActionLabel_ = std::move(label); }
    bool preservesUnlockActionCase() const { return preservesUnlockActionCase_; }
    void setPreservesUnlockActionCase(bool preserves) { preservesUnlockActionCase_ = preserves; }
    // The full layout's supplementary actions.
    const std::vector<std::shared_ptr<POAction>>& supplementaryActions() const { return supplementaryActionsForLayout(0); }
    void setSupplementaryActions(std::vector<std::shared_ptr<POAction>> actions)
    {
        setSupplementaryActionsForLayout(std::move(actions), 0);
    }
    // The default action unless it belongs to a plug-in.
    std::shared_ptr<POAction> ht_nonPluginDefaultAction() const
    {
        return defaultAction_ && !defaultAction_->isPluginAction() ? defaultAction_ : nullptr;
    }
    std::shared_ptr<POAction> actionWithIdentifier(const std::string& identifier) const
    {
        if (defaultAction_ && defaultAction_->identifier() == identifier)
            return defaultAction_;
        for (const auto& action : supplementaryActions())
            if (action->identifier() == identifier)
                return action;
        return nullptr;
    }

    // When the banner source queued it, seconds since the reference date; kept on the bulletin.
    const std::optional<double>& _receivedTime() const { return receivedTime_; }
    void _setReceivedTime(std::optional<double> time) { receivedTime_ = time; }

    std::string description() const override;

    // Layouts of supplementary actions: 0 the full one (alerts, banners), 1 the minimal one (a
    // swiped row, a small banner).
    const std::vector<std::shared_ptr<POAction>>& supplementaryActionsForLayout(int layout) const
    {
        static const std::vector<std::shared_ptr<POAction>> none;
        const auto found = supplementaryActions_.find(layout);
        return found == supplementaryActions_.end() ? none : found->second;
    }
    void setSupplementaryActionsForLayout(std::vector<std::shared_ptr<POAction>> actions, int layout)
    {
        supplementaryActions_[layout] = std::move(actions);
    }
    bool hasSupplementaryActionsForLayout(int layout) const { return supplementaryActions_.count(layout) != 0; }
    // Buttons of its own, which a modal alert offers instead of its actions.
    const std::vector<std::shared_ptr<POButton>>& buttons() const { return buttons_; }
    void setButtons(std::vector<std::shared_ptr<POButton>> buttons) { buttons_ = std::move(buttons); }
    const std::shared_ptr<POAction>& dismissAction() const { return dismissAction_; }
    void setDismissAction(std::shared_ptr<POAction> action) { dismissAction_ = std::move(action); }
    bool suppressesMessageForPrivacy() const { return suppressesMessageForPrivacy_ || sectionSuppressesMessage_; }
    const FNValue& context() const { return context_; }
    void setContext(FNValue context) { context_ = std::move(context); }
    // What it sounds like when it alerts; none for a silent bulletin.
    const std::shared_ptr<POSound>& sound() const { return sound_; }
    void setSound(std::shared_ptr<POSound> sound) { sound_ = std::move(sound); }
    // Whether the home button may silence it (an alarm may not).
    bool canBeSilencedByMenuButtonPress() const { return canBeSilencedByMenuButtonPress_; }
    void setCanBeSilencedByMenuButtonPress(bool flag) { canBeSilencedByMenuButtonPress_ = flag; }
    // Whether the device must not lock over its alert.
    bool preventLock() const { return preventLock_; }
    void setPreventLock(bool flag) { preventLock_ = flag; }
    // The kind of alert it is for clients of other processes told of presented alerts; 0 tells none.
    std::int64_t TunixOutAlertType() const { return tunixOutAlertType_; }
    void setTunixOutAlertType(std::int64_t type) { tunixOutAlertType_ = type; }

    // What the lock-screen list needs: when it last interrupted, who sent it (an address-book
    // record, -1 for none), how it groups, ranks and alerts there.
    const std::optional<double>& lastInterruptDate() const { return lastInterruptDate_; }
    void setLastInterruptDate(std::optional<double> date) { lastInterruptDate_ = date; }
    int addressBookRecordID() const { return addressBookRecordID_; }
    void setAddressBookRecordID(int record) { addressBookRecordID_ = record; }
    bool coalescesWhenLocked() const { return coalescesWhenLocked_; }
    void setCoalescesWhenLocked(bool coalesces) { coalescesWhenLocked_ = coalesces; }
    long subtypePriority() const { return subtypePriority_; }
    void setSubtypePriority(long priority) { subtypePriority_ = priority; }
    bool wantsFullscreenPresentation() const { return wantsFullscreenPresentation_; }
    void setWantsFullscreenPresentation(bool wants) { wantsFullscreenPresentation_ = wants; }
    bool allowsAutomaticRemovalFromLockScreen() const { return allowsAutomaticRemovalFromLockScreen_; }
    void setAllowsAutomaticRemovalFromLockScreen(bool allows) { allowsAutomaticRemovalFromLockScreen_ = allows; }
    long realertCount() const { return realertCount_; }
    void setRealertCount(long count) { realertCount_ = count; }
    bool inertWhenLocked() const { return inertWhenLocked_; }
    void setInertWhenLocked(bool inert) { inertWhenLocked_ = inert; }
    // Whether its section displays critical bulletins (its icon is then the critical one).
    bool isCritical() const { return critical_; }
    void setCritical(bool critical) { critical_ = critical; }
    bool sectionDisplaysCriticalBulletins() const { return critical_; }
    // The section's own icon, when it has one rather than its application's.
    const std::shared_ptr<POSectionIcon>& sectionIcon() const { return sectionIcon_; }
    void setSectionIcon(std::shared_ptr<POSectionIcon> icon) { sectionIcon_ = std::move(icon); }
    bool overridesPocketMode() const { return overridesPocketMode_; }
    void setOverridesPocketMode(bool overrides) { overridesPocketMode_ = overrides; }
    unsigned messageNumberOfLines() const { return messageNumberOfLines_; }
    void setMessageNumberOfLines(unsigned lines) { messageNumberOfLines_ = lines; }
    bool ht_hasCustomSecondaryContent() const { return hasCustomSecondaryContent_; }
    void setHasCustomSecondaryContent(bool has) { hasCustomSecondaryContent_ = has; }
    // Performed when the device is raised while the bulletin leads the lock-screen list or its banner shows.
    const std::shared_ptr<POAction>& raiseAction() const { return raiseAction_; }
    void setRaiseAction(std::shared_ptr<POAction> action) { raiseAction_ = std::move(action); }
    bool ht_supportsRaiseAction() const { return raiseAction_ != nullptr; }
    // The mark after the title, none by default.
    const std::shared_ptr<POAccessoryIcon>& accessoryIconMask() const { return accessoryIconMask_; }
    void setAccessoryIconMask(std::shared_ptr<POAccessoryIcon> icon) { accessoryIconMask_ = std::move(icon); }
    // The view its application's content service draws at the trailing edge of its banner.
    const std::optional<std::string>& bannerAccessoryRemoteViewControllerClassName() const { return accessoryClassName_; }
    const std::optional<std::string>& bannerAccessoryRemoteServiceBundleIdentifier() const { return accessoryBundleIdentifier_; }
    void setBannerAccessoryRemoteViewControllerClassNameServiceBundleIdentifier(std::optional<std::string> name,
                                                                               std::optional<std::string> bundleIdentifier)
    {
        accessoryClassName_ = std::move(name);
        accessoryBundleIdentifier_ = std::move(bundleIdentifier);
    }
    // The view its application's content service draws inside its banner, below the title.
    const std::optional<std::string>& secondaryContentRemoteViewControllerClassName() const { return secondaryContentClassName_; }
    const std::optional<std::string>& secondaryContentRemoteServiceBundleIdentifier() const
    {
        return secondaryContentBundleIdentifier_;
    }
    void setSecondaryContentRemoteViewControllerClassNameServiceBundleIdentifier(std::optional<std::string> name,
                                                                                std::optional<std::string> bundleIdentifier)
    {
        secondaryContentClassName_ = std::move(name);
        secondaryContentBundleIdentifier_ = std::move(bundleIdentifier);
    }
    const std::shared_ptr<POAction>& snoozeAction() const { return snoozeAction_; }
    void setSnoozeAction(std::shared_ptr<POAction> action) { snoozeAction_ = std::move(action); }
    const std::optional<POContent>& aurigaBannerContent() const { return aurigaBannerContent_; }
    void setAurigaBannerContent(std::optional<POContent> content) { aurigaBannerContent_ = std::move(content); }
    const std::optional<POContent>& modalAlertContent() const { return modalAlertContent_; }
    void setModalAlertContent(std::optional<POContent> content) { modalAlertContent_ = std::move(content); }
    // The first attachment's kind (0 none, 1 a picture, 2 a video, any other a file), how many
    // attachments follow it, and its picture as the publisher gave it (PNG or JPEG data).
    int primaryAttachmentType() const { return primaryAttachmentType_; }
    void setPrimaryAttachmentType(int type) { primaryAttachmentType_ = type; }
    unsigned numberOfAdditionalAttachments() const { return numberOfAdditionalAttachments_; }
    void setNumberOfAdditionalAttachments(unsigned count) { numberOfAdditionalAttachments_ = count; }
    const FNData& attachmentImageData() const { return attachmentImageData_; }
    void setAttachmentImageData(FNData data) { attachmentImageData_ = std::move(data); }
    // The picture the observer's delegate composed of the attachment's thumbnail made for the key
    // ("" when it asked for one size only) before the bulletin reached it; none otherwise.
    std::shared_ptr<FNObject> composedAttachmentImageForKeyWithObserver(const std::string& key, const POObserver& observer) const;
    std::shared_ptr<FNObject> composedAttachmentImageWithObserver(const POObserver& observer) const
    {
        return composedAttachmentImageForKeyWithObserver("", observer);
    }
    // The size the observer's delegate gave that picture (zero when it gave none).
    FNSize composedAttachmentImageSizeForKeyWithObserver(const std::string& key, const POObserver& observer) const;
    FNSize composedAttachmentImageSizeWithObserver(const POObserver& observer) const
    {
        return composedAttachmentImageSizeForKeyWithObserver("", observer);
    }
    // The server's side: the pictures an observer composed and their sizes, replacing what it had
    // before.
    void _setComposedAttachmentImagesForObserver(std::map<std::string, std::shared_ptr<FNObject>> images, const POObserver& observer,
                                                 std::map<std::string, FNSize> sizes = {});

private:
    std::string bulletinID_;
    std::string publisherBulletinID_;
    std::string recordID_;
    std::string title_;
    std::string subtitle_;
    std::string message_;
    std::string topic_;
    std::string sectionID_;
    std::string sectionDisplayName_;
    std::string parentSectionID_;
    int sectionSubtype_ = 0;
    std::vector<std::string> subsectionIDs_;
    bool suppressesAlertsWhenAppIsActive_ = false;
    std::vector<std::string> alertSuppressionContexts_;
    bool overridesQuietMode_ = false;
    bool allowsAddingToLockScreenWhenUnlocked_ = false;
    bool suppressesMessageForPrivacy_ = false;
    bool sectionSuppressesMessage_ = false;
    bool suppressesTitle_ = false;
    bool loading_ = false;
    bool clearable_ = true;
    bool sticky_ = false;
    std::optional<std::string> missedBannerDescriptionFormat_;
    std::optional<double> date_;
    std::optional<double> recencyDate_;
    bool orderSectionUsingRecencyDate_ = false;
    std::optional<double> endDate_;
    std::optional<std::string> timeZone_;
    bool hasEventDate_ = false;
    bool dateIsAllDay_ = false;
    int dateFormatStyle_ = 0;
    std::shared_ptr<POAction> defaultAction_;
    std::shared_ptr<POAction> alternateAction_;
    std::optional<std::string> alternateActionLabel_;
    std::optional<std::string> fullAlternateActionLabel_;
    std::optional<std::string> unlockActionLabel_;
    std::optional<std::string> fullUnlockActionLabel_;
    bool preservesUnlockActionCase_ = false;
    std::map<int, std::vector<std::shared_ptr<POAction>>> supplementaryActions_;
    std::vector<std::shared_ptr<POButton>> buttons_;
    std::shared_ptr<POAction> dismissAction_;
    std::shared_ptr<POSound> sound_;
    bool canBeSilencedByMenuButtonPress_ = true;
    bool preventLock_ = false;
    std::int64_t tunixOutAlertType_ = 0;
    FNValue context_;
    std::shared_ptr<POSectionIcon> sectionIcon_;
    std::optional<double> receivedTime_;
    std::optional<double> lastInterruptDate_;
    int addressBookRecordID_ = -1;
    bool coalescesWhenLocked_ = false;
    long subtypePriority_ = 0;
    bool wantsFullscreenPresentation_ = false;
    bool allowsAutomaticRemovalFromLockScreen_ = true;
    long realertCount_ = 0;
    bool inertWhenLocked_ = false;
    bool critical_ = false;
    bool overridesPocketMode_ = false;
    unsigned messageNumberOfLines_ = 4;
    bool hasCustomSecondaryContent_ = false;
    std::shared_ptr<POAction> raiseAction_;
    std::shared_ptr<POAccessoryIcon> accessoryIconMask_;
    std::optional<std::string> accessoryClassName_;
    std::optional<std::string> accessoryBundleIdentifier_;
    std::optional<std::string> secondaryContentClassName_;
    std::optional<std::string> secondaryContentBundleIdentifier_;
    std::shared_ptr<POAction> snoozeAction_;
    std::optional<POContent> aurigaBannerContent_;
    std::optional<POContent> modalAlertContent_;
    int primaryAttachmentType_ = 0;
    unsigned numberOfAdditionalAttachments_ = 0;
    FNData attachmentImageData_;
    struct ComposedAttachmentImages {
        // The observer it was made for; one gone is never matched by another at its address.
        const POObserver* observer = nullptr;
        std::weak_ptr<const FNObject> owner;
        bool owned = false;
        std::map<std::string, std::shared_ptr<FNObject>> images;
        std::map<std::string, FNSize> sizes;
    };
    std::vector<ComposedAttachmentImages> composedAttachmentImages_;
};

// Who opens what a launch action names, for the bulletin shown at the origin (1 the list, 3 a
// banner, 4 the lock screen, 5 the car, 6 the list over the lock screen): the shell installs one
// that unlocks as needed. Answers whether it took the launch on; the completion, when given,
// hears at most once whether a launch taken on opened in the end. Main thread.
using POBulletinLaunchHandler = std::function<bool(const POBulletin& bulletin, const POAction& action, int origin,
                                                   std::function<void(bool opened)> completion)>;
void POBulletinSetLaunchHandler(POBulletinLaunchHandler handler);

// The context entry that holds the sender's text (an address, a phone number or a name).
inline constexpr const char* kPOBulletinContextContactInfoKey = "contactInfo";
// The publisher's own information for the bulletin, in its context.
inline constexpr const char* kPOBulletinContextUserInfoKey = "userInfo";
// What a push or local notification's bulletin carries for the launch it leads to: the launch
// image's name, the push's payload (a dictionary) and the archived local notification (data).
inline constexpr const char* kPOBulletinContextLaunchImageKey = "launchImage";
inline constexpr const char* kPOBulletinContextRemoteNotificationKey = "remoteNotification";
inline constexpr const char* kPOBulletinContextLocalNotificationKey = "localNotification";

// The bulletins' descriptions in parentheses, as a log line shows a list of them.
std::string POBulletinsDescription(const std::vector<std::shared_ptr<POBulletin>>& bulletins);
