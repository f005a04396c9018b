#include "hearthuiservices/HTUILegibilityLabel.h"

#include <optional>

HTUILegibilityLabel::HTUILegibilityLabel(std::shared_ptr<_PWLegibilitySettings> settings, double strength)
    : _PWLegibilityLabel(std::move(settings), strength, std::nullopt, nullptr)
{
}
