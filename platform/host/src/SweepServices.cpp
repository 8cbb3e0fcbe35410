// The services of HostCallByCode behind sweeps and helices: a profile swept
// along a path into a solid (3474), a helix or spiral curve wound along a
// path (3475), whether a path takes scaling options (3476), and a service on
// a new profile group that is only recorded (2023).
//
// Paths are taken in 3D (Outline3D): a curve by its pieces, a 3D polygon by
// its points, any other shape by its outline in plan. Along the path, a profile or a
// helix stands in the plane across the path: its x axis lies level, square
// to the path, its y axis square to both.
#include "GeometrySupport.h"

#include "HostObjectTypes.h"

#include "simhost/RoutineTables.h"

#include <algorithm>
#include <numbers>

namespace simhost {
namespace {

constexpr int32_t kSweepCode = 3474;
constexpr int32_t kHelixCode = 3475;
constexpr int32_t kScaleOptionsCode = 3476;
constexpr int32_t kProfileGroupCode = 2023;
// A helix gets this many points per turn, and never more than the limit.
constexpr int kHelixPointsPerTurn = 32;
constexpr double kMaxHelixPoints = 100000;

XYZ Plus(const XYZ& a, const XYZ& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

XYZ Times(const XYZ& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

XYZ Cross(const XYZ& a, const XYZ& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const XYZ& a) {
    return std::sqrt(Dot(a, a));
}

// The path's points in order, repeated points dropped; a closed path ends
// where it starts.
std::vector<XYZ> PathPoints(const Document& doc, intptr_t path) {
    Chain3D chain = Outline3D(doc, path);
    if (chain.closed && !chain.points.empty())
        chain.points.push_back(chain.points.front());
    std::vector<XYZ> points;
    for (const XYZ& p : chain.points) {
        if (points.empty() || Length(Minus(p, points.back())) > 1e-9)
            points.push_back(p);
    }
    return points;
}

// Where a path stands at a distance along it, with the two axes of the
// plane across it there.
struct Station {
    XYZ point, across, up;
};

class PathWalk {
public:
    explicit PathWalk(std::vector<XYZ> points) : points_(std::move(points)) {
        starts_.push_back(0);
        for (size_t i = 1; i < points_.size(); ++i)
            starts_.push_back(starts_.back() + Length(Minus(points_[i], points_[i - 1])));
    }

    bool Usable() const { return points_.size() >= 2 && TotalLength() > 0; }
    double TotalLength() const { return starts_.back(); }
    size_t VertexCount() const { return points_.size(); }
    double VertexDistance(size_t i) const { return starts_[i]; }

    Station At(double distance) const {
        const size_t segment = SegmentAt(distance);
        const XYZ& a = points_[segment];
        const XYZ& b = points_[segment + 1];
        const double length = starts_[segment + 1] - starts_[segment];
        const double t = std::clamp((distance - starts_[segment]) / length, 0.0, 1.0);
        const XYZ tangent = Times(Minus(b, a), 1 / length);
        const XYZ across = Across(tangent);
        return {Plus(a, Times(Minus(b, a), t)), across, Cross(tangent, across)};
    }

    // At a vertex, the plane across halves the turn of the path there.
    Station AtVertex(size_t i) const {
        const auto direction = [this](size_t from) {
            const XYZ d = Minus(points_[from + 1], points_[from]);
            return Times(d, 1 / Length(d));
        };
        XYZ tangent = i + 1 < points_.size() ? direction(i) : direction(i - 1);
        if (i > 0 && i + 1 < points_.size()) {
            const XYZ mean = Plus(direction(i - 1), tangent);
            if (Length(mean) > 1e-12)
                tangent = Times(mean, 1 / Length(mean));
        }
        const XYZ across = Across(tangent);
        return {points_[i], across, Cross(tangent, across)};
    }

private:
    size_t SegmentAt(double distance) const {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
        const auto index = static_cast<size_t>(std::max<std::ptrdiff_t>(it - starts_.begin(), 1));
        return std::min(index, points_.size() - 1) - 1;
    }

    // The level axis square to the tangent (the x axis for a vertical one).
    static XYZ Across(const XYZ& tangent) {
        const XYZ level = Cross({0, 0, 1}, tangent);
        const double length = Length(level);
        return length < 1e-12 ? XYZ{1, 0, 0} : Times(level, 1 / length);
    }

    std::vector<XYZ> points_;
    std::vector<double> starts_;
};

XYZ InPlaneAcross(const Station& s, double x, double y) {
    return Plus(s.point, Plus(Times(s.across, x), Times(s.up, y)));
}

// The caller's block, through the address of its pointer to it.
intptr_t CallerBlock(intptr_t in, intptr_t out) {
    if (in == 0 || out == 0)
        return 0;
    return GetAt<intptr_t>(out);
}

// Block: path (32 bits) at 0, profile shape at 4, the solid (out) at 8, the
// mode at 12 (1 exponential), the factor (double) at 14. The profile, taken
// in plan about the origin, is carried along the path: uniform scaling grows
// it linearly from 1 at the start to the factor at the end, exponential
// scaling by the factor raised to the share of the path covered.
bool Sweep(intptr_t in, intptr_t out) {
    const intptr_t block = CallerBlock(in, out);
    if (block == 0)
        return false;
    WriteAt<uint32_t>(block, 8, 0);
    const PathWalk walk(PathPoints(Doc(), ReadAt<uint32_t>(block, 0)));
    const Chain profile = Outline(Doc(), ReadAt<uint32_t>(block, 4));
    const bool exponential = ReadAt<uint8_t>(block, 12) != 0;
    const double factor = ReadAt<double>(block, 14);
    if (!walk.Usable() || profile.points.size() < 2 || !std::isfinite(factor) || !(factor > 0))
        return true;
    const intptr_t solid = NewShape(Doc(), kTaperedSolidObject);
    if (solid == 0)
        return true;
    ShapeData& s = Doc().Find(solid)->shape;
    for (size_t i = 0; i < walk.VertexCount(); ++i) {
        const double share = walk.VertexDistance(i) / walk.TotalLength();
        const double scale = exponential ? std::pow(factor, share) : 1 + (factor - 1) * share;
        const Station station = walk.AtVertex(i);
        std::vector<XYZ>& ring = s.pieces.emplace_back();
        for (const XY& p : profile.points)
            ring.push_back(InPlaneAcross(station, scale * p.x, scale * p.y));
    }
    s.closed = profile.closed;
    UpdateBounds(Doc(), solid);
    WriteAt<uint32_t>(block, 8, static_cast<uint32_t>(solid));
    return true;
}

// Block: path at 0, the curve (out) at 4, the radii (doubles) at 8 and 16,
// the start angle in radians at 24, the addresses (32 bits) of the pitch
// and of the number of turns at 32 and 36, the pitch mode at 40, a winding
// flag at 41 (set: clockwise) and a turns-only flag at 42. The pitch (given
// in pitch mode) or the number of turns (given otherwise, and always with
// the turns-only flag) sets the other over the path's length, and both are
// written back. The radius goes from the first to the second along the path
// (a negative one counts as 0); the curve is the host's own, free in the
// drawing, for callers to copy.
bool Helix(intptr_t in, intptr_t out) {
    const intptr_t block = CallerBlock(in, out);
    if (block == 0)
        return false;
    WriteAt<uint32_t>(block, 4, 0);
    const PathWalk walk(PathPoints(Doc(), ReadAt<uint32_t>(block, 0)));
    const double first = std::max(ReadAt<double>(block, 8), 0.0);
    const double second = std::max(ReadAt<double>(block, 16), 0.0);
    const double angle = ReadAt<double>(block, 24);
    const intptr_t pitchAt = ReadAt<uint32_t>(block, 32);
    const intptr_t turnsAt = ReadAt<uint32_t>(block, 36);
    const bool pitchGiven = ReadAt<uint8_t>(block, 40) != 0 && ReadAt<uint8_t>(block, 42) == 0;
    const bool clockwise = ReadAt<uint8_t>(block, 41) != 0;
    if (pitchAt == 0 || turnsAt == 0 || !walk.Usable())
        return true;
    const double given = GetAt<double>(pitchGiven ? pitchAt : turnsAt);
    if (!std::isfinite(given) || !(given > 0) || !std::isfinite(first + second + angle) ||
        !(first > 0 || second > 0))
        return true;
    const double length = walk.TotalLength();
    const double turns = pitchGiven ? length / given : given;
    const double pitch = pitchGiven ? given : length / given;
    const double count = std::ceil(turns * kHelixPointsPerTurn);
    if (!std::isfinite(count) || count > kMaxHelixPoints)
        return true;
    const intptr_t curve = Doc().CreateObject(kCurveObject);
    if (curve == 0)
        return true;
    std::vector<XYZ> piece;
    const auto steps = static_cast<int>(std::max(count, 1.0));
    const double direction = clockwise ? -1 : 1;
    for (int k = 0; k <= steps; ++k) {
        const double share = static_cast<double>(k) / steps;
        const double radius = first + (second - first) * share;
        const double phase = angle + direction * 2 * std::numbers::pi * turns * share;
        const Station station = walk.At(share * length);
        piece.push_back(InPlaneAcross(station, radius * std::cos(phase), radius * std::sin(phase)));
    }
    Doc().Find(curve)->shape.pieces = {piece};
    UpdateBounds(Doc(), curve);
    PutAt(pitchAt, pitch);
    PutAt(turnsAt, turns);
    WriteAt<uint32_t>(block, 4, static_cast<uint32_t>(curve));
    return true;
}

// Block: the path curve at 0, the answer (one byte) at 4: scaling along a
// path needs an end to grow towards, so an open path takes the scaling
// options (1) and a closed one does not (0).
bool ScaleOptions(intptr_t in, intptr_t out) {
    const intptr_t block = CallerBlock(in, out);
    const HostObject* curve = block == 0 ? nullptr : Doc().Find(ReadAt<uint32_t>(block, 0));
    if (curve == nullptr)
        return false;
    WriteAt<uint8_t>(block, 4, curve->shape.closed ? 0 : 1);
    return true;
}

} // namespace

void RegisterSweepServices(SimHost& host) {
    host.Services().Register(kSweepCode, &Sweep);
    host.Services().Register(kHelixCode, &Helix);
    host.Services().Register(kScaleOptionsCode, &ScaleOptions);
    // What the host makes of a new profile group is its own affair; the call
    // is recorded, with the group's name when it has one.
    host.Services().Register(kProfileGroupCode, [&host](intptr_t group, intptr_t) {
        const HostObject* found = host.Doc().Find(group);
        if (found == nullptr)
            return false;
        const std::string code = std::to_string(kProfileGroupCode);
        host.Log().Add(LogKind::Service, found->name.empty() ? code : code + " " + found->name);
        return true;
    });
}

} // namespace simhost
