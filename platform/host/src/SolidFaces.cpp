// The planar faces of the host's objects in space.
#include "SolidFaces.h"

#include "RoofFaces.h"

#include "HostObjectTypes.h"

#include "simhost/FramingMemberKind.h"
#include "simhost/PlanGeometry.h"
#include "simhost/RoundWall.h"
#include "simhost/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace simhost {
namespace {

XYZ At(XY p, double z) {
    return {p.x, p.y, z};
}

// A ring is planar when every point lies within a millionth of a unit (or of
// the ring's size, when larger) of the plane that Newell's normal gives.
bool IsPlanar(const Ring3D& ring) {
    XYZ normal, centre;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const XYZ& p = ring[i];
        const XYZ& q = ring[(i + 1) % n];
        // Newell's sums take in every edge, so no choice of three corners can spoil the normal by
        // lying on one line. Its length is twice the ring's area.
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
        centre = {centre.x + p.x / n, centre.y + p.y / n, centre.z + p.z / n};
    }
    const double length =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // An empty ring or one whose points lie on a line has no normal to measure against; it counts
    // as planar, which also avoids dividing by zero.
    if (length == 0)
        return true;
    // Starting at 1 keeps the tolerance from shrinking for small rings: within one unit of the
    // centre it is 1e-6, while a ring reaching 5000 units gets 0.005.
    double size = 1;
    for (const XYZ& p : ring)
        size = std::max(
            {size, std::abs(p.x - centre.x), std::abs(p.y - centre.y), std::abs(p.z - centre.z)});
    return std::ranges::all_of(ring, [&](const XYZ& p) {
        const double d = ((p.x - centre.x) * normal.x + (p.y - centre.y) * normal.y +
                          (p.z - centre.z) * normal.z) /
                         length;
        return std::abs(d) <= 1e-6 * size;
    });
}

class Faces {
public:
    void Add(Ring3D ring) {
        // The cut runs from corner 0 to corner 2, and triangles are planar by nature. Rings with
        // any other number of points are stored as they come, planar or not.
        if (ring.size() == 4 && !IsPlanar(ring)) {
            rings_.push_back({ring[0], ring[1], ring[2]});
            rings_.push_back({ring[0], ring[2], ring[3]});
            return;
        }
        rings_.push_back(std::move(ring));
    }
    // The faces between two rings of the same length, point by point.
    void Band(const Ring3D& a, const Ring3D& b, bool closed) {
        const size_t n = std::min(a.size(), b.size());
        // An open band of n points has n - 1 faces, a closed one also the face from the last point
        // back to the first: 3 against 4 for four points. With two points that closing face would
        // repeat the only edge, hence n > 2. Writing i + 1 < n keeps an empty ring from wrapping
        // below zero.
        for (size_t i = 0; i + 1 < n || (closed && i < n && n > 2); ++i) {
            const size_t j = (i + 1) % n;
            Add({a[i], a[j], b[j], b[i]});
        }
    }
    void Append(std::vector<Ring3D> more) {
        // Appended rings skip the planarity test of Add.
        rings_.insert(rings_.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    }
    std::vector<Ring3D> Take() { return std::move(rings_); }

private:
    std::vector<Ring3D> rings_;
};

Ring3D Level(const std::vector<XY>& points, double z) {
    Ring3D ring;
    for (const XY& p : points)
        ring.push_back(At(p, z));
    return ring;
}

// Bottom, top and sides of a profile raised to a height, the top moved
// inwards by the taper.
void Extrusion(Faces& faces, const Chain& profile, double height, double taperDegrees) {
    if (profile.points.size() < 2)
        return;
    std::vector<XY> top = profile.points;
    // A height of 10 with a taper of 45 degrees gives an inset of 10. The sign of the area tells
    // which way the profile runs, so that the offset goes inwards for either direction. An open
    // profile has no inside and keeps its top straight above the bottom.
    const double inset = height * std::tan(taperDegrees * std::numbers::pi / 180);
    if (profile.closed && inset != 0 && std::isfinite(inset))
        top = OffsetChain(top, true, SignedArea(top) > 0 ? inset : -inset);
    const Ring3D low = Level(profile.points, 0), high = Level(top, height);
    if (profile.closed && profile.points.size() > 2) {
        faces.Add(low);
        faces.Add(high);
    }
    // Low and high are paired by index, so the offset top has to keep the profile's point order
    // for the sides to join matching corners.
    faces.Band(low, high, profile.closed);
}

void Swept(Faces& faces, const ShapeData& s) {
    for (size_t i = 0; i + 1 < s.pieces.size(); ++i)
        faces.Band(s.pieces[i], s.pieces[i + 1], s.closed);
    if (s.closed && !s.pieces.empty() && s.pieces.front().size() > 2) {
        faces.Add(s.pieces.front());
        faces.Add(s.pieces.back());
    }
}

// The wall's centre line as points with their share of its length.
void WallLine(const HostObject& wall, int16_t type, std::vector<XY>& points,
              std::vector<XY>& across) {
    WallArc arc;
    if (RoundWallArc(wall, type, arc)) {
        // The number of steps follows the share of a full circle: a sweep of 90 degrees takes a
        // quarter of kSegmentsPerCircle, rounded up. At least one step keeps the division below
        // valid and yields two points.
        const int steps = std::max(
            1, static_cast<int>(std::ceil(std::abs(arc.sweep) / 360 * kSegmentsPerCircle)));
        for (int i = 0; i <= steps; ++i) {
            const double a = (arc.start + arc.sweep * i / steps) * std::numbers::pi / 180;
            points.push_back(
                {arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a)});
            // On an arc the across direction is the unit radius, pointing away from the centre.
            across.push_back({std::cos(a), std::sin(a)});
        }
        return;
    }
    const XY a{wall.shape.start.x, wall.shape.start.y}, b{wall.shape.end.x, wall.shape.end.y};
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Without a length there is no direction to take a normal from; both lists stay empty and Wall
    // adds no faces.
    if (length == 0)
        return;
    const XY normal{-(b.y - a.y) / length, (b.x - a.x) / length};
    points = {a, b};
    across = {normal, normal};
}

void Wall(Faces& faces, const HostObject& wall, int16_t type) {
    std::vector<XY> line, across;
    WallLine(wall, type, line, across);
    if (line.size() < 2)
        return;
    const auto& h = wall.shape.wall.heights;
    const double half = wall.shape.wall.thickness / 2;
    Ring3D leftTop, leftBottom, rightTop, rightBottom;
    for (size_t i = 0; i < line.size(); ++i) {
        // Points are evenly spaced along the line, so the index gives the share of its length.
        // Heights are ordered start top, start bottom, end top, end bottom: with 3, 0, 5, 0 the
        // middle of three points has its top at 4. The size check above keeps the divisor from
        // being zero.
        const double share = static_cast<double>(i) / static_cast<double>(line.size() - 1);
        const double top = h[0] + (h[2] - h[0]) * share;
        const double bottom = h[1] + (h[3] - h[1]) * share;
        const XY left{line[i].x + across[i].x * half, line[i].y + across[i].y * half};
        const XY right{line[i].x - across[i].x * half, line[i].y - across[i].y * half};
        leftTop.push_back(At(left, top));
        leftBottom.push_back(At(left, bottom));
        rightTop.push_back(At(right, top));
        rightBottom.push_back(At(right, bottom));
    }
    // The bands stay open because the wall has two ends, which the two single faces below close. A
    // straight wall thus comes to six faces.
    faces.Band(leftTop, rightTop, false);
    faces.Band(leftBottom, rightBottom, false);
    faces.Band(leftBottom, leftTop, false);
    faces.Band(rightBottom, rightTop, false);
    faces.Add({leftBottom.front(), rightBottom.front(), rightTop.front(), leftTop.front()});
    faces.Add({leftBottom.back(), rightBottom.back(), rightTop.back(), leftTop.back()});
}

XYZ Place(const Matrix12& m, const XYZ& p) {
    // Elements 0 to 8 hold the images of the x, y and z axes, three each, and 9 to 11 the shift:
    // the point (1, 0, 0) lands at m[0] + m[9], m[1] + m[10], m[2] + m[11].
    return {p.x * m[0] + p.y * m[3] + p.z * m[6] + m[9],
            p.x * m[1] + p.y * m[4] + p.z * m[7] + m[10],
            p.x * m[2] + p.y * m[5] + p.z * m[8] + m[11]};
}

// The plan outline at both ends of the height range, sides between.
void Raised(Faces& faces, const Document& doc, intptr_t object) {
    const auto [low, high] = HeightRange(doc, object);
    for (const Chain& chain : Outlines(doc, object)) {
        faces.Add(Level(chain.points, low));
        // At equal heights a top would only repeat the bottom and the sides would have no height,
        // so a flat object gives one face per outline.
        if (high != low) {
            faces.Add(Level(chain.points, high));
            faces.Band(Level(chain.points, low), Level(chain.points, high), true);
        }
    }
}

} // namespace

std::vector<Ring3D> SolidFaceRings3D(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    // The recursion below relies on this too: a member that cannot be found adds nothing.
    if (found == nullptr)
        return {};
    const ShapeData& s = found->shape;
    const int16_t type = doc.TypeOf(object);
    Faces faces;
    switch (type) {
    case kPoly3DObject:
        faces.Append({s.points3D});
        break;
    case kRoofObject:
    case kRoofFaceObject:
        faces.Append(RoofFaceRings3D(doc, object));
        break;
    case kExtrudeObject:
        Extrusion(faces, Outline(doc, object), s.height, 0);
        break;
    case kTaperedSolidObject:
        // A solid without members carries its shape as rings in pieces, as the sweep service
        // builds it; one with members is raised from its profile.
        if (found->members.empty())
            Swept(faces, s);
        else
            Extrusion(faces, Outline(doc, object), s.height, s.taper);
        break;
    case kCurveObject:
        for (const auto& piece : s.pieces) {
            if (s.closed && piece.size() > 2)
                faces.Add(piece);
        }
        break;
    case kWallObject:
    case kSecondWallObject:
        Wall(faces, *found, type);
        break;
    case kGroupObject:
        for (const intptr_t member : found->members)
            faces.Append(SolidFaceRings3D(doc, member));
        break;
    case kProfileGroupObject:
        // A framing member, or an object without contents, falls to its raised plan outline
        // instead.
        if (!found->members.empty() && !IsFramingMember(doc, object)) {
            for (const intptr_t member : found->members) {
                for (Ring3D& ring : SolidFaceRings3D(doc, member)) {
                    // Members arrive in the object's own coordinates. Nested objects have already
                    // applied their matrix in the inner call, so placements run from the innermost
                    // outwards.
                    for (XYZ& p : ring)
                        p = Place(found->matrix, p);
                    faces.Add(std::move(ring));
                }
            }
            break;
        }
        Raised(faces, doc, object);
        break;
    default:
        Raised(faces, doc, object);
    }
    return faces.Take();
}

} // namespace simhost
