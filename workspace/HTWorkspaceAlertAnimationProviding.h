#pragma once

// An alert that brings its own animation for coming and going: the alert transitions then
// animate it even where they would not animate an alert of its kind.
class HTWorkspaceAlertAnimationProviding {
public:
    virtual ~HTWorkspaceAlertAnimationProviding() = default;
};
