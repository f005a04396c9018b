#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNLog.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSceneClientSettings.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

// What an application's framework publishes about its scene besides the usual client settings:
// the insets its own bars cover at the edges of its main window, so floating windows of the
// shell keep clear of them.
class SHUIApplicationSceneClientSettings : public SHSceneClientSettings {
public:
    static constexpr const char* kPrimaryWindowOverlayInsetsKey = "primaryWindowOverlayInsets";
    static constexpr const char* kSupportedInterfaceOrientationsKey = "supportedInterfaceOrientations";

    // The orientations the application's windows turn to now, one bit (1 << orientation) each; 0
    // when not set.
    std::uint32_t supportedInterfaceOrientations() const
    {
        return static_cast<std::uint32_t>(values_[kSupportedInterfaceOrientationsKey].integerValue()) & 30u;
    }
    void setSupportedInterfaceOrientations(std::uint32_t mask)
    {
        setValueForKey(kSupportedInterfaceOrientationsKey, static_cast<std::int64_t>(mask), std::int64_t{0});
    }

    // Top, left, bottom and right; none when not set or not four entries.
    std::optional<FNEdgeInsets> primaryWindowOverlayInsets() const
    {
        const FNValue& stored = values_[kPrimaryWindowOverlayInsetsKey];
        if (stored.count() != 4)
            return std::nullopt;
        return FNEdgeInsets{stored[0].doubleValue(), stored[1].doubleValue(), stored[2].doubleValue(), stored[3].doubleValue()};
    }
    void setPrimaryWindowOverlayInsets(std::optional<FNEdgeInsets> insets)
    {
        if (insets)
            values_.set(kPrimaryWindowOverlayInsetsKey, FNValue::array({insets->top, insets->left, insets->bottom, insets->right}));
        else
            values_.remove(kPrimaryWindowOverlayInsetsKey);
    }

    // The insets a scene's client settings say the application's own bars cover: zero for other
    // clients' settings, and for insets that are not finite, non-negative distances (logged).
    static FNEdgeInsets windowOverlayInsetsOfClientSettings(const std::shared_ptr<SHSceneClientSettings>& settings)
    {
        auto application = std::dynamic_pointer_cast<SHUIApplicationSceneClientSettings>(settings);
        const auto insets = application ? application->primaryWindowOverlayInsets() : std::nullopt;
        if (!insets)
            return {};
        for (double edge : {insets->top, insets->left, insets->bottom, insets->right})
            if (!std::isfinite(edge) || edge < 0) {
                FNLogError("Ignoring window overlay insets that are not a distance: {%f, %f, %f, %f}", insets->top, insets->left,
                           insets->bottom, insets->right);
                return {};
            }
        return *insets;
    }

    std::shared_ptr<SHSceneClientSettings> copy() const override { return copyAs<SHUIApplicationSceneClientSettings>(); }
};
