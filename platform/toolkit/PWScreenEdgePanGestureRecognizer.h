#pragma once

#include "toolkit/PWPanGestureRecognizer.h"

#include <memory>

class PWPreviewInteractionForceLevelClassifier;

// Rectangle edges as bits.
enum PWRectEdge : unsigned { PWRectEdgeNone = 0, PWRectEdgeTop = 1, PWRectEdgeLeft = 2, PWRectEdgeBottom = 4, PWRectEdgeRight = 8 };

// A pan that starts at an edge of the screen: its first finger must go down within the edge
// region of one of its edges, measured in the screen turned to the touch interface orientation,
// or it fails. Variant 2 then begins as a pan does, once the fingers have moved its hysteresis;
// variant 4 begins instead when its force-level classifier finds the finger pressed firmly while
// still within the region, and follows it as a pan after that. Main thread.
class PWScreenEdgePanGestureRecognizer : public PWPanGestureRecognizer {
public:
    static constexpr int kTypePan = 2;
    static constexpr int kTypeForcePress = 4;
    static constexpr double kDefaultEdgeRegionSize = 22;

    explicit PWScreenEdgePanGestureRecognizer(int type = kTypePan);

    unsigned edges() const { return edges_; }
    void setEdges(unsigned edges) { edges_ = edges; }
    int _type() const { return type_; }
    double _edgeRegionSize() const { return edgeRegionSize_; }
    void _setEdgeRegionSize(double size) { edgeRegionSize_ = size > 0 ? size : 0; }
    const std::shared_ptr<PWPreviewInteractionForceLevelClassifier>& _forceLevelClassifier() const { return classifier_; }
    void _setForceLevelClassifier(std::shared_ptr<PWPreviewInteractionForceLevelClassifier> classifier)
    {
        classifier_ = std::move(classifier);
    }

    // The edges (bits) within the edge region of which a point of the screen's portrait space lies.
    unsigned _edgesForPoint(FNPoint point) const;

    // Hooks for subclasses: where a finger is in the screen's portrait space (the window's by
    // default), which way the interface is turned (portrait by default), and whether the panel's
    // own edge markings decide (the simulated panel marks none, so by default not).
    virtual FNPoint _locationForTouch(const std::shared_ptr<PWTouch>& touch) const;
    virtual int _touchInterfaceOrientation() const { return 1; }
    virtual bool _shouldUsePomaceFlags() const { return false; }

protected:
    // PWPanGestureRecognizer: a press firms up in moved events that need not move the finger.
    bool _canBeginWithMovement(double distance) const override;
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    bool isPressedFirmlyWithinRegion() const;

    const int type_;
    unsigned edges_ = PWRectEdgeNone;
    double edgeRegionSize_ = kDefaultEdgeRegionSize;
    std::shared_ptr<PWPreviewInteractionForceLevelClassifier> classifier_;
    std::weak_ptr<PWTouch> firstTouch_;
};
