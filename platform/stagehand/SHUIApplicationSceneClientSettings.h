#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNLog.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSceneClientSettings.h"

#include <cmath>
#include <memory>
#include <optional>

// What an application's framework publishes about its scene besides the usual client settings:
// the insets its own bars cover at the edges of its main window, so floating windows of the
// shell keep clear of them.
class SHUIApplicationSceneClientSettings : public SHSceneClientSettings {
public:
    static constexpr const char* kPrimaryWindowOverlayInsetsKey = "primaryWindowOverlayInsets";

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
