#pragma once

#include <memory>
#include <string>

class SHScene;

// Who shows small in-process alerts of the toolkit: the shell itself, or an application.
class HTMiniAlertPresenter {
public:
    virtual ~HTMiniAlertPresenter() = default;
    virtual std::string presenterIdentifier() const = 0;
    virtual bool isSameExecutableAsPresenter(const std::shared_ptr<HTMiniAlertPresenter>& presenter) const = 0;
    // The scene whose settings say whether its alerts may show; nullptr for the shell.
    virtual std::shared_ptr<SHScene> mainScene() const = 0;
};
