#pragma once

#include <string>

// How digits take their room: as the face has them, all one width, or each its own.
enum class GXNumberSpacing { Default, Monospaced, Proportional };

// A font of the one face the shell draws with (DejaVu Sans), at a size in points, regular or bold,
// with its digit spacing. A value.
struct GXFont {
    double pointSize = 12;
    bool bold = false;
    GXNumberSpacing numberSpacing = GXNumberSpacing::Default;
    // Set in the face's oblique cut.
    bool italic = false;
    // Dense text: its lines sit closer, a tenth of the point size nearer than the face's own line
    // height, the room taken off above and below the line alike.
    bool tightLeading = false;

    static constexpr const char* kFamilyName = "DejaVu Sans";

    static GXFont systemFont(double pointSize) { return {pointSize, false, GXNumberSpacing::Default}; }
    static GXFont boldSystemFont(double pointSize) { return {pointSize, true, GXNumberSpacing::Default}; }
    GXFont withNumberSpacing(GXNumberSpacing spacing) const { return {pointSize, bold, spacing, italic, tightLeading}; }
    GXFont withItalic(bool flag) const { return {pointSize, bold, numberSpacing, flag, tightLeading}; }
    GXFont withTightLeading(bool flag) const { return {pointSize, bold, numberSpacing, italic, flag}; }

    // The height of one line of text in points (ascent plus descent, less the tight leading's cut).
    double lineHeight() const;
    // What the tight leading takes off a line's height, in points (0 without it).
    double leadingCut() const { return tightLeading ? pointSize / 10 : 0; }
    // How far the baseline lies below the top of a line, in points.
    double ascender() const;
    // How far the bottom of a line lies below the baseline, in points, as a negative value.
    double descender() const { return ascender() - lineHeight(); }
    std::string name() const
    {
        if (italic)
            return bold ? "DejaVuSans-BoldOblique" : "DejaVuSans-Oblique";
        return bold ? "DejaVuSans-Bold" : "DejaVuSans";
    }

    bool operator==(const GXFont&) const = default;
};
