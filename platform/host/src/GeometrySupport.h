// What the geometry routines share: points, rectangles and blocks as plug-ins
// pass them, the checks of an object's kind, and 3D differences and dot
// products.
#pragma once

#include "RoutineSupport.h"

#include "simhost/ShapeGeometry.h"

#include "HostObjectTypes.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace simhost {

inline XY PlanAt(intptr_t address) {
    const auto p = GetAt<PlanPoint>(address);
    return {p.x, p.y};
}

inline void PutPlan(intptr_t address, XY p) {
    PutAt(address, PlanPoint{p.y, p.x});
}

// The object when it has one of the types, else null.
inline HostObject* OfType(intptr_t object, std::initializer_list<int16_t> types) {
    const int16_t type = Doc().TypeOf(object);
    for (const int16_t wanted : types) {
        if (type == wanted)
            return Doc().Find(object);
    }
    return nullptr;
}

// Values at an offset of a block that a plug-in passes; a null block reads as
// zero and is not written.
template <class T> T ReadAt(intptr_t block, size_t offset) {
    T value{};
    if (block != 0)
        std::memcpy(&value, reinterpret_cast<const char*>(block) + offset, sizeof(T));
    return value;
}

template <class T> void WriteAt(intptr_t block, size_t offset, const T& value) {
    if (block != 0)
        std::memcpy(reinterpret_cast<char*>(block) + offset, &value, sizeof(T));
}

inline XYZ Minus(const XYZ& a, const XYZ& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline double Dot(const XYZ& a, const XYZ& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// An object's outline in space.
struct Chain3D {
    std::vector<XYZ> points;
    bool closed = false;
};

// A 3D polygon's points, a curve's pieces one after the other, any other
// shape's plan outline at height 0.
inline Chain3D Outline3D(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    if (found == nullptr)
        return {};
    const ShapeData& s = found->shape;
    switch (doc.TypeOf(object)) {
    case kPoly3DObject:
        return {s.points3D, s.closed};
    case kCurveObject: {
        Chain3D chain{{}, s.closed};
        for (const auto& piece : s.pieces)
            chain.points.insert(chain.points.end(), piece.begin(), piece.end());
        return chain;
    }
    default: {
        const Chain plan = Outline(doc, object);
        Chain3D chain{{}, plan.closed};
        for (const XY& p : plan.points)
            chain.points.push_back({p.x, p.y, 0});
        return chain;
    }
    }
}

// A new curve of one piece through the points, in the edit container; 0 for
// fewer than two points.
inline intptr_t NewCurve(const Chain3D& chain) {
    const intptr_t curve = chain.points.size() < 2 ? 0 : NewShape(Doc(), kCurveObject);
    if (curve == 0)
        return 0;
    Doc().Find(curve)->shape.pieces = {chain.points};
    Doc().Find(curve)->shape.closed = chain.closed;
    UpdateBounds(Doc(), curve);
    return curve;
}

// A rectangle with its sides in order (top above bottom, left of right).
inline Bounds OrderedBounds(intptr_t rectangle) {
    const auto b = GetAt<Bounds>(rectangle);
    return {std::max(b.top, b.bottom), std::min(b.left, b.right), std::min(b.top, b.bottom),
            std::max(b.left, b.right)};
}

} // namespace simhost
