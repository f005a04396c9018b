#pragma once

#include "core/HTWindowLevelRange.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// One context's wish that the windows between two levels be hidden, and why.
class HTWindowHideRequest : public FNObject {
public:
    HTWindowHideRequest(HTWindowLevelRange range, std::string reason) : range_(range), reason_(std::move(reason)) {}
    static std::shared_ptr<HTWindowHideRequest> hideRequestWithWindowLevelRangeReason(HTWindowLevelRange range,
                                                                                     const std::string& reason)
    {
        return std::make_shared<HTWindowHideRequest>(range, reason);
    }

    HTWindowLevelRange windowLevelRange() const { return range_; }
    const std::string& reason() const { return reason_; }

    std::string description() const override;

private:
    const HTWindowLevelRange range_;
    const std::string reason_;
};

// A tracked window's hiding: whether it is hidden now, and the alpha it gets back when it is not.
class HTWindowHideState : public FNObject {
public:
    explicit HTWindowHideState(float desiredAlpha) : desiredAlpha_(desiredAlpha) {}

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    float desiredAlpha() const { return desiredAlpha_; }
    void setDesiredAlpha(float alpha) { desiredAlpha_ = alpha; }

    std::string description() const override;

private:
    bool hidden_ = false;
    float desiredAlpha_;
};
