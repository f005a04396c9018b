/*
 * Gives the alert tests an item whose answers to the queue's questions come from a plain struct,
 * so a test picks a behaviour by setting fields instead of writing a subclass. The overrides read
 * the struct at the moment they are called, and the activation, deactivation and sound callbacks
 * append lines to a journal held by shared pointer. Items given the same journal therefore record
 * their order relative to each other. The second class adds nothing but a distinct type.
 */
#pragma once

#include "alerts/HTAlertItemsController.h"
#include "hearthui/HTAlertItem.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// An alert item whose queue flags a test sets, and which writes what happens to it into a shared
// journal ("A willActivate", "A didDeactivate 3", ...).
class HTFlagAlertItem : public HTAlertItem {
public:
    // Default-built flags turn on just menu-button dismissal, the modal look and the OK button. An
    // unset allowedBundleIDs is not the same answer as an empty set, which is why it is an
    // optional.
    struct Flags {
        bool superModal = false;
        bool preventInterruption = false;
        bool ignoreIfAlreadyDisplaying = false;
        bool dismissOnLock = false;
        bool reappearsAfterLock = false;
        bool reappearsAfterUnlock = false;
        bool allowMenuButtonDismissal = true;
        bool preventLockOver = false;
        bool dismissOnModalDisplayActivation = false;
        double autoDismissInterval = 0;
        std::optional<std::set<std::string>> allowedBundleIDs;
        // Over the lock screen: shown as a sheet unless told otherwise (then a row of its list).
        bool forcesModal = true;
        bool critical = false;
        bool unlocksScreen = false;
        int unlockSource = 0;
        bool buttons = true;
        bool autoUnlock = false;
    };
    // The journal must point to a vector, because note() writes through it without a check. The
    // test keeps its own pointer to read the lines afterwards.
    HTFlagAlertItem(std::string name, std::shared_ptr<std::vector<std::string>> journal, Flags flags)
        : name_(std::move(name)), journal_(std::move(journal)), flags_(std::move(flags))
    {
    }

    // Hands out the live struct, so a change made while the item is queued counts from the next
    // question on.
    Flags& flags() { return flags_; }
    std::string description() const override { return "<" + name_ + ">"; }

    bool behavesSuperModally() const override { return flags_.superModal; }
    bool preventInterruption() const override { return flags_.preventInterruption; }
    bool ignoreIfAlreadyDisplaying() const override { return flags_.ignoreIfAlreadyDisplaying; }
    bool dismissOnLock() const override { return flags_.dismissOnLock; }
    bool reappearsAfterLock() const override { return flags_.reappearsAfterLock; }
    bool reappearsAfterUnlock() const override { return flags_.reappearsAfterUnlock; }
    bool allowMenuButtonDismissal() const override { return flags_.allowMenuButtonDismissal; }
    bool preventLockOver() const override { return flags_.preventLockOver; }
    bool dismissOnModalDisplayActivation() const override { return flags_.dismissOnModalDisplayActivation; }
    double autoDismissInterval() const override { return flags_.autoDismissInterval; }
    std::optional<std::set<std::string>> allowedBundleIDs() const override { return flags_.allowedBundleIDs; }
    bool forcesModalAlertAppearance() const override { return flags_.forcesModal; }
    bool isCriticalAlert() const override { return flags_.critical; }
    bool unlocksScreen() const override { return flags_.unlocksScreen; }
    int unlockSource() const override { return flags_.unlockSource; }
    bool allowAutoUnlock() const override { return flags_.autoUnlock; }
    void playPresentationSound() override { note("playPresentationSound"); }

    void willActivate() override { note("willActivate"); }
    void didActivate() override { note("didActivate"); }
    void didFailToActivate() override { note("didFailToActivate"); }
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override
    {
        // The reason is written as its enum number, so renumbering the enum changes the lines that
        // tests expect.
        note("didDeactivate " + std::to_string(reason));
    }

protected:
    // The title is the item's name and the message tells which state the sheet was configured for,
    // so a test can see whether it was configured again after a lock or unlock.
    void configureRequirePasscodeForActions(bool locked, bool) override
    {
        alertSheet()->setTitle(name_);
        alertSheet()->setMessage(locked ? "Shown locked" : "Shown unlocked");
        if (flags_.buttons)
            alertSheet()->addButtonWithTitle("OK");
    }

private:
    void note(const std::string& what) { journal_->push_back(name_ + " " + what); }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> journal_;
    Flags flags_;
};

// A second class, for the tests of one item per class.
class HTOtherFlagAlertItem : public HTFlagAlertItem {
public:
    using HTFlagAlertItem::HTFlagAlertItem;
};
