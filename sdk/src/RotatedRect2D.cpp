/*
 * Holds a possibly turned rectangle as four separate corners, found either from a diagonal and the
 * axes of a transform or by mapping each corner of an upright rectangle. GetBounds leads back to
 * the upright rectangle around them.
 */
#include "RotatedRect2D.h"

#include <algorithm>

RotatedRect2D::RotatedRect2D(const Vector2D& bottomLeftCorner, const Vector2D& topRightCorner,
                             const Transform3D& transform)
    : topRight(topRightCorner), bottomLeft(bottomLeftCorner) {
    // Projecting the diagonal on the two axes gives the sides only if the axes have unit length.
    // With axes (0,1) and (-1,0), corners (0,0) and (-2,3) give bottomRight (0,3) and topLeft
    // (-2,0).
    const Vector2D d = topRightCorner - bottomLeftCorner;
    const Vector2D xAxis(transform.row1.x, transform.row1.y);
    const Vector2D yAxis(transform.row2.x, transform.row2.y);
    bottomRight = bottomLeft + xAxis * DotProduct2D(d, xAxis);
    topLeft = bottomLeft + yAxis * DotProduct2D(d, yAxis);
}

void RotatedRect2D::GetBounds(Rect2D& out) const {
    const auto [minX, maxX] = std::minmax({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
    const auto [minY, maxY] = std::minmax({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
    out.left = minX;
    out.right = maxX;
    out.top = maxY;
    out.bottom = minY;
}

// Returns false and leaves out untouched for an empty rect. Corners keep the names they had in
// rect, wherever the transform puts them.
bool TransformRect2D(const Transform3D& t, const Rect2D& rect, RotatedRect2D& out) {
    if (rect.IsEmpty())
        return false;
    const auto map = [&t](double x, double y) {
        Vector2D mapped;
        TransformPoint3DTo2D(Point3D(x, y, 0.0), t, mapped);
        return mapped;
    };
    out.topLeft = map(rect.left, rect.top);
    out.topRight = map(rect.right, rect.top);
    out.bottomLeft = map(rect.left, rect.bottom);
    out.bottomRight = map(rect.right, rect.bottom);
    return true;
}
