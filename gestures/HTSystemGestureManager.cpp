#include "gestures/HTSystemGestureManager.h"

#include "core/HTDefaults.h"
#include "core/HTDeviceClass.h"
#include "core/HTPolicyAggregator.h"
#include "core/Hearth.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "gestures/HTStylusPriorityGestureRecognizer.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSystemGestureManager.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWTouch.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kDetailCategory = "HTSystemGestureDetailLog";

std::string displayName(const std::shared_ptr<SHSDisplay>& display)
{
    return display ? display->name() : std::string("(null)");
}

} // namespace

std::string HTStringForSystemGestureType(unsigned type)
{
    static const std::array<const char*, 15> names = {
        "None", "Show NotificationCenter", "Dismiss Banner", "Show ControlCenter", "Suspend App",
        "Switcher Slide Up", "Switch App", "Scene Resize", "Side App Reveal", "Side App Grabber Reveal",
        "Side App Overlay Dismiss", "Side Switcher Reveal", "Side Switcher Grabber Press", "Switcher Force Press",
        "Autocast Banner Dismiss"};
    return type < names.size() ? names[type] : "Unknown";
}

const char* HTStringForGestureRecognizerState(long state)
{
    static const std::array<const char*, 6> names = {"Possible", "Began", "Changed", "Ended", "Cancelled", "Failed"};
    return state >= 0 && state < static_cast<long>(names.size()) ? names[static_cast<std::size_t>(state)] : nullptr;
}

HTSystemGestureManager::HTSystemGestureManager(std::shared_ptr<SHSDisplay> display) : display_(std::move(display))
{
    FN_PARAMETER_ASSERT_TEXT(display_, "display");
}

HTSystemGestureManager::~HTSystemGestureManager()
{
    for (const auto& [type, recognizer] : typeToGesture_)
        if (typeToState_.contains(type)) {
            recognizer->removeTarget(this);
            SHSystemGestureManager::sharedInstance()->removeGestureRecognizerFromDisplay(recognizer, display_);
        }
    if (stylusPriorityRecognizer_)
        SHSystemGestureManager::sharedInstance()->removeGestureRecognizerFromDisplay(stylusPriorityRecognizer_, display_);
}

std::shared_ptr<HTSystemGestureManager> HTSystemGestureManager::mainDisplayManager()
{
    static FNProcessWide<HTSystemGestureManager> shared(
        [] { return std::make_shared<HTMainDisplaySystemGestureManager>(SHDisplayManager::mainDisplay()); });
    return shared.get();
}

void HTSystemGestureManager::addGestureRecognizerWithType(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                          unsigned type)
{
    if (!recognizer)
        return;
    if (auto existing = typeToGesture_.find(type); existing != typeToGesture_.end())
        FN_ASSERT(false, "Trying to add a system gesture with type %@, but we already have one: %@",
                  HTStringForSystemGestureType(type), existing->second->description());
    typeToGesture_[type] = recognizer;
    if (_shouldEnableSystemGestureWithType(type))
        _enableSystemGestureWithType(recognizer, type);
}

void HTSystemGestureManager::removeGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    for (auto entry = typeToGesture_.begin(); entry != typeToGesture_.end(); ++entry)
        if (entry->second == recognizer) {
            const unsigned type = entry->first;
            typeToGesture_.erase(entry);
            _disableSystemGestureWithType(recognizer, type);
            return;
        }
}

void HTSystemGestureManager::updateUserPreferences()
{
    _updateUserPreferences();
    for (const auto& [type, recognizer] : typeToGesture_) {
        if (_shouldEnableSystemGestureWithType(type))
            _enableSystemGestureWithType(recognizer, type);
        else
            _disableSystemGestureWithType(recognizer, type);
    }
}

bool HTSystemGestureManager::_isGestureWithTypeAllowed(unsigned) const
{
    auto coordinator = HTSceneManagerCoordinator::sharedInstance();
    auto manager = coordinator ? coordinator->sceneManagerForDisplay(display_) : nullptr;
    auto policy = manager ? manager->policyAggregator() : nullptr;
    std::string explanation;
    if (policy && !policy->allowsCapabilityExplanation(HTPolicyCapabilitySystemGesture, &explanation)) {
        HTSystemGestureLog(kDetailCategory, "(Display - %@) Not allowing system gestures because: %@",
                           displayName(display_), explanation.empty() ? std::string("(unknown reason)") : explanation);
        return false;
    }
    if (systemGesturesDisabledForAccessibility_) {
        HTSystemGestureLog(kDetailCategory,
                           "(Display - %@) Not allowing system gestures because accessibility has disabled them",
                           displayName(display_));
        return false;
    }
    return true;
}

void HTSystemGestureManager::_enableSystemGestureWithType(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                          unsigned type)
{
    if (typeToState_.contains(type))
        return;
    HTSystemGestureLog(kDetailCategory, "(Display - %@) Enabling System Gesture Type: %@ - %@", displayName(display_),
                       HTStringForSystemGestureType(type), recognizer->description());
    typeToState_.insert(type);
    std::weak_ptr<HTSystemGestureManager> weakSelf = std::static_pointer_cast<HTSystemGestureManager>(shared_from_this());
    recognizer->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& changed) {
        if (auto self = weakSelf.lock())
            self->_systemGestureChanged(changed);
    });
    SHSystemGestureManager::sharedInstance()->addGestureRecognizerToDisplay(recognizer, display_);
}

void HTSystemGestureManager::_disableSystemGestureWithType(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                           unsigned type)
{
    if (!typeToState_.contains(type))
        return;
    HTSystemGestureLog(kDetailCategory, "(Display - %@) Disabling System Gesture Type: %@ - %@", displayName(display_),
                       HTStringForSystemGestureType(type), recognizer->description());
    typeToState_.erase(type);
    recognizer->removeTarget(this);
    SHSystemGestureManager::sharedInstance()->removeGestureRecognizerFromDisplay(recognizer, display_);
    // A gesture cut off mid-run no longer counts.
    recognizingGestures_.erase(recognizer);
}

void HTSystemGestureManager::_systemGestureChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    const State state = recognizer->state();
    if (state == State::Began) {
        HTSystemGestureLog(kDetailCategory, "%s: (Display - %@) - %@", "_systemGestureChanged", displayName(display_),
                           recognizer->description());
        recognizingGestures_.insert(recognizer);
    } else if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        HTSystemGestureLog(kDetailCategory, "%s: (Display - %@) - %@", "_systemGestureChanged", displayName(display_),
                           recognizer->description());
        recognizingGestures_.erase(recognizer);
    }
}

void HTSystemGestureManager::setGesturesPreventedByStylus(std::shared_ptr<const RecognizerSet> recognizers)
{
    if (recognizers == gesturesPreventedByStylus_)
        return;
    gesturesPreventedByStylus_ = std::move(recognizers);
    const bool any = gesturesPreventedByStylus_ && !gesturesPreventedByStylus_->empty();
    if (any && !stylusPriorityRecognizer_) {
        stylusPriorityRecognizer_ = std::make_shared<HTStylusPriorityGestureRecognizer>();
        stylusPriorityRecognizer_->setDelegate(std::static_pointer_cast<HTSystemGestureManager>(shared_from_this()));
        stylusPriorityRecognizer_->setCancelsTouchesInView(false);
        stylusPriorityRecognizer_->setAllowedTouchTypes({PWTouchTypeStylus});
        SHSystemGestureManager::sharedInstance()->addGestureRecognizerToDisplay(stylusPriorityRecognizer_, display_);
    } else if (!any && stylusPriorityRecognizer_) {
        SHSystemGestureManager::sharedInstance()->removeGestureRecognizerFromDisplay(stylusPriorityRecognizer_, display_);
        stylusPriorityRecognizer_ = nullptr;
    }
}

bool HTSystemGestureManager::gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other)
{
    return recognizer && recognizer == stylusPriorityRecognizer_ && gesturesPreventedByStylus_ &&
           gesturesPreventedByStylus_->contains(other);
}

std::shared_ptr<GWDescriptionBuilder> HTSystemGestureManager::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(displayName(display_), "_display");
    return builder;
}

std::shared_ptr<GWDescriptionBuilder> HTSystemGestureManager::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->appendBodySectionWithName("", prefix, [&] {
        FNValue::Array recognizing;
        for (const auto& recognizer : recognizingGestures_)
            recognizing.emplace_back(std::static_pointer_cast<FNObject>(recognizer));
        builder->appendArraySection(recognizing, "_recognizingGestures");
        FNValue::Dictionary gestures;
        for (const auto& [type, recognizer] : typeToGesture_)
            gestures[std::to_string(type)] = std::static_pointer_cast<FNObject>(recognizer);
        builder->appendDictionarySection(gestures, "_typeToGesture");
        FNValue::Dictionary states;
        for (unsigned type : typeToState_)
            states[std::to_string(type)] = true;
        builder->appendDictionarySection(states, "_typeToState");
    });
    return builder;
}

// The main display

HTMainDisplaySystemGestureManager::HTMainDisplaySystemGestureManager(std::shared_ptr<SHSDisplay> display)
    : HTSystemGestureManager(display)
{
    FN_ASSERT(display == SHDisplayManager::mainDisplay(), "Creating this class requires a main display");
    _finishInitialization();
    mosaicObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTMosaicEnabledStateChangedNotification", nullptr, nullptr, [this](const auto&) { updateUserPreferences(); });
}

void HTMainDisplaySystemGestureManager::_updateUserPreferences()
{
    multitaskingGesturesEnabled_ = DQGetBoolAnswer("multitasking-gestures") &&
                                   HTDefaults::localDefaults()->gestureDefaults()->systemGesturesAllowed();
}

bool HTMainDisplaySystemGestureManager::_shouldEnableSystemGestureWithType(unsigned type) const
{
    switch (type) {
    case 0:
    case 14:
        return false;
    case 4:
    case 5:
    case 6:
        return HTDeviceIsTablet() && multitaskingGesturesEnabled_;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        auto workspace = HTMainWorkspace::_instanceIfExists();
        return workspace && workspace->isMosaicEnabled();
    }
    case 13:
        return DQGetBoolAnswer("touch-force");
    default:
        return true;
    }
}

bool HTMainDisplaySystemGestureManager::_isGestureWithTypeAllowed(unsigned type) const
{
    auto icons = HTIconController::sharedInstance();
    if (type == 13 && icons && icons->isScrolling()) {
        HTSystemGestureLog(kDetailCategory,
                           "(Display - %@) Not allowing system gestures because we are scrolling the icon controller",
                           displayName(display()));
        return false;
    }
    if (icons && icons->isFolderScrolling()) {
        HTSystemGestureLog(kDetailCategory, "(Display - %@) Not allowing system gestures because we are scrolling a folder",
                           displayName(display()));
        return false;
    }
    return HTSystemGestureManager::_isGestureWithTypeAllowed(type);
}

std::shared_ptr<GWDescriptionBuilder> HTMainDisplaySystemGestureManager::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = HTSystemGestureManager::descriptionBuilderWithMultilinePrefix(prefix);
    builder->appendBodySectionWithName("", prefix, [&] {
        builder->appendBool(multitaskingGesturesEnabled_, "_multitaskingGesturesEnabled");
    });
    return builder;
}

HTAurigaSystemGestureManager::HTAurigaSystemGestureManager(std::shared_ptr<SHSDisplay> display)
    : HTSystemGestureManager(std::move(display))
{
    _finishInitialization();
}

// What the system gestures ask of any recognizer

std::string PWGestureRecognizer_ht_stringForState(const PWGestureRecognizer& recognizer)
{
    const long state = static_cast<long>(recognizer.state());
    if (const char* name = HTStringForGestureRecognizerState(state))
        return name;
    return FNFormat("unknown: %lu", static_cast<unsigned long>(state));
}

std::string PWGestureRecognizer_ht_briefDescription(const PWGestureRecognizer& recognizer)
{
    return FNFormat("<%@: %p>", recognizer.className(), static_cast<const void*>(&recognizer));
}

void PWGestureRecognizer_ht_setStylusTouchesAllowed(PWGestureRecognizer& recognizer, bool allowed)
{
    std::vector<long> types = recognizer.allowedTouchTypes();
    const bool present = std::find(types.begin(), types.end(), PWTouchTypeStylus) != types.end();
    if (allowed) {
        if (present)
            return;
        types.push_back(PWTouchTypeStylus);
    } else {
        std::erase(types, PWTouchTypeStylus);
    }
    recognizer.setAllowedTouchTypes(std::move(types));
}

FNPoint HTSystemGestureLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                              const std::shared_ptr<PWTouch>& touch, const PWView* view)
{
    return SHSystemGestureLocationForTouchInView(recognizer, touch, view);
}

FNPoint HTSystemGesturePreviousLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                      const std::shared_ptr<PWTouch>& touch, const PWView* view)
{
    return SHSystemGesturePreviousLocationForTouchInView(recognizer, touch, view);
}

// The orientation latch

namespace {

struct OrientationLatch {
    int orientation = 0;
    double expiry = 0;
};
OrientationLatch latch;
const FNProcessStateReset kResetLatch([] { latch = {}; });
constexpr double kLatchDuration = 3.0;

} // namespace

int HTSwitchAppGestureCurrentOrientation()
{
    if (latch.orientation != 0 && latch.expiry > FNClock::current().uptime())
        return latch.orientation;
    auto application = Hearth::sharedApplicationIfExists();
    return application ? application->activeInterfaceOrientation() : 1;
}

void HTSwitchAppGestureLatchOrientationIfUnset(int orientation)
{
    if (orientation != 0 && latch.orientation == 0)
        latch = {orientation, FNClock::current().uptime() + kLatchDuration};
}

void HTSwitchAppGestureLatchOrientation(int orientation)
{
    if (orientation != 0)
        latch = {orientation, FNClock::current().uptime() + kLatchDuration};
}

void HTSwitchAppGestureExtendLatchedOrientation()
{
    if (latch.orientation != 0)
        latch.expiry = FNClock::current().uptime() + kLatchDuration;
}

void HTSwitchAppGestureClearLatchedOrientation()
{
    latch = {};
}

bool HTSwitchAppGestureHasLatchedOrientation()
{
    return latch.orientation != 0;
}
