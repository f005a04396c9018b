#pragma once

#include "hearthuiservices/HTUIPasscodeLockView.h"

#include <memory>
#include <string>
#include <vector>

// Writes down what a passcode view tells it, with the text the view held at each point.
class HTPasscodeViewJournal : public HTUIPasscodeLockViewDelegate {
public:
    void passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view) override
    {
        entries.push_back("changed " + view->passcode());
    }
    void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view) override
    {
        entries.push_back("entered " + view->passcode());
    }
    void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&) override { entries.push_back("cancel"); }
    void passcodeLockViewEmergencyCallButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&) override
    {
        entries.push_back("emergency");
    }
    void passcodeLockViewKeypadKeyDown(const std::shared_ptr<HTUIPasscodeLockView>&) override { entries.push_back("key down"); }
    void passcodeLockViewKeypadKeyUp(const std::shared_ptr<HTUIPasscodeLockView>&) override { entries.push_back("key up"); }
    std::vector<std::string> entries;
};
