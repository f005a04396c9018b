#pragma once

#include <memory>

class LYLayer;
class PWView;

// The view whose layer this is, while it lives (none for a layer no view made), so that a view's
// layer handed to another layer (a mask) is drawn as the view's own tree draws, part-way through
// its animations included. Main thread.
std::shared_ptr<PWView> _PWViewOwningLayer(const LYLayer* layer);
