#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class FNValue;

// A link that opens in an application rather than in the browser, and how it opens from now on.
class HTSAppLink : public FNObject {
public:
    explicit HTSAppLink(std::optional<std::string> url = std::nullopt, long openStrategy = 0)
        : url_(std::move(url)), openStrategy_(openStrategy)
    {
    }
    // The link an open request carries: the object itself, or a dictionary with "URL" (string)
    // and "openStrategy" (integer) as it comes from another process; anything else is none.
    static std::shared_ptr<HTSAppLink> appLinkFromValue(const FNValue& value);

    const std::optional<std::string>& URL() const { return url_; }
    long openStrategy() const { return openStrategy_; }
    void setOpenStrategy(long strategy) { openStrategy_ = strategy; }
    std::string description() const override;

private:
    std::optional<std::string> url_;
    long openStrategy_;
};
