#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Options of a relaunch of the shell.
enum HTSRelaunchOptions : unsigned {
    HTSRelaunchOptionsNone = 0,
    HTSRelaunchOptionsRestartEventRouting = 1 << 0, // also restart the event-routing server
    HTSRelaunchOptionsRenderOverlay = 1 << 1,       // cover the main display while relaunching
    HTSRelaunchOptionsFadeToBlack = 1 << 2,         // fade to black (ignored with the overlay)
};

// A request to relaunch the shell: why, how, and which URL to open after the relaunch.
class HTSRelaunchAction : public FNObject {
public:
    HTSRelaunchAction(std::string reason, unsigned options, std::string targetURL);
    static std::shared_ptr<HTSRelaunchAction> actionWithReasonOptionsTargetURL(const std::string& reason,
                                                                              unsigned options,
                                                                              const std::string& targetURL = {})
    {
        return std::make_shared<HTSRelaunchAction>(reason, options, targetURL);
    }

    const std::string& reason() const { return reason_; }
    unsigned options() const { return options_; }
    const std::string& targetURL() const { return targetURL_; }
    std::string description() const override;

private:
    std::string reason_;
    unsigned options_;
    std::string targetURL_;
};
