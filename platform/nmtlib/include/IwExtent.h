#pragma once

// Extents: parameter intervals (1D), parameter rectangles (2D) and boxes (3D). A default extent
// is empty (minimum 1e20, maximum -1e20 in every coordinate) and takes the first point added.

#include "IwVector.h"

#include <algorithm>

class IwExtent1d {
public:
    IwExtent1d() = default;
    IwExtent1d(double min, double max) : m_min(min), m_max(max) {}

    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    void SetMinMax(double min, double max) {
        m_min = min;
        m_max = max;
    }
    double GetLength() const { return m_max - m_min; }
    bool IsEmpty() const { return m_min > m_max; }

    // The value at fraction f of the interval (0 the minimum, 1 the maximum).
    double Evaluate(double f) const { return m_min + f * (m_max - m_min); }
    // Whether value lies within tolerance of the interval.
    bool Contains(double value, double tolerance = 0.0) const {
        return value >= m_min - tolerance && value <= m_max + tolerance;
    }
    void AddValue(double value);
    // The common part; 1001 when the intervals are disjoint or either is empty.
    long Intersect(const IwExtent1d& other, IwExtent1d& result) const;
    IwExtent1d Union(const IwExtent1d& other) const;

private:
    double m_min = 1e20;
    double m_max = -1e20;
};

class IwExtent2d {
public:
    IwExtent2d() = default;
    IwExtent2d(const IwVector2d& min, const IwVector2d& max) : m_min(min), m_max(max) {}
    IwExtent2d(const IwExtent1d& u, const IwExtent1d& v)
        : m_min(u.GetMin(), v.GetMin()), m_max(u.GetMax(), v.GetMax()) {}

    const IwVector2d& GetMin() const { return m_min; }
    const IwVector2d& GetMax() const { return m_max; }
    void SetMinMax(const IwVector2d& min, const IwVector2d& max) {
        m_min = min;
        m_max = max;
    }
    IwExtent1d GetUInterval() const { return {m_min.x, m_max.x}; }
    IwExtent1d GetVInterval() const { return {m_min.y, m_max.y}; }
    bool IsEmpty() const { return m_min.x > m_max.x || m_min.y > m_max.y; }

    // The point at fractions (fu, fv) of the rectangle.
    IwVector2d Evaluate(double fu, double fv) const;
    // The point of the rectangle nearest to point.
    IwVector2d ClampPoint2d(const IwVector2d& point) const {
        return {std::clamp(point.x, m_min.x, std::max(m_min.x, m_max.x)),
                std::clamp(point.y, m_min.y, std::max(m_min.y, m_max.y))};
    }
    // Whether point lies within tolerance of the rectangle.
    bool Contains(const IwVector2d& point, double tolerance = 0.0) const {
        return GetUInterval().Contains(point.x, tolerance) &&
               GetVInterval().Contains(point.y, tolerance);
    }
    // Whether point lies in the rectangle within tolerance of one of its sides.
    bool IsPoint2dOnBoundary(const IwVector2d& point, double tolerance) const;
    // Whether this rectangle lies within other, with a slack of 1e-12 times one plus the sum of
    // the absolute corner coordinates of this rectangle.
    bool IsContainedBy(const IwExtent2d& other) const;
    void AddPoint2d(const IwVector2d& point);
    // The common part; 1001 when the rectangles are disjoint or either is empty.
    long Intersect(const IwExtent2d& other, IwExtent2d& result) const;
    IwExtent2d Union(const IwExtent2d& other) const;

private:
    IwVector2d m_min{1e20, 1e20};
    IwVector2d m_max{-1e20, -1e20};
};

class IwExtent3d {
public:
    IwExtent3d() = default;
    IwExtent3d(const IwVector3d& min, const IwVector3d& max) : m_min(min), m_max(max) {}

    const IwVector3d& GetMin() const { return m_min; }
    const IwVector3d& GetMax() const { return m_max; }
    bool IsEmpty() const { return m_min.x > m_max.x || m_min.y > m_max.y || m_min.z > m_max.z; }
    // Length of the diagonal; 0 for an empty box.
    double GetDiagonalLength() const;
    bool Contains(const IwVector3d& point, double tolerance = 0.0) const;
    void AddPoint3d(const IwVector3d& point);
    IwExtent3d Union(const IwExtent3d& other) const;

private:
    IwVector3d m_min{1e20, 1e20, 1e20};
    IwVector3d m_max{-1e20, -1e20, -1e20};
};
