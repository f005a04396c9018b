// The code of the tests' plug-in bundles ("HearthTestPlugin"): a test installs it into a bundle
// of its device and tunes it through the bundle's answers file (plugins/HearthTestPlugin/
// HTTestPluginProtocol.h says how).
#include "plugins/HearthTestPlugin/HTTestPluginProtocol.h"

#include "core/HTPluginManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The last path component without its last extension: ".../Widgets/Clock.bundle" gives "Clock",
// and "A.b.bundle" gives "A.b". With no slash, rfind's npos plus 1 wraps to 0 and the whole string
// is kept; with no dot nothing is cut. A path ending in a slash would give an empty name.
std::string HTTestPluginBundleName(const std::string& bundlePath)
{
    std::string name = bundlePath.substr(bundlePath.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

// The answers of the bundle holding the class's code, as its file now says.
FNValue HTTestPluginAnswers(const std::string& bundlePath)
{
    // The file is read again on every call, so a test can change an answer while the plug-in is
    // running. A missing file, or one that holds no dictionary, counts as an empty dictionary,
    // which leaves each caller with its default.
    auto answers = FNPropertyListSerialization::propertyListWithContentsOfFile(bundlePath + "/" + kHTTestPluginAnswersFileName);
    return answers && answers->isDictionary() ? *answers : FNValue::dictionary();
}

// Both keys are put in the user info each time, with an empty event when none is given. The bundle
// name lets a listener tell apart several bundles running this same code.
void HTTestPluginPost(const char* notification, const FNObjectRef& object, const std::string& bundleName, const std::string& event = {})
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        notification, object,
        FNValue::dictionary({{kHTTestPluginBundleNameKey, bundleName}, {kHTTestPluginEventKey, event}}));
}

// An away-view plug-in whose answers come from its bundle's file at the moment it is asked. Most
// getters look up a key spelled like the method and pass the default for when it is absent. What
// it keeps between calls is the running transition's completion, the background view and the last
// legibility settings.
class HTTestAwayViewPlugin : public HTAwayViewPluginController {
public:
    // name_ is worked out from the member bundlePath_, as the parameter has been moved from by
    // then. This relies on bundlePath_ being declared before name_, because members are
    // initialised in declaration order.
    explicit HTTestAwayViewPlugin(std::string bundlePath) : bundlePath_(std::move(bundlePath)), name_(HTTestPluginBundleName(bundlePath_))
    {
    }

    // Hears the test end its transition; called once the plug-in is shared.
    void start()
    {
        // shared_from_this() needs an owning shared_ptr, so this cannot be done in the
        // constructor. The block holds the plug-in weakly, since the plug-in owns the observation
        // and a strong reference could keep it alive through its own observer.
        std::weak_ptr<HTTestAwayViewPlugin> weak = std::static_pointer_cast<HTTestAwayViewPlugin>(shared_from_this());
        finish_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            kHTTestPluginFinishTransitionNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
                auto self = weak.lock();
                // The notification reaches every live plug-in of this class, so each one compares
                // the bundle name and ignores those meant for others.
                if (!self || notification->userInfo()[kHTTestPluginBundleNameKey].stringValue() != self->name_)
                    return;
                // Calling an empty std::function would throw, so ending a transition that is not
                // running is reported as an event. Otherwise the member is emptied before the
                // completion is called, so that a completion which starts the next half can store
                // a new one without losing it.
                if (!self->pendingCompletion_)
                    self->event("has no transition running");
                else
                    std::exchange(self->pendingCompletion_, nullptr)();
            });
        // Posted after the observer is in place, so a test may end a transition as soon as it
        // hears of the plug-in.
        HTTestPluginPost(kHTTestPluginMadeNotification, shared_from_this(), name_);
    }

    // Answers are read as 64-bit integers and narrowed here, so the file should keep to the 32-bit
    // range.
    std::int32_t pluginPriority() const override { return static_cast<std::int32_t>(integer("pluginPriority", 0)); }
    bool viewCanBeDisplayed() const override { return boolean("viewCanBeDisplayed", true); }
    int notificationBehavior() const override { return static_cast<int>(integer("notificationBehavior", 1)); }
    int presentationStyle() const override { return static_cast<int>(integer("presentationStyle", 0)); }
    int overlayStyle() const override { return static_cast<int>(integer("overlayStyle", 0)); }
    bool showDateView() const override { return boolean("showDateView", true); }
    bool showStatusBar() const override { return boolean("showStatusBar", true); }
    std::optional<std::string> slideToUnlockText() const override { return text("slideToUnlockText"); }
    bool showDate() const override { return boolean("showDate", true); }
    // Derived from the text itself and not from a key of its own, so one entry in the file sets
    // both answers.
    bool hasCustomSubtitle() const override { return text("customSubtitleText").has_value(); }
    std::optional<std::string> customSubtitleText() const override { return text("customSubtitleText"); }
    bool allowsTimer() const override { return boolean("allowsTimer", true); }
    bool showBatteryChargingText() const override { return boolean("showBatteryChargingText", true); }
    // "legibilityStyle", with "legibilityContentWhite" a colour of that white; the same answers
    // give the same settings.
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override
    {
        // Read once for both values, so the style and the white come from the same state of the
        // file.
        const FNValue answers = HTTestPluginAnswers(bundlePath_);
        const auto style = answers["legibilityStyle"].asInteger();
        // Without a style there are no settings at all, even if a white is given. A style alone
        // gives the shared settings for that style.
        if (!style)
            return nullptr;
        const auto white = answers["legibilityContentWhite"].asReal();
        if (!white)
            return _PWLegibilitySettings::sharedInstanceForStyle(*style);
        // While the pair is unchanged the same object is returned, so callers comparing pointers
        // see no change; going from white 0.5 to 0.6 builds a new one. The null check matters on
        // the first call: legibilityAnswer_ starts as {0, 0.0}, which would match answers of 0 and
        // 0 before anything was made.
        if (!legibility_ || legibilityAnswer_ != std::pair(*style, *white)) {
            legibility_ = std::make_shared<_PWLegibilitySettings>(*style, PWColor::colorWithWhiteAlpha(*white, 1));
            legibilityAnswer_ = {*style, *white};
        }
        return legibility_;
    }
    bool legibilitySettingsOverridesVibrancy() const override { return boolean("legibilitySettingsOverridesVibrancy", false); }
    bool isContentViewWhiteUnderSlideToUnlockText() const override { return boolean("isContentViewWhiteUnderSlideToUnlockText", false); }
    bool wantsPlinthAutoUnlock() const override { return boolean("wantsPlinthAutoUnlock", true); }
    // "disableTransitionDuration" and "enableTransitionDuration": the plug-in animates that half
    // itself, until the test ends it.
    TransitionBlock disableTransitionBlock() const override { return half("out", "disableTransitionDuration"); }
    TransitionBlock enableTransitionBlock() const override { return half("in", "enableTransitionDuration"); }
    // "backgroundView": one view of the plug-in's own for its whole life.
    std::shared_ptr<PWView> backgroundView() const override
    {
        // Answering false hides the view but does not drop it: once the answer is true again, the
        // same view is returned.
        if (!boolean("backgroundView", false))
            return nullptr;
        if (!background_)
            background_ = std::make_shared<PWView>();
        return background_;
    }
    bool allowsLockScreenCamera() const override { return boolean("allowsLockScreenCamera", true); }
    bool allowsLockScreenHint() const override { return boolean("allowsLockScreenHint", true); }
    bool allowsNotificationCenter() const override { return boolean("allowsNotificationCenter", true); }
    bool allowsControlCenter() const override { return boolean("allowsControlCenter", true); }
    bool allowsVesper() const override { return boolean("allowsVesper", true); }
    bool allowsUnlocking() const override { return boolean("allowsUnlocking", true); }
    bool shouldDisableOnUnlock() const override { return boolean("shouldDisableOnUnlock", true); }
    bool shouldDisableOnRelock() const override { return boolean("shouldDisableOnRelock", false); }
    bool animateResumingToApplicationWithIdentifier(const std::optional<std::string>& identifier) override
    {
        // The call is reported as well as answered, so a test can see that it was asked and for
        // which application. No identifier gives "resume none".
        event("resume " + identifier.value_or("none"));
        return boolean("animateResumingToApplicationWithIdentifier", true);
    }
    std::optional<std::string> bundleIDForUnlock() const override { return text("bundleIDForUnlock"); }
    int unlockAnimationStyleForDestinationApp(const std::string& bundleIdentifier) const override
    {
        event("unlock style for " + bundleIdentifier);
        return static_cast<int>(integer("unlockAnimationStyleForDestinationApp", 0));
    }
    bool wantsToOpenURLsWhilePasscodeLocked() const override { return boolean("wantsToOpenURLsWhilePasscodeLocked", false); }

    // Each of these presses is reported even when the answer is false, so a test can tell an
    // unhandled press from one that did not arrive. wantsMenuButtonHeldEvent() only answers and
    // posts nothing.
    bool handleMenuButtonTap() override { return button("tap", "handleMenuButtonTap"); }
    bool handleMenuButtonDoubleTap() override { return button("double tap", "handleMenuButtonDoubleTap"); }
    bool wantsMenuButtonHeldEvent() override { return boolean("wantsMenuButtonHeldEvent", false); }
    bool handleMenuButtonHeld() override { return button("held", "handleMenuButtonHeld"); }
    bool handleLockButtonPressed() override { return button("lock", "handleLockButtonPressed"); }

    void viewWillAppear(bool animated) override
    {
        // Posted before the base class does its part, as in the other three appearance methods.
        // The text is "will appear animated" or just "will appear".
        event(std::string("will appear") + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override
    {
        event(std::string("did appear") + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewDidAppear(animated);
    }
    void viewWillDisappear(bool animated) override
    {
        event(std::string("will disappear") + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewWillDisappear(animated);
    }
    void viewDidDisappear(bool animated) override
    {
        event(std::string("did disappear") + (animated ? " animated" : ""));
        HTAwayViewPluginController::viewDidDisappear(animated);
    }

private:
    // The default is used both when the key is absent and when its value does not read as a
    // boolean.
    bool boolean(const char* key, bool otherwise) const
    {
        return HTTestPluginAnswers(bundlePath_)[key].asBoolean().value_or(otherwise);
    }
    std::int64_t integer(const char* key, std::int64_t otherwise) const
    {
        return HTTestPluginAnswers(bundlePath_)[key].asInteger().value_or(otherwise);
    }
    std::optional<std::string> text(const char* key) const
    {
        // The dictionary is kept in a local because the value read from it refers to its text; the
        // string is copied out before the local goes away.
        const FNValue answers = HTTestPluginAnswers(bundlePath_);
        const auto value = answers[key].asString();
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }
    bool button(const std::string& press, const char* key)
    {
        event(press);
        return boolean(key, false);
    }
    // Const because const getters report events too. That makes shared_from_this() give a pointer
    // to const, which is cast back for the notification's object. It needs a shared owner, so it
    // must not be called from the constructor.
    void event(const std::string& text) const
    {
        HTTestPluginPost(kHTTestPluginEventNotification, std::const_pointer_cast<FNObject>(shared_from_this()), name_, text);
    }
    TransitionBlock half(const std::string& way, const char* key) const
    {
        // The duration is read when the block is asked for, not when it runs; changing the file in
        // between does not affect a block already handed out. No duration means no block, so the
        // plug-in does not animate that half.
        const auto duration = HTTestPluginAnswers(bundlePath_)[key].asReal();
        if (!duration)
            return nullptr;
        // A strong reference, so whoever holds the block keeps the plug-in alive until it has run.
        auto self = std::static_pointer_cast<HTTestAwayViewPlugin>(std::const_pointer_cast<FNObject>(shared_from_this()));
        return [self, way, seconds = *duration](std::function<void()> completion) {
            // Running the block reports "animates in" or "animates out", stores the completion and
            // returns the duration. Nothing here calls the completion when that time is up; the
            // finish notification does. There is room for one completion, so a half must be ended
            // before the next begins.
            self->event("animates " + way);
            self->pendingCompletion_ = std::move(completion);
            return seconds;
        };
    }

    const std::string bundlePath_;
    const std::string name_;
    // Empty whenever no transition half is running; start() relies on that to recognise a stray
    // finish.
    std::function<void()> pendingCompletion_;
    std::shared_ptr<FNNotificationObservation> finish_;
    // Mutable because the const getters make these on first use.
    mutable std::shared_ptr<PWView> background_;
    mutable std::shared_ptr<_PWLegibilitySettings> legibility_;
    // The style and white that legibility_ was made from; meaningless while legibility_ is null.
    mutable std::pair<std::int64_t, double> legibilityAnswer_;
};

// The bundle whose loaded code holds the class (the shell knows it once the code is loaded).
std::string HTTestPluginBundlePath(const HTPluginPrincipalClass* principalClass)
{
    // The lookup goes by the class object's address, so it must be given the very object that was
    // put in the class list. The operations call this when they run and not while the list is
    // being filled, when the bundle may not be known yet.
    const auto bundle = HTPluginCode::sharedInstance()->bundleForClass(principalClass);
    FN_ASSERT(bundle, "the test plug-in's class belongs to no loaded bundle");
    return bundle->bundlePath();
}

// A class whose operations are told which class they belong to.
std::shared_ptr<HTPluginPrincipalClass> HTTestPluginClass(const char* name,
                                                          const std::function<void(HTPluginPrincipalClass&, const HTPluginPrincipalClass*)>& make)
{
    // The operations made below capture the raw pointer and not the shared one, since a class
    // owning a function that owns the class would never be freed. They may therefore run only
    // while the class object exists. A null make leaves a class with just its name.
    auto principal = std::make_shared<HTPluginPrincipalClass>();
    principal->name = name;
    if (make)
        make(*principal, principal.get());
    return principal;
}

} // namespace

extern "C" {

const unsigned HTPluginInterfaceVersion = kHTPluginInterfaceVersion;

// Offers one class for each case a test may need: working plug-ins, a bundle controller, and roots
// that are absent, throwing, of the wrong kind or null. C linkage keeps the function's name
// unmangled, so it can be looked up by that name.
void HTPluginCopyPrincipalClasses(HTPluginClassList* classes)
{
    classes->push_back(HTTestPluginClass(kHTTestPluginAwayViewClass, [](HTPluginPrincipalClass& principal, const HTPluginPrincipalClass* self) {
        // Each call makes a new plug-in, and start() follows make_shared because it needs the
        // shared owner.
        principal.rootViewController = [self] {
            auto plugin = std::make_shared<HTTestAwayViewPlugin>(HTTestPluginBundlePath(self));
            plugin->start();
            return plugin;
        };
    }));
    classes->push_back(HTTestPluginClass(kHTTestPluginBundleControllerClass, [](HTPluginPrincipalClass& principal, const HTPluginPrincipalClass* self) {
        principal.conformsToBundleController = true;
        principal.awakeFromBundle = [self] {
            const std::string path = HTTestPluginBundlePath(self);
            // Posted before the answers are checked, so the awakening is heard even when it goes
            // on to throw. There is no plug-in object yet, hence the null sender.
            HTTestPluginPost(kHTTestPluginEventNotification, nullptr, HTTestPluginBundleName(path), "awoken");
            // The answers outlive the view of the text read from them.
            const FNValue answers = HTTestPluginAnswers(path);
            if (const auto thrown = answers["awakeningThrows"].asString())
                FNRaiseInternalInconsistency(std::string(*thrown));
        };
    }));
    // With no make function the root operation stays unset, unlike the empty-root class below,
    // whose operation exists but returns null.
    classes->push_back(HTTestPluginClass(kHTTestPluginNoRootClass, nullptr));
    classes->push_back(HTTestPluginClass(kHTTestPluginThrowingRootClass, [](HTPluginPrincipalClass& principal, const HTPluginPrincipalClass*) {
        // The return type is spelled out because a body that only throws would be deduced as
        // returning void. The exception is a plain C++ one, not raised through the foundation
        // library as in the awakening above.
        principal.rootViewController = []() -> std::shared_ptr<FNObject> { throw std::runtime_error("broken"); };
    }));
    classes->push_back(HTTestPluginClass(kHTTestPluginForeignRootClass, [](HTPluginPrincipalClass& principal, const HTPluginPrincipalClass*) {
        // A real object that is not a view plug-in controller, so a null check alone does not
        // catch it.
        principal.rootViewController = [] { return std::make_shared<FNObject>(); };
    }));
    classes->push_back(HTTestPluginClass(kHTTestPluginEmptyRootClass, [](HTPluginPrincipalClass& principal, const HTPluginPrincipalClass*) {
        principal.rootViewController = [] { return std::shared_ptr<FNObject>(); };
    }));
    classes->push_back(HTPluginInstanceClass<HTUIScriptedPluginController>(kHTTestPluginUIClass));
}

} // extern "C"
