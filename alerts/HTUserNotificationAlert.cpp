#include "alerts/HTUserNotificationAlert.h"

#include "alerts/HTAlertExtensionContentViewController.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/_HTRemoteAlertContentHostViewController.h"
#include "applicationregistry/ARPluginHubProxy.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "alerts/HTUserNotificationAlertSheet.h"
#include "audio/AQController.h"
#include "foundation/FNLog.h"
#include "compositing/GXImage.h"
#include "core/Hearth.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "applications/HTApplicationController.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNExtension.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "device/HTSoundController.h"
#include "hearthuiservices/HTUISound.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "keelson/KLSProcessAssertion.h"
#include "ports/MPPort.h"
#include "stagehand/SHServiceClientAuthenticator.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTWorkspaceActivation.h"

#include <cmath>


namespace {

// The unlock source of an alert's default response that opens an application.
constexpr int kUserNotificationAlertUnlockSource = 16;
// Header bits of the reply: the send-once right moved as the remote port.
constexpr std::uint32_t kUserNotificationReplyBits = 18;
// A sender that serves views of its own keeps its process running while its alert shows.
constexpr const char* kUserNotificationViewServiceEntitlement = "com.varnel.Paneworks.vends-view-services";
constexpr std::uint32_t kUserNotificationProcessAssertionFlags = 1;
constexpr std::int32_t kUserNotificationProcessAssertionReason = 9;

bool userNotificationFlag(const FNValue& message, const char* key)
{
    return message[key].asBoolean().value_or(message[key].isNumber() && message[key].integerValue() != 0);
}

std::int32_t userNotificationInteger(const FNValue& message, const char* key, std::int32_t absent)
{
    const FNValue& value = message[key];
    if (value.isNull())
        return absent;
    if (!value.isNumber())
        return 0;
    return std::int32_t(value.integerValue());
}

std::string userNotificationString(const FNValue& message, const char* key)
{
    return std::string(message[key].asString().value_or(""));
}

// A value of the kind, or an array of only such values; else null.
FNValue userNotificationValuesOfKind(const FNValue& value, bool (FNValue::*isKind)() const)
{
    if ((value.*isKind)())
        return value;
    if (const auto* items = value.asArray()) {
        for (const auto& item : *items)
            if (!(item.*isKind)())
                return {};
        return value;
    }
    return {};
}

FNValue userNotificationStrings(const FNValue& value)
{
    return userNotificationValuesOfKind(value, &FNValue::isString);
}

FNValue userNotificationNumbers(const FNValue& value)
{
    return userNotificationValuesOfKind(value, &FNValue::isNumber);
}

// Element i of an array, or the single value itself.
const FNValue& userNotificationElement(const FNValue& value, std::size_t index)
{
    if (value.isArray())
        return value[index];
    return value;
}

std::string userNotificationText(const FNValue& value)
{
    return std::string(value.asString().value_or(""));
}

// An array of texts joined with the delimiter (a single space without one).
std::string userNotificationJoined(const FNValue& message, const FNValue& delimiter)
{
    const auto* items = message.asArray();
    if (!items)
        return userNotificationText(message);
    const std::string separator = delimiter.isString() ? userNotificationText(delimiter) : " ";
    std::string joined;
    for (std::size_t index = 0; index < items->size(); ++index) {
        if (index)
            joined += separator;
        joined += userNotificationText((*items)[index]);
    }
    return joined;
}

} // namespace

std::shared_ptr<HTUserNotificationAlert> HTUserNotificationAlert::initWithMessageReplyPortRequestFlagsAuditToken(
    const FNValue& message, std::shared_ptr<MPSendRight> replyPort, std::uint32_t requestFlags,
    std::shared_ptr<GWAuditToken> auditToken)
{
    auto alert = std::shared_ptr<HTUserNotificationAlert>(new HTUserNotificationAlert());
    alert->replyPort_ = std::move(replyPort);
    alert->auditToken_ = std::move(auditToken);
    alert->alertSource_ = userNotificationString(message, kFCUserNotificationAlertSourceKey);
    alert->requestFlags_ = requestFlags;
    alert->watchReplyPort();
    alert->takeProcessAssertion();
    alert->updateWithMessageRequestFlags(message, requestFlags);
    return alert;
}

HTUserNotificationAlert::~HTUserNotificationAlert()
{
    if (portWatcher_)
        portWatcher_->cancel();
    if (expirationTimer_)
        expirationTimer_->cancel();
    if (processAssertion_)
        processAssertion_->invalidate();
    if (alertExtension_ && !extensionRequest_.empty())
        alertExtension_->cancelExtensionRequestWithIdentifier(extensionRequest_);
}

void HTUserNotificationAlert::takeProcessAssertion()
{
    if (!replyPort_ || !auditToken_)
        return;
    bool vendsViews = false;
    SHServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenForEntitlementWithResult(
        auditToken_, kUserNotificationViewServiceEntitlement, [&](bool passed, const std::string&) { vendsViews = passed; });
    auto application = vendsViews ? HTApplicationForAuditToken(auditToken_) : nullptr;
    if (!application)
        return;
    processAssertion_ = std::make_shared<KLSProcessAssertion>(application->bundleIdentifier(), kUserNotificationProcessAssertionFlags,
                                                             kUserNotificationProcessAssertionReason, description());
    processAssertion_->acquire();
}

void HTUserNotificationAlert::watchReplyPort()
{
    if (!replyPort_)
        return;
    std::weak_ptr<HTUserNotificationAlert> weakAlert =
        std::static_pointer_cast<HTUserNotificationAlert>(shared_from_this());
    portWatcher_ = replyPort_->requestDeadNameNotice(FNQueue::main(), [weakAlert] {
        auto alert = weakAlert.lock();
        if (!alert || alert->cleanedUp_)
            return;
        alert->replyPort_ = nullptr;
        alert->portWatcher_ = nullptr;
        // Nobody hears a plain alert any more, nor one that has no button to answer with.
        const bool plain = (alert->requestFlags_ & kFCUserNotificationAlertLevelMask) == kFCUserNotificationPlainAlertLevel;
        const bool buttonless = (alert->requestFlags_ & kFCUserNotificationNoDefaultButtonFlag) &&
                                alert->defaultButtonTitle_.isNull() && alert->alternateButtonTitle_.isNull() &&
                                alert->otherButtonTitle_.isNull();
        if (plain || buttonless)
            alert->cancel();
    });
}

FNValue HTUserNotificationAlert::localizedValue(const FNValue& value, std::size_t limit) const
{
    // Every text of a request comes through here, so here it is cut to what a sheet shows.
    if (value.isString()) {
        auto bundle = localizationPath_.empty() ? nullptr : FNBundle::bundleWithPath(localizationPath_);
        if (!bundle)
            return FNValue(HTAlertItemBoundedText(userNotificationText(value), limit));
        return FNValue(HTAlertItemBoundedText(
            bundle->localizedStringForKeyValueTable(userNotificationText(value), std::nullopt, ""), limit));
    }
    if (const auto* items = value.asArray()) {
        FNValue localized = FNValue::array();
        for (const auto& item : *items) {
            FNValue text = localizedValue(item, limit);
            // An element that is not a text shows as the empty string, so indices keep their fields.
            localized.append(text.isNull() ? FNValue(std::string()) : text);
        }
        return localized;
    }
    return {};
}

void HTUserNotificationAlert::updateWithMessageRequestFlags(const FNValue& message, std::uint32_t requestFlags)
{
    requestFlags_ = requestFlags;
    token_ = std::int32_t(message[kFCUserNotificationTokenKey].isNumber()
                              ? message[kFCUserNotificationTokenKey].integerValue()
                              : 0);
    timeout_ = std::int32_t(message[kFCUserNotificationTimeoutKey].isNumber()
                                ? message[kFCUserNotificationTimeoutKey].integerValue()
                                : 0);
    displayActionButtonOnLockScreen_ = userNotificationFlag(message, HTUserNotificationDisplayActionButtonOnLockScreen);
    dontDismissOnUnlock_ = userNotificationFlag(message, HTUserNotificationDontDismissOnUnlock);
    behavesSuperModally_ = userNotificationFlag(message, HTUserNotificationBehavesSuperModally);
    allowInSetup_ = userNotificationFlag(message, HTUserNotificationAllowInSetupKey);
    pendInSetupIfNotAllowed_ = userNotificationFlag(message, HTUserNotificationPendInSetupIfNotAllowedKey);
    pendWhileKeyBagLocked_ = userNotificationFlag(message, HTUserNotificationPendWhileKeyBagLockedKey);
    allowedBundleIDs_.reset();
    if (const auto* allowed = message[HTUserNotificationAllowedApplicationsKey].asArray()) {
        allowedBundleIDs_.emplace();
        for (const auto& identifier : *allowed)
            if (identifier.isString())
                allowedBundleIDs_->insert(userNotificationText(identifier));
    }
    shouldShowInLockScreen_ = userNotificationFlag(message, kFCUserNotificationAlertTopMostKey);
    dismissOnLock_ = userNotificationFlag(message, HTUserNotificationDismissOnLock);
    allowMenuButtonDismissal_ = userNotificationFlag(message, HTUserNotificationAllowMenuButtonDismissal);
    oneButtonPerLine_ = userNotificationFlag(message, HTUserNotificationOneButtonPerLine);
    groupsTextFields_ = userNotificationFlag(message, HTUserNotificationGroupsTextFields);
    forcesModalAlertAppearance_ = userNotificationFlag(message, HTUserNotificationForcesModalAlertAppearance);
    dismissesAutomatically_ = userNotificationFlag(message, HTUserNotificationDismissesAutomatically);
    defaultButtonTag_ = userNotificationInteger(message, HTUserNotificationDefaultButtonTag, -1);
    unlockActionButtonTag_ = userNotificationInteger(message, HTUserNotificationButtonTagForUnlockActionKey, -1);
    defaultResponseLaunchBundleID_ = userNotificationString(message, HTUserNotificationDefaultResponseLaunchBundleID);
    defaultResponseLaunchURL_ = userNotificationString(message, HTUserNotificationDefaultResponseLaunchURL);
    keyboardTypes_ = userNotificationNumbers(message[kFCUserNotificationKeyboardTypesKey]);
    autocapitalizationTypes_ = userNotificationNumbers(message[HTUserNotificationTextAutocapitalizationType]);
    autocorrectionTypes_ = userNotificationNumbers(message[HTUserNotificationTextAutocorrectionType]);
    soundPath_ = userNotificationString(message, kFCUserNotificationSoundPathKey);
    soundID_ = message[HTUserNotificationSystemSoundIDKey].isNumber()
                   ? std::uint32_t(message[HTUserNotificationSystemSoundIDKey].unsignedIntegerValue())
                   : 0;
    soundIDBehavior_ = message[HTUserNotificationSystemSoundBehaviorKey].isNumber()
                           ? std::uint32_t(message[HTUserNotificationSystemSoundBehaviorKey].unsignedIntegerValue())
                           : 1;
    vibrationPattern_ = message[HTUserNotificationSoundVibrationPatternKey].isDictionary()
                            ? message[HTUserNotificationSoundVibrationPatternKey]
                            : FNValue();
    const auto dictionary = [&](const char* key) { return message[key].isDictionary() ? message[key] : FNValue(); };
    avControllerAttributes_ = dictionary(HTUserNotificationSoundAQControllerAttributesDictionaryKey);
    avItemAttributes_ = dictionary(HTUserNotificationSoundAQItemAttributesDictionaryKey);
    const FNValue& repeat = message[HTUserNotificationSoundRepeatDurationKey];
    soundRepeatDuration_ = repeat.isNumber() ? std::trunc(repeat.doubleValue()) : 0;
    localizationPath_ = userNotificationString(message, kFCUserNotificationLocalizationPathKey);
    const auto title = [&](const char* key) { return localizedValue(message[key], kHTAlertItemMaximumTitleLength); };
    const auto text = [&](const char* key) {
        FNValue localized = title(key);
        return localized.isString() ? localized : FNValue();
    };
    alertHeader_ = text(kFCUserNotificationAlertHeaderKey);
    alertMessage_ = localizedValue(message[kFCUserNotificationAlertMessageKey]);
    alertMessageDelimiter_ = text(HTUserNotificationAlertMessageDelimiterKey);
    lockScreenAlertHeader_ = text(HTUserNotificationLockScreenAlertHeaderKey);
    lockScreenAlertMessage_ = localizedValue(message[HTUserNotificationLockScreenAlertMessageKey]);
    lockScreenAlertMessageDelimiter_ = text(HTUserNotificationLockScreenAlertMessageDelimiterKey);
    defaultButtonTitle_ = title(kFCUserNotificationDefaultButtonTitleKey);
    alternateButtonTitle_ = title(kFCUserNotificationAlternateButtonTitleKey);
    otherButtonTitle_ = title(kFCUserNotificationOtherButtonTitleKey);
    textFieldTitles_ = title(kFCUserNotificationTextFieldTitlesKey);
    textFieldValues_ = localizedValue(message[kFCUserNotificationTextFieldValuesKey]);
    textFieldButtonImagePaths_ = userNotificationStrings(message[HTUserNotificationTextFieldButtonImagePath]);
    textFieldButtonDisplayDefaultButtonURLs_ =
        userNotificationStrings(message[HTUserNotificationTextFieldButtonDisplayDefaultButtonURL]);
    textFieldButtonDisplayTitles_ = localizedValue(message[HTUserNotificationTextFieldButtonDisplayTitle]);
    textFieldButtonDisplayDefaultButtonTitles_ =
        localizedValue(message[HTUserNotificationTextFieldButtonDisplayDefaultButtonTitle]);
    usesUndoStyle_ = userNotificationFlag(message, HTUserNotificationUsesUndoStyle);
    setIconImage(nullptr);
    if (const std::string path = userNotificationString(message, HTUserNotificationIconImagePath); !path.empty()) {
        std::string why;
        if (auto bitmap = GXImage::imageWithContentsOfFile(path, PWScreen::mainScreen()->scale(), &why))
            setIconImage(PWImage::imageWithBitmap(bitmap));
        else
            FNLog("The alert's icon %@ cannot be read (%@); it shows the system icon", path, why);
    }
    remoteServiceBundleIdentifier_ = userNotificationString(message, HTUserNotificationRemoteServiceBundleIdentifierKey);
    remoteViewControllerClassName_ = userNotificationString(message, HTUserNotificationRemoteViewControllerClassNameKey);
    extensionIdentifier_ = userNotificationString(message, HTUserNotificationExtensionIdentifierKey);
    defaultButtonIndex_ = alternateButtonIndex_ = otherButtonIndex_ = -1;
    present(message[HTUserNotificationExtensionItemsKey]);
}

void HTUserNotificationAlert::present(const FNValue& extensionItems)
{
    ++presentation_;
    contentViewControllerForAlertController_ = nullptr;
    if (alertExtension_ && !extensionRequest_.empty())
        alertExtension_->cancelExtensionRequestWithIdentifier(std::exchange(extensionRequest_, std::string()));
    alertExtension_ = nullptr;
    // The request comes from another process: half a view-service request is refused, not trusted.
    if (remoteServiceBundleIdentifier_.empty() != remoteViewControllerClassName_.empty()) {
        FNLog("Must specify both HTUserNotificationRemoteServiceBundleIdentifier and "
              "HTUserNotificationRemoteViewControllerClassName or neither");
        show();
    } else if (!extensionIdentifier_.empty()) {
        presentWithExtension(extensionItems);
    } else if (!remoteViewControllerClassName_.empty()) {
        presentWithRemoteViewController();
    } else {
        show();
    }
}

void HTUserNotificationAlert::presentWithExtension(const FNValue& items)
{
    FNError error;
    alertExtension_ = ARPluginHubProxy::extensionWithIdentifierError(extensionIdentifier_, &error);
    if (!alertExtension_) {
        FNLog("Unable to find extension for identifier: \"%@\" error: %@", extensionIdentifier_, error.description);
        show();
        return;
    }
    std::vector<FNValue> inputItems;
    if (const FNData* archive = items.asData()) {
        // Only property-list kinds can come out of the decoding: one item or an array of them.
        auto decoded = FNPropertyListSerialization::propertyListWithData(*archive);
        if (!decoded || !(decoded->isDictionary() || decoded->isArray()))
            FNLog("The extension items of %@ cannot be read; the extension gets none", extensionIdentifier_);
        else if (const auto* array = decoded->asArray())
            inputItems.assign(array->begin(), array->end());
        else
            inputItems.push_back(*decoded);
    }
    std::weak_ptr<HTUserNotificationAlert> weakAlert = std::static_pointer_cast<HTUserNotificationAlert>(shared_from_this());
    const std::uint64_t presentation = presentation_;
    alertExtension_->instantiateViewControllerWithInputItems(
        std::move(inputItems), [weakAlert, presentation](const std::string& request, const std::shared_ptr<FNExtensionConnection>& connection,
                                                         const std::optional<FNError>& failure) {
            FNQueue::main()->async([weakAlert, presentation, request, connection, failure] {
                auto alert = weakAlert.lock();
                if (!alert || alert->presentation_ != presentation || alert->cleanedUp_)
                    return;
                if (!connection) {
                    FNLog("Unable to create remote view controller: %@", failure ? failure->description : std::string());
                    alert->alertExtension_ = nullptr;
                    alert->show();
                    return;
                }
                alert->extensionRequest_ = request;
                auto content = std::make_shared<HTAlertExtensionContentViewController>(connection);
                alert->takeContentViewController(content);
                content->getPreferredContentSizeWithReplyBlock([weakAlert, presentation] {
                    if (auto alert = weakAlert.lock(); alert && alert->presentation_ == presentation && !alert->cleanedUp_)
                        alert->show();
                });
            });
        });
}

void HTUserNotificationAlert::presentWithRemoteViewController()
{
    std::weak_ptr<HTUserNotificationAlert> weakAlert = std::static_pointer_cast<HTUserNotificationAlert>(shared_from_this());
    const std::uint64_t presentation = presentation_;
    _HTRemoteAlertContentHostViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
        remoteViewControllerClassName_, remoteServiceBundleIdentifier_,
        [weakAlert, presentation](const std::shared_ptr<_HTRemoteAlertContentHostViewController>& controller,
                                  const std::optional<FNError>& error) {
            auto alert = weakAlert.lock();
            if (!alert || alert->presentation_ != presentation || alert->cleanedUp_)
                return;
            if (!controller || error) {
                alert->show();
                return;
            }
            controller->setDelegate(alert);
            alert->takeContentViewController(controller);
            controller->_getPreferredContentSizeWithReplyBlock([weakAlert, presentation] {
                if (auto alert = weakAlert.lock(); alert && alert->presentation_ == presentation && !alert->cleanedUp_)
                    alert->show();
            });
        });
}

void HTUserNotificationAlert::takeContentViewController(const std::shared_ptr<PWViewController>& controller)
{
    contentViewControllerForAlertController_ = controller;
}

void HTUserNotificationAlert::show()
{
    auto self = std::static_pointer_cast<HTUserNotificationAlert>(shared_from_this());
    if (!isActivated_) {
        HTAlertItem::activateAlertItem(self);
        return;
    }
    auto queue = HTAlertItemsController::sharedInstance();
    if (queue->visibleAlertItem() == self) {
        queue->deactivateAlertItemReasonAnimated(self, HTAlertItemDeactivationReasonPend, false);
        queue->activateAlertItemAnimated(self, false);
    } else {
        queue->deactivateAlertItemReasonAnimated(self, HTAlertItemDeactivationReasonPend, false);
        queue->activateAlertItemAnimated(self, true);
    }
}

void HTUserNotificationAlert::cancel()
{
    canceled_ = true;
    dismiss();
    if (!sentResponse_)
        _sendResponseAndCleanUp(kFCUserNotificationCancelResponse);
}

void HTUserNotificationAlert::configureRequirePasscodeForActions(bool locked, bool)
{
    auto sheet = alertSheet();
    if (locked && lockScreenAlertHeader_.isString())
        sheet->setTitle(userNotificationText(lockScreenAlertHeader_));
    else if (alertHeader_.isString())
        sheet->setTitle(userNotificationText(alertHeader_));
    FNValue& message = locked && !lockScreenAlertMessage_.isNull() ? lockScreenAlertMessage_ : alertMessage_;
    const FNValue& delimiter =
        locked && !lockScreenAlertMessage_.isNull() ? lockScreenAlertMessageDelimiter_ : alertMessageDelimiter_;
    if (message.isArray())
        message = FNValue(HTAlertItemBoundedText(userNotificationJoined(message, delimiter)));
    if (message.isString())
        sheet->setBodyText(userNotificationText(message));

    std::size_t fields = 0;
    if (const auto* titles = textFieldTitles_.asArray())
        fields = titles->size();
    else if (!textFieldTitles_.isNull())
        fields = 1;
    for (std::size_t index = 0; index < fields; ++index) {
        const FNValue& value = textFieldValues_.isArray() ? textFieldValues_[index] : textFieldValues_;
        const FNValue& title = textFieldTitles_.isArray() ? textFieldTitles_[index] : textFieldTitles_;
        const long added = sheet->addTextFieldWithValueLabel(userNotificationText(value), userNotificationText(title));
        auto field = sheet->textFieldAtIndex(added);
        field->setSecureTextEntry(requestFlags_ & FCUserNotificationSecureTextField(unsigned(index)));
        if (const FNValue& type = userNotificationElement(keyboardTypes_, index); type.isNumber())
            field->setKeyboardType(long(type.integerValue()));
        if (const FNValue& type = userNotificationElement(autocapitalizationTypes_, index); type.isNumber())
            field->setAutocapitalizationType(long(type.integerValue()));
        if (const FNValue& type = userNotificationElement(autocorrectionTypes_, index); type.isNumber())
            field->setAutocorrectionType(long(type.integerValue()));
        addTextFieldButton(field, long(index));
        field->setKeyboardAppearance(1);
    }
    sheet->setGroupsTextFields(groupsTextFields_);
    sheet->_useUndoStyle(usesUndoStyle_);
    sheet->setContentViewController(contentViewControllerForAlertController_);
    currentTextFieldButtonDisplayIndex_.reset();

    const bool noDefault = requestFlags_ & kFCUserNotificationNoDefaultButtonFlag;
    if ((alternateButtonTitle_.isNull() && otherButtonTitle_.isNull() && noDefault) ||
        (locked && !displayActionButtonOnLockScreen_)) {
        sheet->setNumberOfRows(0);
        return;
    }
    // The sheet's marked button is its cancel index; the default index is the one the return key takes.
    bool defaultChosen = false;
    if (const std::string title = userNotificationText(alternateButtonTitle_); !title.empty()) {
        alternateButtonIndex_ = sheet->addButtonWithTitle(title);
        if (otherButtonTitle_.isNull()) {
            sheet->setCancelButtonIndex(alternateButtonIndex_);
            defaultChosen = true;
        }
        if (defaultButtonTag_ == 1)
            sheet->setDefaultButtonIndex(alternateButtonIndex_);
    }
    if (const std::string title = userNotificationText(otherButtonTitle_); !title.empty()) {
        otherButtonIndex_ = sheet->addButtonWithTitle(title);
        if (defaultButtonTag_ == 2) {
            sheet->setDefaultButtonIndex(otherButtonIndex_);
            if (!defaultChosen)
                sheet->setCancelButtonIndex(otherButtonIndex_);
            defaultChosen = true;
        }
    }
    std::string defaultTitle = userNotificationText(defaultButtonTitle_);
    if (defaultButtonTitle_.isNull() && !noDefault)
        defaultTitle = localizedString("OK");
    if (!defaultTitle.empty()) {
        defaultButtonIndex_ = sheet->addButtonWithTitle(defaultTitle);
        if (defaultButtonTag_ < 1) {
            sheet->setDefaultButtonIndex(defaultButtonIndex_);
            if (!defaultChosen)
                sheet->setCancelButtonIndex(defaultButtonIndex_);
        }
    }
    sheet->setNumberOfRows(oneButtonPerLine_ ? 0 : 1);
}

std::shared_ptr<PWAlertView> HTUserNotificationAlert::newAlertSheet() const
{
    return std::make_shared<HTUserNotificationAlertSheet>(
        std::const_pointer_cast<HTUserNotificationAlert>(std::static_pointer_cast<const HTUserNotificationAlert>(shared_from_this())));
}

void HTUserNotificationAlert::addTextFieldButton(const std::shared_ptr<PWTextField>& field, long index)
{
    const FNValue& path = userNotificationElement(textFieldButtonImagePaths_, std::size_t(index));
    if (!path.isString())
        return;
    auto bitmap = GXImage::imageWithContentsOfFile(userNotificationText(path), PWScreen::mainScreen()->scale());
    if (!bitmap)
        return;
    auto image = PWImage::imageWithBitmap(bitmap);
    auto button = std::make_shared<PWButton>(FNRect::make(0, 0, image->size().width, image->size().height));
    button->setImageForState(image, PWControlStateNormal);
    std::weak_ptr<HTUserNotificationAlert> weakAlert =
        std::static_pointer_cast<HTUserNotificationAlert>(shared_from_this());
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakAlert, index](const std::shared_ptr<PWControl>&) {
            if (auto alert = weakAlert.lock())
                alert->_textFieldButtonPressed(index);
        },
        PWControlEventTouchUpInside);
    field->setRightView(button);
    field->setRightViewMode(PWTextFieldViewModeAlways);
}

void HTUserNotificationAlert::setTextFieldsHidden(bool hidden)
{
    auto sheet = alertSheet();
    for (const auto& field : sheet->textFields())
        field->setHidden(hidden);
    sheet->setNeedsRedraw();
}

void HTUserNotificationAlert::_textFieldButtonPressed(long index)
{
    const FNValue& display = userNotificationElement(textFieldButtonDisplayTitles_, std::size_t(index));
    auto sheet = alertSheet();
    if (!display.isString() || !sheet)
        return;
    sheet->setBodyText(userNotificationText(display));
    setTextFieldsHidden(true);
    if (!defaultButtonTitle_.isNull()) {
        const std::string title =
            userNotificationText(userNotificationElement(textFieldButtonDisplayDefaultButtonTitles_, std::size_t(index)));
        if (!title.empty())
            _setSheetDefaultButtonTitle(title);
    }
    currentTextFieldButtonDisplayIndex_ = index;
}

void HTUserNotificationAlert::_setSheetDefaultButtonTitle(const std::string& title)
{
    if (defaultButtonIndex_ >= 0)
        alertSheet()->setButtonTitleAtIndex(defaultButtonIndex_, title);
}

bool HTUserNotificationAlert::_needsDismissalWithClickedButtonIndex(long index)
{
    if (!currentTextFieldButtonDisplayIndex_ || index == defaultButtonIndex_)
        return true;
    auto sheet = alertSheet();
    sheet->setBodyText(userNotificationText(alertMessage_));
    setTextFieldsHidden(false);
    if (defaultButtonTitle_.isString())
        _setSheetDefaultButtonTitle(userNotificationText(defaultButtonTitle_));
    currentTextFieldButtonDisplayIndex_.reset();
    return false;
}

void HTUserNotificationAlert::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    std::uint32_t response = kFCUserNotificationCancelResponse;
    if (index == alternateButtonIndex_)
        response = kFCUserNotificationAlternateResponse;
    else if (index == otherButtonIndex_)
        response = kFCUserNotificationOtherResponse;
    else if (index == defaultButtonIndex_)
        response = kFCUserNotificationDefaultResponse;
    if (currentTextFieldButtonDisplayIndex_) {
        // The shown text's own link, if it has one, and the answer is a cancel.
        if (index != defaultButtonIndex_)
            return;
        const FNValue& url = userNotificationElement(textFieldButtonDisplayDefaultButtonURLs_,
                                                     std::size_t(*currentTextFieldButtonDisplayIndex_));
        if (auto application = Hearth::sharedApplicationIfExists(); application && url.isString())
            application->applicationOpenURL(userNotificationText(url));
        response = kFCUserNotificationCancelResponse;
    }
    if (response == kFCUserNotificationDefaultResponse) {
        if (auto target = defaultResponseTarget()) {
            if (HTDeviceLockController::sharedController()->isPasscodeLocked()) {
                // The reply waits for the unlock that opens the target.
                defaultResponseAppLaunchWaitingForPasscode_ = true;
                HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(kUserNotificationAlertUnlockSource,
                                                                                     FNValue());
                return;
            }
            defaultResponseAppLaunchWaitingForPasscode_ = false;
            openDefaultResponseTarget(target);
        }
    }
    isActivated_ = false;
    buttonDismissed();
    _sendResponseAndCleanUp(response);
}

std::shared_ptr<HTApplication> HTUserNotificationAlert::defaultResponseTarget() const
{
    if (!defaultResponseLaunchURL_.empty())
        if (auto application = HTWorkspaceApplicationForURLWithActivationURL(defaultResponseLaunchURL_))
            return application;
    if (defaultResponseLaunchBundleID_.empty())
        return nullptr;
    return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(defaultResponseLaunchBundleID_);
}

void HTUserNotificationAlert::openDefaultResponseTarget(const std::shared_ptr<HTApplication>& target) const
{
    if (target)
        HTWorkspaceActivateApplication(target);
}

void HTUserNotificationAlert::performUnlockAction()
{
    if (unlockActionButtonTag_ == -1 && !defaultResponseAppLaunchWaitingForPasscode_)
        return;
    defaultResponseAppLaunchWaitingForPasscode_ = false;
    if (unlockActionButtonTag_ >= 1 || unlockActionButtonTag_ < -1) {
        _sendResponseAndCleanUp(std::uint32_t(unlockActionButtonTag_));
        return;
    }
    if (HTDeviceLockController::sharedController()->isPasscodeLocked()) {
        if (unlockActionButtonTag_ == 0)
            _sendResponseAndCleanUp(kFCUserNotificationDefaultResponse);
        return;
    }
    openDefaultResponseTarget(defaultResponseTarget());
    _sendResponseAndCleanUp(kFCUserNotificationDefaultResponse);
}

void HTUserNotificationAlert::willActivate()
{
    _setActivated(true);
    if (auto presentation = sound())
        HTSoundController::sharedInstance()->playSoundEnvironmentsCompletion(presentation, 1, nullptr);
    HTAlertItem::willActivate();
}

std::shared_ptr<HTUISound> HTUserNotificationAlert::sound() const
{
    if (soundBuilt_)
        return sound_;
    soundBuilt_ = true;
    if (!soundPath_.empty()) {
        // A recorded sound plays as a media item, repeating for up to the asked duration.
        std::string error;
        auto item = AQItem::aqItemWithPathError(soundPath_, &error);
        if (!item) {
            FNLog("Error creating AQItem: %@", error);
            return nullptr;
        }
        if (const auto* attributes = avItemAttributes_.asDictionary())
            for (const auto& [key, value] : *attributes)
                if (std::string failure; !item->setAttributeForKeyError(value, key, &failure))
                    FNLog("Unable to set attribute key '%@' to '%@' on AQItem: %@", key, value, failure);
        sound_ = std::make_shared<HTUISound>(2);
        sound_->setAVItem(item);
        sound_->setRepeating(soundRepeatDuration_ > 0);
        sound_->setMaxDuration(soundRepeatDuration_);
        sound_->setControllerAttributes(avControllerAttributes_);
    } else if (soundID_ != 0) {
        sound_ = std::make_shared<HTUISound>(0);
        sound_->setSystemSoundID(soundID_);
        sound_->setSoundBehavior(FNValue(std::int64_t(soundIDBehavior_)));
    } else {
        return nullptr;
    }
    sound_->setVibrationPattern(vibrationPattern_);
    return sound_;
}

void HTUserNotificationAlert::stopSound()
{
    if (sound_)
        if (auto controller = HTSoundController::sharedInstance(); controller->isPlaying(sound_))
            controller->stopSound(sound_);
}

void HTUserNotificationAlert::didFailToActivate()
{
    _setActivated(false);
    _sendResponseAndCleanUp(kFCUserNotificationCancelResponse);
    HTAlertItem::didFailToActivate();
}

void HTUserNotificationAlert::willDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    stopSound();
    HTAlertItem::willDeactivateForReason(reason);
}

void HTUserNotificationAlert::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    if (canceled_) {
        if (!sentResponse_)
            _sendResponseAndCleanUp(kFCUserNotificationCancelResponse);
        stopSound();
    } else {
        bool replyNeeded = isActivated_ && reason != HTAlertItemDeactivationReasonPend;
        if (reason == HTAlertItemDeactivationReasonLockScreenDismissal && reappearsAfterUnlock())
            replyNeeded = false;
        // The user chose to open the target and the unlock answers for it; the lock screen hands
        // its items back as it goes, which must not turn that choice into a cancel.
        if ((reason == HTAlertItemDeactivationReasonLockScreenDismissal || reason == HTAlertItemDeactivationReasonProgrammatic) &&
            defaultResponseAppLaunchWaitingForPasscode_)
            replyNeeded = false;
        if (reason == HTAlertItemDeactivationReasonLock)
            replyNeeded = replyNeeded && dismissOnLock_;
        if (reason != HTAlertItemDeactivationReasonPend) {
            _setActivated(false);
            stopSound();
        }
        if (replyNeeded && reason != HTAlertItemDeactivationReasonButton)
            _sendResponseAndCleanUp(kFCUserNotificationCancelResponse);
    }
    HTAlertItem::didDeactivateForReason(reason);
}

void HTUserNotificationAlert::_setActivated(bool activated)
{
    isActivated_ = activated;
    if (expirationTimer_) {
        expirationTimer_->cancel();
        expirationTimer_ = nullptr;
    }
    if (!activated || timeout_ < 1)
        return;
    std::weak_ptr<HTUserNotificationAlert> weakAlert =
        std::static_pointer_cast<HTUserNotificationAlert>(shared_from_this());
    expirationTimer_ = FNQueue::main()->asyncAfter(double(timeout_), [weakAlert] {
        if (auto alert = weakAlert.lock()) {
            alert->expirationTimer_ = nullptr;
            alert->cancel();
        }
    });
}

std::optional<FNData> HTUserNotificationAlert::textFieldPayload(std::uint32_t response) const
{
    auto sheet = alertSheet();
    if (response == kFCUserNotificationCancelResponse || !sheet || sheet->textFields().empty())
        return std::nullopt;
    FNValue values;
    if (sheet->textFields().size() == 1) {
        values = FNValue(sheet->textFields().front()->text());
    } else {
        values = FNValue::array();
        for (const auto& field : sheet->textFields())
            values.append(FNValue(field->text()));
    }
    return FNPropertyListSerialization::dataWithPropertyList(
        FNValue::dictionary({{kFCUserNotificationTextFieldValuesKey, values}}), FNPropertyListFormat::XML);
}

void HTUserNotificationAlert::_sendResponseAndCleanUp(std::uint32_t response)
{
    if (sentResponse_)
        return;
    sentResponse_ = true;
    replyFlags_ = response;
    if (replyPort_) {
        const std::optional<FNData> payload = textFieldPayload(response);
        FNData bytes;
        MPAppendWord(bytes, kUserNotificationReplyBits);
        MPAppendWord(bytes, 0); // size, stamped below
        MPAppendWord(bytes, replyPort_->portName());
        MPAppendWord(bytes, 0);
        MPAppendWord(bytes, 0);
        MPAppendWord(bytes, response);
        MPAppendWord(bytes, 0);
        if (payload) {
            bytes.insert(bytes.end(), payload->begin(), payload->end());
            bytes.resize((bytes.size() + 3) & ~std::size_t(3), 0);
        }
        MPWriteWord(bytes, 4, std::uint32_t(bytes.size()));
        // Never waits for the client: a reply it cannot take now is dropped.
        if (replyPort_->send(MPMessage{std::move(bytes), {}, {}, nullptr, nullptr}, nullptr) == kMPSuccess)
            replyPort_ = nullptr;
    }
    _cleanup();
}

void HTUserNotificationAlert::_cleanup()
{
    if (cleanedUp_)
        return;
    isActivated_ = false;
    if (portWatcher_) {
        portWatcher_->cancel();
        portWatcher_ = nullptr;
    }
    replyPort_ = nullptr;
    if (expirationTimer_) {
        expirationTimer_->cancel();
        expirationTimer_ = nullptr;
    }
    cleanedUp_ = true;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUserNotificationDoneNotification,
                                                                shared_from_this());
}

std::string HTUserNotificationAlert::description() const
{
    GWDescriptionBuilder builder(this);
    builder.appendString(userNotificationText(alertHeader_), "title");
    builder.appendString(alertSource_, "source");
    return builder.build();
}
