/*
 * Keeps the state of a simulated audio system in memory: attributes by key, volumes and routes by
 * category, and a list of wireless routes, all guarded by one mutex. Setters change that state
 * under the lock, let it go and then, for the changes that are announced, post to the default
 * notification centre with the controller as object. The headphone volume limit lives apart, in a
 * defaults domain, and is read back from there. Volume steps go through postVolumeChange, which
 * sends the effective volume and then, unless the step was refused, the system volume. Posting
 * needs shared_from_this, so the controller must be owned by a shared_ptr.
 */
#include "audio/AQSystemController.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStartingVolume = 0.5f;
constexpr const char* kRingtone = "Ringtone";

// The EU limit is about listening levels; the ringer is never held under it.
bool limitAppliesTo(const std::string& category)
{
    // These two names are exempt from the refusal in the active-category step; any other category,
    // including one never seen before, is subject to it.
    return category != kRingtone && category != "RingtonePreview";
}

constexpr const char* kHeadphoneVolumeLimitKey = "HeadphoneVolumeLimit";

std::shared_ptr<FNUserDefaults> audioPreferences()
{
    // The domain is opened by the lambda rather than by a default constructor, so the limit is
    // read from and written to this domain and no other.
    static FNProcessWide<FNUserDefaults> preferences(
        [] { return FNUserDefaults::withDomain(kAQSystemControllerPreferencesDomain); });
    return preferences.get();
}

bool isVolumeLevel(const FNValue& value)
{
    // The type is tested first, so a string or a bool is turned away before its number is looked
    // at. Both ends count as levels: integer 1 and real 0.0 pass, 1.2 does not, and NaN fails both
    // comparisons.
    return (value.isInteger() || value.isReal()) && value.doubleValue() >= 0.0 && value.doubleValue() <= 1.0;
}

void post(const std::shared_ptr<AQSystemController>& controller, const char* name, FNValue userInfo = FNValue())
{
    // Callers must not hold mutex_ here. Observers run on the posting thread and may read the
    // controller back, and a std::mutex locked twice by one thread deadlocks.
    FNNotificationCenter::defaultCenter()->postNotificationName(name, controller, std::move(userInfo));
}

} // namespace

std::shared_ptr<AQSystemController> AQSystemController::sharedAQSystemController()
{
    static FNProcessWide<AQSystemController> controller;
    return controller.get();
}

FNValue AQSystemController::attributeForKey(std::string_view key) const
{
    // Answered before the lock is taken, because pickableRoutesForCategory calls back into this
    // method for the jack attribute and then locks mutex_ itself. The category passed contains
    // "Bluetooth", so the wireless routes are part of the answer.
    if (key == AQController_PickableRoutesAttribute)
        return pickableRoutesForCategory("VoiceCommand_WithBluetooth");
    if (key == AQSystemController_HeadphoneVolumeLimitAttribute) {
        // What another writer left in the file is only a limit when it is one.
        const FNValue limit = audioPreferences()->objectForKey(kHeadphoneVolumeLimitKey);
        // An integer stored in the file comes back as a real, so callers see one type; anything
        // that is not a level reads as null, the same as no limit.
        return isVolumeLevel(limit) ? FNValue(limit.doubleValue()) : FNValue();
    }
    std::lock_guard lock(mutex_);
    auto found = attributes_.find(key);
    // The microphone attribute is the one key here whose absence is answered with a value instead
    // of null. Storing false is therefore the way to say there is none; removing the attribute
    // brings true back.
    if (found == attributes_.end())
        return key == AQSystemController_SystemHasAudioInputDeviceAttribute ? FNValue(true) : FNValue();
    return found->second;
}

FNValue AQSystemController::routeDescription(const std::string& name, const std::string& type, const std::string& uid)
{
    return FNValue::dictionary({{AQController_RouteDescriptionKey_AQAudioRouteName, FNValue(name)},
                                {AQController_RouteDescriptionKey_RouteType, FNValue(type)},
                                {AQController_RouteDescriptionKey_RouteUID, FNValue(uid)}});
}

FNValue AQSystemController::pickableRoutesForCategory(const std::string& category) const
{
    // Read before the lock below, since attributeForKey takes mutex_ for itself.
    const bool jack = attributeForKey(AQSystemController_HeadphoneJackIsConnectedAttribute).boolValue();
    FNValue::Array routes{routeDescription("Receiver", AQController_PickableRouteType_Default, "Built-In Receiver"),
                          routeDescription("Speaker", AQController_PickableRouteType_Default, "Built-In Speaker")};
    if (jack)
        routes.push_back(routeDescription("Headphone", AQController_PickableRouteType_Wired, "Wired Headphone"));
    // A case-sensitive search anywhere in the name: "VoiceCommand_WithBluetooth" matches,
    // "PhoneCall" does not and gets no wireless routes even when some are set.
    if (category.find("Bluetooth") != std::string::npos) {
        std::lock_guard lock(mutex_);
        routes.insert(routes.end(), wirelessRoutes_.begin(), wirelessRoutes_.end());
    }
    return FNValue(std::move(routes));
}

void AQSystemController::setWirelessRoutes(std::vector<FNValue> routes)
{
    {
        std::lock_guard lock(mutex_);
        // Replaces the whole list, so a caller adding one route passes the existing ones as well,
        // and an empty vector takes them all away.
        wirelessRoutes_ = std::move(routes);
    }
    post(std::static_pointer_cast<AQSystemController>(shared_from_this()), AQController_PickableRoutesDidChangeNotification);
}

// Stores or removes an attribute, records the call, then picks the notification by key. A key
// without a branch below is stored silently. There is no comparison with the old value, so setting
// the same value again announces again.
void AQSystemController::setAttributeForKey(const FNValue& value, const std::string& key)
{
    if (key == AQSystemController_HeadphoneVolumeLimitAttribute) {
        // A refused value returns before anything is written or recorded, so the earlier limit
        // stays. Null passes, as it is how the limit is taken off.
        if (!value.isNull() && !isVolumeLevel(value)) {
            FNLogError("Headphone volume limit %@ refused: not a level from 0 to 1", value.description());
            return;
        }
        auto preferences = audioPreferences();
        // Converted to a real before it is stored, so integer 1 is kept as 1.0. This branch leaves
        // attributes_ untouched and posts no notification.
        preferences->setObjectForKey(value.isNull() ? FNValue() : FNValue(value.doubleValue()), kHeadphoneVolumeLimitKey);
        preferences->synchronize();
        recorder_.record("setAttributeForKey", {value, key});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (value.isNull())
            attributes_.erase(key);
        else
            attributes_[key] = value;
    }
    recorder_.record("setAttributeForKey", {value, key});
    const auto self = std::static_pointer_cast<AQSystemController>(shared_from_this());
    if (key == AQSystemController_FullMuteAttribute)
        post(self, AQSystemController_FullMuteDidChangeNotification);
    else if (key == AQSystemController_EUVolumeLimitAttribute)
        post(self, AQSystemController_EUVolumeLimitDidChangeNotification,
             value.isNull() ? FNValue::dictionary() : FNValue::dictionary({{AQSystemController_EUVolumeLimitNotificationParameter, value}}));
    else if (key == AQSystemController_EUVolumeLimitEnforcedAttribute)
        post(self, AQSystemController_EUVolumeLimitEnforcedDidChangeNotification,
             FNValue::dictionary({{AQSystemController_EUVolumeLimitEnforcedNotificationParameter, value.boolValue()}}));
    else if (key == AQSystemController_CurrentExternalScreenAttribute)
        post(self, AQSystemController_ExternalScreenDidChangeNotification);
    else if (key == AQSystemController_IsSomeoneRecordingAttribute) {
        // A positive number means that process is recording: 412 announces true with 412. Zero or
        // a negative number announces false, and the id is sent as 0 rather than as given.
        const std::int64_t pid = value.integerValue(0);
        post(self, AQSystemController_RecordingStateDidChangeNotification,
             FNValue::dictionary({{AQSystemController_RecordingStateNotificationParameter, pid > 0},
                                  {AQSystemController_RecordingClientPIDNotificationParameter, pid > 0 ? pid : 0}}));
    } else if (key == AQSystemController_AudioIsPlayingSomewhereAttribute)
        post(self, AQSystemController_SomeClientIsPlayingDidChangeNotification);
}

FNValue AQSystemController::routeForCategory(const std::string& category) const
{
    recorder_.record("routeForCategory", {FNValue(category)});
    std::lock_guard lock(mutex_);
    // The category's own route wins over the active one. Setting a null route erases the entry,
    // which makes the category follow the active route again.
    if (auto route = categoryRoutes_.find(category); route != categoryRoutes_.end())
        return route->second;
    auto active = attributes_.find(AQController_ActiveAudioRouteAttribute);
    return active == attributes_.end() ? FNValue() : active->second;
}

void AQSystemController::setRouteForCategory(const FNValue& route, const std::string& category)
{
    std::lock_guard lock(mutex_);
    if (route.isNull())
        categoryRoutes_.erase(category);
    else
        categoryRoutes_[category] = route;
}

void AQSystemController::setHeadphoneJackConnectedWithInput(bool connected, bool hasInput)
{
    {
        std::lock_guard lock(mutex_);
        attributes_[AQSystemController_HeadphoneJackIsConnectedAttribute] = connected;
        // The microphone flag cannot outlive the plug: (false, true) stores false for both. Both
        // attributes change under one lock, and the write goes straight to the map, so it does not
        // appear among the recorded calls.
        attributes_[AQSystemController_HeadphoneJackHasInputAttribute] = connected && hasInput;
    }
    post(std::static_pointer_cast<AQSystemController>(shared_from_this()),
         AQSystemController_HeadphoneJackIsConnectedDidChangeNotification);
    // The wired headset is part of the pickable routes, so plugging or pulling it changes that
    // list too and needs its own notification.
    post(std::static_pointer_cast<AQSystemController>(shared_from_this()), AQController_PickableRoutesDidChangeNotification);
}

bool AQSystemController::getVolumeForCategory(float* volume, const std::string& category) const
{
    std::lock_guard lock(mutex_);
    auto found = volumes_.find(category);
    // Unlike the stepping methods, this does not fall back to the starting volume, so a caller can
    // tell a category that was never set. A null pointer is accepted, which makes the call a plain
    // test for that.
    if (found == volumes_.end())
        return false;
    if (volume)
        *volume = found->second;
    return true;
}

bool AQSystemController::setVolumeToForCategory(float volume, const std::string& category)
{
    // Has to come before the clamp, which would hand NaN through because its comparisons are all
    // false. Infinity does get clamped, to 1.0.
    if (std::isnan(volume))
        return false;
    {
        std::lock_guard lock(mutex_);
        volumes_[category] = std::clamp(volume, 0.0f, 1.0f);
    }
    // The record holds the volume as asked for, while the map and the notification get the clamped
    // one: 1.4 is recorded as 1.4, stored and announced as 1.0.
    recorder_.record("setVolumeToForCategory", {volume, category});
    // A level set by a slider is no button step: only the system volume tells of it.
    postSystemVolumeChange(category, std::clamp(volume, 0.0f, 1.0f), AQVolumeChangeReasonExplicit);
    return true;
}

// The caller must already hold mutex_. The starting volume is returned without being stored, so
// reading alone does not give the category an entry.
float AQSystemController::volumeOrDefaultLocked(const std::string& category) const
{
    auto found = volumes_.find(category);
    return found == volumes_.end() ? kStartingVolume : found->second;
}

bool AQSystemController::changeVolumeByForCategory(float delta, const std::string& category)
{
    if (std::isnan(delta))
        return false;
    float volume = 0;
    {
        std::lock_guard lock(mutex_);
        // Reading and writing happen under one lock, so two threads stepping at once both count. A
        // category without a volume stepped by 0.25 goes from 0.5 to 0.75; a step that overshoots
        // stops at 0 or 1 and is still announced.
        volume = std::clamp(volumeOrDefaultLocked(category) + delta, 0.0f, 1.0f);
        volumes_[category] = volume;
    }
    recorder_.record("changeVolumeByForCategory", {delta, category});
    postVolumeChange(category, volume, AQVolumeChangeReasonExplicit);
    return true;
}

bool AQSystemController::getActiveCategoryVolumeAndName(float* volume, std::string* name) const
{
    std::lock_guard lock(mutex_);
    auto active = attributes_.find(AQSystemController_CurrentlyActiveCategoryAttribute);
    // An attribute that is missing or is not a string counts as no active category.
    const std::string category =
        active != attributes_.end() && active->second.isString() ? active->second.stringValue() : kRingtone;
    if (volume)
        *volume = volumeOrDefaultLocked(category);
    if (name)
        *name = category;
    return true;
}

// Returns false in two different cases. For a NaN delta nothing is written, recorded or posted.
// For a refused step the call is recorded and announced, and the outputs receive the unchanged
// volume and the category, so a caller can still show them.
bool AQSystemController::changeActiveCategoryVolumeByFallbackCategoryResultVolumeAffectedCategory(
    float delta, const std::string& fallback, float* resultVolume, std::string* affectedCategory)
{
    if (std::isnan(delta))
        return false;
    std::string category;
    float volume = 0;
    bool refused = false;
    {
        std::lock_guard lock(mutex_);
        auto active = attributes_.find(AQSystemController_CurrentlyActiveCategoryAttribute);
        category = active != attributes_.end() && active->second.isString() ? active->second.stringValue() : fallback;
        const float current = volumeOrDefaultLocked(category);
        const float target = std::clamp(current + delta, 0.0f, 1.0f);
        auto limit = attributes_.find(AQSystemController_EUVolumeLimitAttribute);
        auto enforced = attributes_.find(AQSystemController_EUVolumeLimitEnforcedAttribute);
        // Without a limit attribute the value is 1.0, which the test below treats as no limit at
        // all.
        const double limitValue = limit != attributes_.end() ? limit->second.doubleValue(1.0) : 1.0;
        // Only upward steps can be refused, so a volume already over the limit can come down
        // gradually. With a limit of 0.8, going from 0.75 by 0.1 aims at 0.85 and is refused,
        // while from 0.95 by -0.05 it is stored. The small tolerance is for the float arithmetic:
        // 0.8f is slightly more than the double 0.8, and a step landing exactly on the limit would
        // otherwise be refused.
        refused = enforced != attributes_.end() && enforced->second.boolValue() && limitValue < 1.0 &&
                  limitAppliesTo(category) && delta > 0 && target > limitValue + 1e-6;
        volume = refused ? current : target;
        if (!refused)
            volumes_[category] = volume;
    }
    recorder_.record("changeActiveCategoryVolumeBy", {delta, category});
    if (resultVolume)
        *resultVolume = volume;
    if (affectedCategory)
        *affectedCategory = category;
    postVolumeChange(category, volume, refused ? AQVolumeChangeReasonCannotExceedEULimit : AQVolumeChangeReasonExplicit);
    return !refused;
}

bool AQSystemController::currentRouteHasVolumeControl() const
{
    return attributeForKey(AQSystemController_CurrentRouteHasVolumeControlAttribute).boolValue(true);
}

std::string AQSystemController::volumeCategoryForAudioCategory(const std::string& audioCategory) const
{
    // The volume methods do not apply this mapping themselves, so a caller holding an audio
    // category converts it first; "MediaPlayback" passed to them directly would get an entry
    // separate from "Audio/Video".
    return audioCategory == "MediaPlayback" ? "Audio/Video" : audioCategory;
}

void AQSystemController::allowUserToExceedEUVolumeLimit()
{
    recorder_.record("allowUserToExceedEUVolumeLimit");
    // Switching off goes through setAttributeForKey so that observers hear of it, and is skipped
    // when enforcement is not on, so a repeated call announces nothing. The limit value itself is
    // kept.
    if (attributeForKey(AQSystemController_EUVolumeLimitEnforcedAttribute).boolValue())
        setAttributeForKey(false, AQSystemController_EUVolumeLimitEnforcedAttribute);
}

void AQSystemController::simulateVolumeChangeForCategoryReason(float volume, const std::string& category,
                                                               const std::string& reason)
{
    {
        std::lock_guard lock(mutex_);
        volumes_[category] = std::clamp(volume, 0.0f, 1.0f);
    }
    postVolumeChange(category, volume, reason);
}

void AQSystemController::simulateServerConnectionDied()
{
    // Only the notification is sent; attributes, volumes and routes stay as they were.
    post(std::static_pointer_cast<AQSystemController>(shared_from_this()), AQController_ServerConnectionDiedNotification);
}

void AQSystemController::postVolumeChange(const std::string& category, float volume, const std::string& reason)
{
    const auto self = std::static_pointer_cast<AQSystemController>(shared_from_this());
    post(self, AQSystemController_EffectiveVolumeDidChangeNotification,
         FNValue::dictionary({{AQSystemController_EffectiveVolumeNotificationParameter_VolumeChangeReason, reason},
                              {AQSystemController_EffectiveVolumeNotificationParameter_Category, category},
                              {AQSystemController_EffectiveVolumeNotificationParameter_Volume, volume}}));
    // A refused step changed no volume, so the system volume notification is left out and the
    // effective one alone carries the reason.
    if (reason != AQVolumeChangeReasonCannotExceedEULimit)
        postSystemVolumeChange(category, volume, reason);
}

void AQSystemController::postSystemVolumeChange(const std::string& category, float volume, const std::string& reason)
{
    post(std::static_pointer_cast<AQSystemController>(shared_from_this()), AQSystemController_SystemVolumeDidChangeNotification,
         FNValue::dictionary({{AQSystemController_AudioVolumeChangeReasonNotificationParameter, reason},
                              {AQSystemController_AudioCategoryNotificationParameter, category},
                              {AQSystemController_AudioVolumeNotificationParameter, volume}}));
}
