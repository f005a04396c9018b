#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "groundwork/GWDescriptionProviding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

using HTSideAppPresentationStyle = std::int64_t;
inline constexpr HTSideAppPresentationStyle HTSideAppPresentationStyleOverlay = 0;
inline constexpr HTSideAppPresentationStyle HTSideAppPresentationStylePinned = 1;
using HTSideAppPresentationWidth = std::int64_t;
inline constexpr HTSideAppPresentationWidth HTSideAppPresentationWidthNarrow = 0;
inline constexpr HTSideAppPresentationWidth HTSideAppPresentationWidthHalfScreen = 1;

inline constexpr const char* kHTSideAppStateAppIdentifierKey = "kHTSideAppStateAppIdentifierKey";
inline constexpr const char* kHTSideAppStatePresentationStyleKey = "kHTSideAppStatePresentationStyleKey";
inline constexpr const char* kHTSideAppStatePresentationWidthKey = "kHTSideAppStatePresentationWidthKey";

// The split screen's side application: which one, whether it floats over the primary or is
// pinned beside it, and how wide it is. A mutable value with a dictionary form for the defaults.
class HTSideAppState : public FNObject, public GWDescriptionProviding {
public:
    HTSideAppState() = default;
    // No identifier, overlay, narrow.
    static std::shared_ptr<HTSideAppState> initialState() { return std::make_shared<HTSideAppState>(); }
    // Each key present with a value of its type sets its field; anything but a dictionary gives
    // the defaults.
    static std::shared_ptr<HTSideAppState> withSerializedState(const FNValue& state);

    const std::optional<std::string>& sideAppIdentifier() const { return sideAppIdentifier_; }
    void setSideAppIdentifier(std::optional<std::string> identifier) { sideAppIdentifier_ = std::move(identifier); }
    HTSideAppPresentationStyle presentationStyle() const { return presentationStyle_; }
    void setPresentationStyle(HTSideAppPresentationStyle style) { presentationStyle_ = style; }
    HTSideAppPresentationWidth presentationWidth() const { return presentationWidth_; }
    void setPresentationWidth(HTSideAppPresentationWidth width) { presentationWidth_ = width; }
    bool isPinned() const { return presentationStyle_ == HTSideAppPresentationStylePinned; }

    FNValue serializedState() const;
    std::shared_ptr<HTSideAppState> copy() const { return withSerializedState(serializedState()); }

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override { return succinctDescription(); }

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string&) const override
    {
        return succinctDescriptionBuilder();
    }

private:
    std::optional<std::string> sideAppIdentifier_;
    HTSideAppPresentationStyle presentationStyle_ = HTSideAppPresentationStyleOverlay;
    HTSideAppPresentationWidth presentationWidth_ = HTSideAppPresentationWidthNarrow;
};

// "overlay" and "pinned"; nothing for other values.
std::optional<std::string> HTSideAppPresentationStyleDescription(HTSideAppPresentationStyle style);
// "narrow" and "half screen"; nothing for other values.
std::optional<std::string> HTSideAppPresentationWidthDescription(HTSideAppPresentationWidth width);
