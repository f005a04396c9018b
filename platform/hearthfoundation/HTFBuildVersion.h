#pragma once

#include "foundation/FNComparisonResult.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// How much of a build a comparison looks at.
enum HTFBuildVersionPrecision : int {
    HTFBuildVersionPrecisionExact = 0, // major, train, build number and suffix ("13A297a")
    HTFBuildVersionPrecisionMajor = 1, // the major number only ("13")
    HTFBuildVersionPrecisionBuild = 2, // major, train and build number; the suffix is ignored ("13A297")
};

// An operating-system build such as "13A297": major number, train letters, build number and an
// optional lower-case suffix. Builds are compared part by part, numbers as numbers.
class HTFBuildVersion : public FNObject {
public:
    // Nothing when the text is not a build ("", "13", "A297", "13A", "13a297").
    static std::shared_ptr<HTFBuildVersion> withString(const std::string& text);

    int majorVersion() const { return major_; }
    const std::string& train() const { return train_; }
    long buildNumber() const { return build_; }
    const std::string& suffix() const { return suffix_; }

    // Ascending when the receiver is older than the other build.
    FNComparisonResult compareBuildVersionWithPrecision(const HTFBuildVersion& other, int precision) const;
    // Against a build text; an unreadable text compares as older than any build.
    FNComparisonResult compareBuildVersionStringWithPrecision(const std::string& text, int precision) const;

    std::string stringRepresentation() const;
    std::string description() const override;
    bool isEqual(const FNObject* other) const override;

    HTFBuildVersion(int major, std::string train, long build, std::string suffix);

private:
    int major_;
    std::string train_;
    long build_;
    std::string suffix_;
};
