/*
 * Connects a car banner to the call state and to the shared sound controller. Call and video-call
 * notifications trigger a reload that is passed on to the observers, and the effective action is
 * computed from the current state at each request, so observers that ask again after a reload get
 * the right one. The sound last accepted by the controller is remembered so that it can be stopped
 * later, at the latest on destruction.
 */
#include "car/HTAurigaBannerItem.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "device/HTSoundController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUISound.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWImage.h"

#include <utility>


HTAurigaBannerItem::HTAurigaBannerItem(std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : configuration_(std::move(configuration))
{
    // The member is checked because the parameter has already been moved from and is null by now.
    FN_PARAMETER_ASSERT_TEXT(configuration_ != nullptr, "configuration");
    // The guards end the observations before the item goes, so the blocks may use it.
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTCallCountChangedNotification, HTVistelStateChangedNotification})
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [this](const auto&) { _callOrVistelStateChanged(); }));
}

HTAurigaBannerItem::~HTAurigaBannerItem()
{
    if (playingSound_)
        HTSoundController::sharedInstance()->stopSound(playingSound_);
}

void HTAurigaBannerItem::reloadDisplayProperties()
{
    auto me = selfItem();
    observers_.forEach([&](const auto& observer) { observer->aurigaBannerItemDidReloadDisplayProperties(me); });
}

std::int32_t HTAurigaBannerItem::effectiveDefaultActionType() const
{
    const std::int32_t type = defaultActionType();
    // During a call the assistant type, 2, becomes dismiss, 1. Types 0 and 1 pass through
    // unchanged without the call state being looked up.
    return type == HTAurigaBannerActionTypeAssistant && _inCallOrVistel() ? HTAurigaBannerActionTypeDismiss : type;
}

bool HTAurigaBannerItem::_inCallOrVistel() const
{
    if (auto telephony = HTTelephonyManager::sharedTelephonyManager(); telephony && telephony->inCall())
        return true;
    auto conference = HTConferenceManager::sharedInstance();
    return conference && conference->inVistel();
}

bool HTAurigaBannerItem::matchesContext(const std::shared_ptr<FNObject>& context) const
{
    // This compares identity, not content, so a null context does not match.
    return context.get() == static_cast<const FNObject*>(this);
}

bool HTAurigaBannerItem::playSoundInEvironments(unsigned environments, std::function<void()> completion)
{
    auto sound = this->sound();
    if (!sound)
        return false;
    if (!HTSoundController::sharedInstance()->playSoundEnvironmentsCompletion(sound, static_cast<int>(environments),
                                                                              std::move(completion)))
        return false;
    // The sound is recorded only once the controller has accepted it, so a refused one leaves the
    // earlier value in place.
    playingSound_ = std::move(sound);
    return true;
}

void HTAurigaBannerItem::stopSound()
{
    // Emptying the member first makes a second stop, or the destructor after a stop, do nothing.
    if (auto sound = std::exchange(playingSound_, nullptr))
        HTSoundController::sharedInstance()->stopSound(sound);
}

std::shared_ptr<PWImage> HTAurigaBannerItem::_alertGlyph() const
{
    return PWImage::imageNamedInBundle("CarBannerAlertGlyph.png", FNBundle::mainBundle());
}
