#pragma once

#include "foundation/FNGeometry.h"

#include <cmath>

// A 4 × 4 transform of layer space, in row-vector form: a point (x, y, z, 1) times the matrix;
// the translation is in the fourth row. Concatenating applies this transform first.
struct LYTransform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static LYTransform3D identity() { return {}; }
    static LYTransform3D fromAffine(const FNAffineTransform& t)
    {
        LYTransform3D m;
        m.m11 = t.a, m.m12 = t.b, m.m21 = t.c, m.m22 = t.d, m.m41 = t.tx, m.m42 = t.ty;
        return m;
    }
    // About the z axis, the same turn as FNAffineTransform::rotation.
    static LYTransform3D rotationZ(double angle) { return fromAffine(FNAffineTransform::rotation(angle)); }
    static LYTransform3D scale(double sx, double sy, double sz = 1)
    {
        LYTransform3D m;
        m.m11 = sx, m.m22 = sy, m.m33 = sz;
        return m;
    }
    static LYTransform3D translation(double tx, double ty, double tz = 0)
    {
        LYTransform3D m;
        m.m41 = tx, m.m42 = ty, m.m43 = tz;
        return m;
    }

    // The depth a 3-D turn is seen with: m34 is -1 over the eye's distance.
    static LYTransform3D perspective(double m34)
    {
        LYTransform3D m;
        m.m34 = m34;
        return m;
    }

    bool isIdentity() const { return *this == identity(); }
    // Whether only the entries an affine transform has differ from the identity.
    bool isAffine() const
    {
        return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
               m43 == 0 && m44 == 1;
    }
    // The part that acts in the plane.
    FNAffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    // This transform, then the other.
    LYTransform3D concatenating(const LYTransform3D& o) const
    {
        const double a[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
        const double b[4][4] = {{o.m11, o.m12, o.m13, o.m14},
                                {o.m21, o.m22, o.m23, o.m24},
                                {o.m31, o.m32, o.m33, o.m34},
                                {o.m41, o.m42, o.m43, o.m44}};
        double r[4][4] = {};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k)
                    r[i][j] += a[i][k] * b[k][j];
        return {r[0][0], r[0][1], r[0][2], r[0][3], r[1][0], r[1][1], r[1][2], r[1][3],
                r[2][0], r[2][1], r[2][2], r[2][3], r[3][0], r[3][1], r[3][2], r[3][3]};
    }
    // Entry by entry, from this at 0 to the other at 1.
    LYTransform3D interpolating(const LYTransform3D& o, double f) const
    {
        const auto mix = [f](double x, double y) { return x + (y - x) * f; };
        return {mix(m11, o.m11), mix(m12, o.m12), mix(m13, o.m13), mix(m14, o.m14), mix(m21, o.m21), mix(m22, o.m22),
                mix(m23, o.m23), mix(m24, o.m24), mix(m31, o.m31), mix(m32, o.m32), mix(m33, o.m33), mix(m34, o.m34),
                mix(m41, o.m41), mix(m42, o.m42), mix(m43, o.m43), mix(m44, o.m44)};
    }
    FNPoint apply(FNPoint p) const
    {
        const double w = p.x * m14 + p.y * m24 + m44;
        const double x = p.x * m11 + p.y * m21 + m41;
        const double y = p.x * m12 + p.y * m22 + m42;
        return w != 0 && w != 1 ? FNPoint{x / w, y / w} : FNPoint{x, y};
    }

    bool operator==(const LYTransform3D&) const = default;
};
