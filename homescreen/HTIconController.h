#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// The home screen's icon controller, as far as transitions need it: the icon shown highlighted
// (touched down), by leaf identifier, which a transition clears when it ends. Main thread only.
class HTIconController : public FNObject {
public:
    static std::shared_ptr<HTIconController> sharedInstance();

    void setHighlightedIconIdentifier(std::optional<std::string> identifier) { highlighted_ = std::move(identifier); }
    const std::optional<std::string>& highlightedIconIdentifier() const { return highlighted_; }
    void clearHighlightedIcon() { highlighted_.reset(); }

private:
    std::optional<std::string> highlighted_;
};
