#pragma once

#include "toolkit/PWWindow.h"

#include <memory>
#include <string>

// A window of the shell: made on a screen with a name that diagnostics show it by.
class HTWindow : public PWWindow {
public:
    HTWindow(std::shared_ptr<PWScreen> screen, std::string debugName);

    const std::string& debugName() const { return debugName_; }
    // Whether the class keeps its content from being captured.
    virtual bool _isSecure() const { return false; }

    std::string description() const override;

private:
    const std::string debugName_;
};
