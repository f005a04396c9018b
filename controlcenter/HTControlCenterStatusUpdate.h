#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Texts a section wants shown in the grabber, one after the other, under a reason: a newer update
// of the reason replaces it, and two of type 1 waiting under one reason cancel each other.
class HTControlCenterStatusUpdate : public FNObject {
public:
    static std::shared_ptr<HTControlCenterStatusUpdate> statusUpdateWithStringReason(const std::string& string,
                                                                                     const std::string& reason);

    const std::optional<std::string>& reason() const { return reason_; }
    void setReason(std::optional<std::string> reason) { reason_ = std::move(reason); }
    const std::vector<std::string>& statusStrings() const { return statusStrings_; }
    void setStatusStrings(std::vector<std::string> strings) { statusStrings_ = std::move(strings); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    void addStatusString(const std::string& string) { statusStrings_.push_back(string); }
    // The first string, taken out; none when none is left.
    std::optional<std::string> popStatusString();

    std::string description() const override;

private:
    std::optional<std::string> reason_;
    std::vector<std::string> statusStrings_;
    int type_ = 1;
};
