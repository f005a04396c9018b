/*
 * Turns an encoded layer archive into a tree of views, and writes such archives. Loading from a
 * path reads the bytes and passes them to the data loader, which checks size, format and version
 * in that order before one PWPackageReader walks the layers recursively. The reader carries the
 * layer count and the first failure through the whole walk, so it serves one archive. Each outcome
 * reaches the completion as either a view or an error, and a partly built tree is dropped.
 */
#include "toolkit/_PWLYPackageView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cmath>

namespace {

// The codes tell the stages apart: 1 unreadable file, 2 too many bytes, 3 not a property list
// dictionary, 4 wrong version, 5 unusable layers.
FNError pwPackageError(std::int64_t code, const std::string& description)
{
    return FNError{kPWLYPackageErrorDomain, code, description};
}

struct PWPackageReader {
    int layers = 0;
    std::string failure;

    bool fail(const std::string& why)
    {
        // The first reason wins, since it is the most exact one: a frame with a bad number fails
        // in number(), and the broader "out of bounds" reported by build() afterwards does not
        // replace it.
        if (failure.empty())
            failure = why;
        return false;
    }
    bool number(const FNValue& value, const char* key, double low, double high, double& out)
    {
        const auto real = value.asReal();
        // NaN compares false with both limits, so the range tests alone would let it through;
        // isfinite stops it. Both limits are themselves allowed.
        if (!real || !std::isfinite(*real) || *real < low || *real > high)
            return fail(FNFormat("\"%s\" is not a number from %g to %g", key, low, high));
        out = *real;
        return true;
    }
    bool numbers(const FNValue& value, const char* key, std::size_t count, double low, double high, double* out)
    {
        const auto* items = value.asArray();
        if (!items || items->size() != count)
            return fail(FNFormat("\"%s\" is not an array of %zu numbers", key, count));
        // Items before a bad one have already been written to out, so callers must not use the
        // array after a false result.
        for (std::size_t index = 0; index < count; ++index)
            if (!number((*items)[index], key, low, high, out[index]))
                return false;
        return true;
    }
    std::shared_ptr<PWColor> color(const FNValue& value, const char* key)
    {
        // A null result means the reason is already recorded, so callers return false without
        // calling fail() again.
        double rgba[4];
        if (!numbers(value, key, 4, 0, 1, rgba))
            return nullptr;
        return PWColor::colorWithRedGreenBlueAlpha(rgba[0], rgba[1], rgba[2], rgba[3]);
    }

    // Builds the layer into the view; false (with the reason) for anything out of bounds.
    bool build(const FNValue& layer, const std::shared_ptr<PWView>& view, int depth)
    {
        // The root has depth 0 and a depth of 24 still passes, so a chain of 25 layers loads and a
        // 26th is refused. This also bounds the recursion.
        if (depth > _PWLYPackageView::kMaximumDepth)
            return fail(FNFormat("layers nest deeper than %d", _PWLYPackageView::kMaximumDepth));
        // The count runs over the whole tree, root included: layer 2000 is accepted, the next one
        // fails.
        if (++layers > _PWLYPackageView::kMaximumLayers)
            return fail(FNFormat("more than %d layers", _PWLYPackageView::kMaximumLayers));
        if (!layer.isDictionary())
            return fail("a layer is not a dictionary");
        const double limit = _PWLYPackageView::kMaximumCoordinate;
        if (layer.contains("frame")) {
            double frame[4];
            // The shared range lets x and y be negative, so width and height need their own test
            // against zero.
            if (!numbers(layer["frame"], "frame", 4, -limit, limit, frame) || frame[2] < 0 || frame[3] < 0)
                return fail("\"frame\" is out of bounds");
            view->setFrame(FNRect::make(frame[0], frame[1], frame[2], frame[3]));
        }
        if (layer.contains("background")) {
            auto background = color(layer["background"], "background");
            if (!background)
                return false;
            view->setBackgroundColor(background);
        }
        double value = 0;
        if (layer.contains("opacity")) {
            if (!number(layer["opacity"], "opacity", 0, 1, value))
                return false;
            view->setAlpha(value);
        }
        if (layer.contains("hidden")) {
            const auto hidden = layer["hidden"].asBoolean();
            // This tests whether a boolean was found, not its value; an explicit false is valid.
            if (!hidden)
                return fail("\"hidden\" is not a boolean");
            view->setHidden(*hidden);
        }
        if (layer.contains("cornerRadius")) {
            if (!number(layer["cornerRadius"], "cornerRadius", 0, limit, value))
                return false;
            view->layer()->setCornerRadius(value);
            view->setClipsToBounds(true);
        }
        // "fontSize" and "textColor" are read only inside this branch, so on a layer without text
        // they are neither used nor checked.
        if (layer.contains("text")) {
            const auto text = layer["text"].asString();
            if (!text || text->size() > _PWLYPackageView::kMaximumTextBytes)
                return fail("\"text\" is not a string of a sensible length");
            // number() leaves this default alone when the key is absent, because it is then not
            // called.
            double fontSize = 15;
            if (layer.contains("fontSize") && !number(layer["fontSize"], "fontSize", 1, 200, fontSize))
                return false;
            auto label = std::make_shared<PWLabel>();
            label->setFont(PWFont::systemFontOfSize(fontSize));
            label->setText(std::string(*text));
            if (layer.contains("textColor")) {
                auto textColor = color(layer["textColor"], "textColor");
                if (!textColor)
                    return false;
                label->setTextColor(textColor);
            }
            // Uses the bounds, so it must come after "frame" has been applied above. The label is
            // added before the sublayers and so comes ahead of them in the subview order.
            label->setFrame(FNRect::make(0, 0, view->bounds().size.width, view->bounds().size.height));
            view->addSubview(label);
        }
        if (layer.contains("sublayers")) {
            const auto* sublayers = layer["sublayers"].asArray();
            if (!sublayers)
                return fail("\"sublayers\" is not an array");
            for (const FNValue& sublayer : *sublayers) {
                auto child = std::make_shared<PWView>();
                // The child is attached only once its own subtree is complete; a failure anywhere
                // below unwinds through every level.
                if (!build(sublayer, child, depth + 1))
                    return false;
                view->addSubview(child);
            }
        }
        return true;
    }
};

} // namespace

void _PWLYPackageView::loadPackageViewWithDataPublishedObjectViewClassMapCompletion(const FNData& data, const FNValue&,
                                                                                    const Completion& completion)
{
    if (!completion)
        return;
    // Checked before parsing, so the parser is never given more than 2097152 bytes; exactly that
    // many is accepted.
    if (data.size() > kMaximumArchiveBytes) {
        completion(nullptr, pwPackageError(2, FNFormat("The archive is larger than %zu bytes.", kMaximumArchiveBytes)));
        return;
    }
    std::string why;
    const auto archive = FNPropertyListSerialization::propertyListWithData(data, nullptr, &why);
    if (!archive || !archive->isDictionary()) {
        completion(nullptr, pwPackageError(3, FNFormat("The archive is not a layer archive: %@", why.empty() ? "not a dictionary" : why)));
        return;
    }
    // An empty optional is unequal to 1, so a version that is not an integer is refused in the
    // same way as a wrong one.
    if ((*archive)["LYArchiveVersion"].asInteger() != std::optional<std::int64_t>(1)) {
        completion(nullptr, pwPackageError(4, "The archive's version is not 1."));
        return;
    }
    auto view = std::make_shared<_PWLYPackageView>();
    PWPackageReader reader;
    if (!reader.build((*archive)["root"], view, 0)) {
        completion(nullptr, pwPackageError(5, FNFormat("The archive's layers are not usable: %@", reader.failure)));
        return;
    }
    // Set only after the whole tree succeeded; it counts archive layers, not the labels made for
    // their text.
    view->layerCount_ = reader.layers;
    completion(view, std::nullopt);
}

void _PWLYPackageView::loadPackageViewWithContentsOfURLPublishedObjectViewClassMapCompletion(const std::string& devicePath,
                                                                                         const FNValue& classMap,
                                                                                         const Completion& completion)
{
    if (!completion)
        return;
    std::string why;
    const auto data = FNDataWithContentsOfFile(devicePath, &why, kMaximumArchiveBytes);
    if (!data) {
        completion(nullptr, pwPackageError(1, FNFormat("The archive %@ cannot be read: %@", devicePath, why)));
        return;
    }
    // Errors 2 to 5 come from here, so a file passes the same checks as data given directly.
    loadPackageViewWithDataPublishedObjectViewClassMapCompletion(*data, classMap, completion);
}

std::optional<FNData> _PWLYPackageView::archiveDataWithLayerTree(const FNValue& root)
{
    // The version must match the one the loader accepts. The root is not measured against the
    // loader's limits here, so a tree beyond them can be written and then refused on loading.
    return FNPropertyListSerialization::dataWithPropertyList(FNValue::dictionary({{"LYArchiveVersion", 1}, {"root", root}}),
                                                             FNPropertyListFormat::Binary);
}

void _PWLYPackageView::ht_setShowsDebugLabel(bool shows, const std::string& text)
{
    if (!shows) {
        if (debugLabel_)
            debugLabel_->removeFromSuperview();
        // showsDebugLabel() reads this pointer, so hiding has to clear it as well as detach the
        // label.
        debugLabel_ = nullptr;
        return;
    }
    // A label already showing is reused, so repeated calls change its text without stacking
    // labels.
    if (!debugLabel_) {
        debugLabel_ = std::make_shared<PWLabel>();
        debugLabel_->setFont(PWFont::systemFontOfSize(10));
        debugLabel_->setTextColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
        addSubview(debugLabel_);
    }
    debugLabel_->setText(text);
    debugLabel_->setFrame(FNRect::make(4, 2, 200, 12));
}
