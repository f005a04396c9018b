#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class SHScene;
class SHUIApplicationSceneDeactivationAssertion;

// Hides the on-screen keyboard of application scenes while any part of the shell asks for it,
// by reason: each reason holds one scene deactivation assertion, and the keyboard stays hidden
// while any reason holds one. Gesture and layout transactions, the switcher and the lock screen
// use it. Main thread.
class HTKeyboardSuppressionManager : public FNObject {
public:
    using Predicate = std::function<bool(const std::shared_ptr<SHScene>& scene)>;

    static std::shared_ptr<HTKeyboardSuppressionManager> sharedInstance();

    // A nil predicate applies to every application scene. Starting again for a suppressed reason
    // replaces its assertion without a gap.
    void startSuppressingKeyboardWithReasonPredicate(const std::string& reason, Predicate predicate);
    // Nothing for a reason that is not suppressed.
    void stopSuppressingKeyboardWithReason(const std::string& reason);
    bool isSuppressingKeyboardForReason(const std::string& reason) const { return keyboardSuppressionAssertions_.contains(reason); }

    std::string description() const override;

private:
    void _setKeyboardSuppressedForReasonWithPredicate(bool suppressed, const std::string& reason, Predicate predicate);

    std::map<std::string, std::shared_ptr<SHUIApplicationSceneDeactivationAssertion>> keyboardSuppressionAssertions_;
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTKeyboardSuppressionManager", [this](FNHoldReport& report) {
            for (const auto& [reason, assertion] : keyboardSuppressionAssertions_)
                report.add("keyboard suppressed", reason);
        });
};
