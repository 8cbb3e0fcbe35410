/*
 * Grows, combines and tests one-, two- and three-dimensional extents held as a minimum and a
 * maximum. Each coordinate is handled on its own, and the 2D intersection and union are built from
 * the 1D ones on the U and V intervals. Intersections report a status because there may be no
 * common part, while unions return the smallest extent that covers both.
 */
#include "IwExtent.h"

#include <algorithm>
#include <cmath>

void IwExtent1d::AddValue(double value) {
    m_min = std::min(m_min, value);
    m_max = std::max(m_max, value);
}

long IwExtent1d::Intersect(const IwExtent1d& other, IwExtent1d& result) const {
    // The larger minimum and the smaller maximum: [0, 2] and [1, 5] give [1, 2], while [0, 1] and
    // [2, 3] give a minimum of 2 above a maximum of 1, which means no overlap. The result is left
    // untouched on failure.
    const IwExtent1d common(std::max(m_min, other.m_min), std::min(m_max, other.m_max));
    if (IsEmpty() || other.IsEmpty() || common.IsEmpty())
        return IW_ERR_GENERAL;
    result = common;
    return IW_SUCCESS;
}

IwExtent1d IwExtent1d::Union(const IwExtent1d& other) const {
    return {std::min(m_min, other.m_min), std::max(m_max, other.m_max)};
}

IwVector2d IwExtent2d::Evaluate(double fu, double fv) const {
    return {GetUInterval().Evaluate(fu), GetVInterval().Evaluate(fv)};
}

bool IwExtent2d::IsPoint2dOnBoundary(const IwVector2d& point, double tolerance) const {
    // Without this test a point in line with a side but beyond its end would pass: (5, 0) lies on
    // the line y = 0 of the unit square yet not on its boundary.
    if (!Contains(point, tolerance))
        return false;
    return std::abs(point.x - m_min.x) <= tolerance || std::abs(point.x - m_max.x) <= tolerance ||
           std::abs(point.y - m_min.y) <= tolerance || std::abs(point.y - m_max.y) <= tolerance;
}

bool IwExtent2d::IsContainedBy(const IwExtent2d& other) const {
    // The slack absorbs rounding and grows with this box's coordinates: corners (0, 0) and (1000,
    // 1000) allow about 2e-9.
    const double slack = 1e-12 * (1.0 + std::abs(m_min.x) + std::abs(m_min.y) + std::abs(m_max.x) +
                                  std::abs(m_max.y));
    return m_min.x >= other.m_min.x - slack && m_min.y >= other.m_min.y - slack &&
           m_max.x <= other.m_max.x + slack && m_max.y <= other.m_max.y + slack;
}

void IwExtent2d::AddPoint2d(const IwVector2d& point) {
    m_min = {std::min(m_min.x, point.x), std::min(m_min.y, point.y)};
    m_max = {std::max(m_max.x, point.x), std::max(m_max.y, point.y)};
}

long IwExtent2d::Intersect(const IwExtent2d& other, IwExtent2d& result) const {
    // Both directions go into locals first, so a failure in V cannot leave a result with only U
    // updated.
    IwExtent1d u;
    IwExtent1d v;
    if (GetUInterval().Intersect(other.GetUInterval(), u) != IW_SUCCESS ||
        GetVInterval().Intersect(other.GetVInterval(), v) != IW_SUCCESS)
        return IW_ERR_GENERAL;
    result = IwExtent2d(u, v);
    return IW_SUCCESS;
}

IwExtent2d IwExtent2d::Union(const IwExtent2d& other) const {
    return {GetUInterval().Union(other.GetUInterval()), GetVInterval().Union(other.GetVInterval())};
}

double IwExtent3d::GetDiagonalLength() const {
    return IsEmpty() ? 0.0 : m_min.DistanceBetween(m_max);
}

// Each side moves out by the tolerance separately, so near a corner a point may be accepted up to
// about 1.7 times the tolerance away.
bool IwExtent3d::Contains(const IwVector3d& point, double tolerance) const {
    return point.x >= m_min.x - tolerance && point.x <= m_max.x + tolerance &&
           point.y >= m_min.y - tolerance && point.y <= m_max.y + tolerance &&
           point.z >= m_min.z - tolerance && point.z <= m_max.z + tolerance;
}

void IwExtent3d::AddPoint3d(const IwVector3d& point) {
    m_min = {std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z)};
    m_max = {std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z)};
}

IwExtent3d IwExtent3d::Union(const IwExtent3d& other) const {
    IwExtent3d result = *this;
    // An empty extent's corners are not real points and must not stretch the result. For a
    // non-empty one, its two extreme corners are enough to cover the whole box.
    if (!other.IsEmpty()) {
        result.AddPoint3d(other.m_min);
        result.AddPoint3d(other.m_max);
    }
    return result;
}
