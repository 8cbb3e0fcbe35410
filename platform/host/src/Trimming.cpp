#include "simhost/Trimming.h"

#include "simhost/PlanGeometry.h"
#include "simhost/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace simhost {
namespace {

// Positions along a chain within this distance are the same position.
constexpr double kSamePosition = 1e-9;

// A position along a chain is a segment number plus the fraction of that
// segment: segment i runs from point i to point i + 1, the closing segment of
// a closed chain back to point 0. On a closed chain positions go on past the
// last segment into the first again.
struct ChainWalk {
    const Chain& chain;

    size_t Points() const { return chain.points.size(); }
    size_t Segments() const { return Points() < 2 ? 0 : chain.closed ? Points() : Points() - 1; }
    XY Point(size_t i) const { return chain.points[i % Points()]; }

    XY At(double position) const {
        const auto segments = static_cast<double>(Segments());
        if (chain.closed)
            position = std::fmod(position, segments);
        const double segment = std::clamp(std::floor(position), 0.0, segments - 1);
        const double t = position - segment;
        const auto i = static_cast<size_t>(segment);
        const XY a = Point(i), b = Point(i + 1);
        return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }

    // The fraction of segment i at the foot of p, within the segment.
    double FractionOf(size_t i, XY p) const {
        const XY a = Point(i), b = Point(i + 1);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        if (length2 == 0)
            return 0;
        return std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    }

    // The position nearest to p; the first of equally near ones.
    double Nearest(XY p) const {
        double best = 0, bestDistance = INFINITY;
        for (size_t i = 0; i < Segments(); ++i) {
            const double t = FractionOf(i, p);
            const XY foot = At(static_cast<double>(i) + t);
            const double distance = std::hypot(p.x - foot.x, p.y - foot.y);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<double>(i) + t;
            }
        }
        return best;
    }
};

// The positions where the outlines of the other objects of the object's list
// cross its chain, in order, each once.
std::vector<double> Crossings(const Document& doc, intptr_t object, const ChainWalk& walk) {
    std::vector<double> found;
    const HostObject* container = doc.Find(doc.Parent(object));
    if (container == nullptr)
        return found;
    for (const intptr_t other : container->members) {
        if (other == object)
            continue;
        for (const Chain& outline : Outlines(doc, other)) {
            const ChainWalk cutter{outline};
            for (size_t j = 0; j < cutter.Segments(); ++j) {
                for (size_t i = 0; i < walk.Segments(); ++i) {
                    const LineIntersection meet = IntersectLines(
                        walk.Point(i), walk.Point(i + 1), cutter.Point(j), cutter.Point(j + 1));
                    if (!meet.parallel && meet.onSegments)
                        found.push_back(static_cast<double>(i) + walk.FractionOf(i, meet.point));
                }
            }
        }
    }
    std::ranges::sort(found);
    const auto same = [](double a, double b) { return b - a < kSamePosition; };
    found.erase(std::unique(found.begin(), found.end(), same), found.end());
    // On a closed chain the end of the last segment is the start of the first.
    const auto segments = static_cast<double>(walk.Segments());
    if (walk.chain.closed && found.size() > 1 &&
        found.front() + segments - found.back() < kSamePosition)
        found.pop_back();
    return found;
}

struct Stretch {
    double from = 0, to = 0;
};

// The stretches that remain of an open chain: before the crossing that
// precedes the click and after the one that follows it.
std::vector<Stretch> RemainsOfOpen(const std::vector<double>& crossings, double click,
                                   double segments) {
    double before = 0, after = segments;
    for (const double c : crossings) {
        if (c <= kSamePosition || c >= segments - kSamePosition)
            continue; // touching an end cuts nothing
        if (c <= click)
            before = std::max(before, c);
        if (c >= click)
            after = std::min(after, c);
    }
    std::vector<Stretch> remains;
    if (before > kSamePosition)
        remains.push_back({0, before});
    if (after < segments - kSamePosition)
        remains.push_back({after, segments});
    return remains;
}

// What remains of a closed chain: from the crossing that follows the click
// round to the one that precedes it.
std::optional<Stretch> RemainOfClosed(const std::vector<double>& crossings, double click,
                                      double segments) {
    if (crossings.size() < 2)
        return std::nullopt;
    double before = crossings.back(), after = crossings.front();
    for (const double c : crossings) {
        if (c <= click)
            before = c;
    }
    for (auto c = crossings.rbegin(); c != crossings.rend(); ++c) {
        if (*c >= click)
            after = *c;
    }
    return Stretch{after, before <= after ? before + segments : before};
}

// The chain's points of a stretch: its two ends and the chain's points
// between them, as the original vertices where the shape has them.
std::vector<PolygonVertex> StretchVertices(const ChainWalk& walk, const Stretch& stretch,
                                           const std::vector<PolygonVertex>& original) {
    std::vector<PolygonVertex> vertices{{walk.At(stretch.from), 0, 0}};
    for (auto k = static_cast<size_t>(std::floor(stretch.from)) + 1;
         static_cast<double>(k) < stretch.to - kSamePosition; ++k) {
        if (static_cast<double>(k) <= stretch.from + kSamePosition)
            continue;
        const size_t at = k % walk.Points();
        vertices.push_back(at < original.size() ? original[at]
                                                : PolygonVertex{walk.Point(k), 0, 0});
    }
    vertices.push_back({walk.At(stretch.to), 0, 0});
    return vertices;
}

// An arc or an oval as the chain walks it: centre, radii, the angle at the
// chain's start and the angle per segment.
struct Ellipse {
    XY centre;
    double radiusX = 0, radiusY = 0, start = 0, perSegment = 0;
};

Ellipse EllipseOf(const HostObject& shape, int16_t type, const ChainWalk& walk) {
    const auto segments = static_cast<double>(walk.Segments());
    if (type == kOvalObject) {
        const Bounds& b = shape.bounds;
        return {{(b.left + b.right) / 2, (b.top + b.bottom) / 2},
                (b.right - b.left) / 2,
                (b.top - b.bottom) / 2,
                0,
                360 / segments};
    }
    const ShapeData& s = shape.shape;
    return {{s.start.x, s.start.y}, s.radiusX, s.radiusY, s.startAngle, s.sweepAngle / segments};
}

// The piece of the shape along a stretch, after `after` in its list.
intptr_t MakePiece(Document& doc, intptr_t object, const ChainWalk& walk, const Stretch& stretch,
                   intptr_t after) {
    const HostObject& shape = *doc.Find(object);
    const int16_t type = doc.TypeOf(object);
    const bool arc = type == kArcObject || type == kOvalObject;
    const int16_t pieceType = arc                       ? kArcObject
                              : type == kLineObject     ? kLineObject
                              : type == kPolylineObject ? kPolylineObject
                                                        : kPolygonObject;
    ShapeData piece;
    if (type == kLineObject) {
        const XY a = walk.At(stretch.from), b = walk.At(stretch.to);
        piece.start = {a.x, a.y, shape.shape.start.z};
        piece.end = {b.x, b.y, shape.shape.end.z};
    } else if (arc) {
        const Ellipse e = EllipseOf(shape, type, walk);
        piece.start = {e.centre.x, e.centre.y, 0};
        piece.radiusX = e.radiusX;
        piece.radiusY = e.radiusY;
        piece.startAngle = e.start + e.perSegment * stretch.from;
        piece.sweepAngle = e.perSegment * (stretch.to - stretch.from);
    } else {
        const bool keepsVertices = type == kPolygonObject || type == kPolylineObject;
        piece.vertices = StretchVertices(
            walk, stretch, keepsVertices ? shape.shape.vertices : std::vector<PolygonVertex>{});
    }
    const intptr_t made = doc.CreateObject(pieceType);
    if (made == 0)
        return 0;
    doc.Find(made)->shape = piece;
    if (!doc.MoveAfter(made, after))
        doc.AddToContainer(made, doc.EditContainer());
    UpdateBounds(doc, made);
    return made;
}

bool IsTrimmable(int16_t type) {
    switch (type) {
    case kLineObject:
    case kRectangleObject:
    case kOvalObject:
    case kPolygonObject:
    case kArcObject:
    case kRoundRectObject:
    case kPolylineObject:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TrimShape(Document& doc, intptr_t object, XY click, TrimmedPieces& pieces) {
    pieces = {};
    if (doc.Find(object) == nullptr || !IsTrimmable(doc.TypeOf(object)))
        return false;
    Chain chain = Outline(doc, object);
    const ShapeData& shape = doc.Find(object)->shape;
    // A full circle's chain ends where it starts: it is a closed chain.
    if (doc.TypeOf(object) == kArcObject && std::abs(shape.sweepAngle) >= 360 &&
        chain.points.size() > 2) {
        chain.points.pop_back();
        chain.closed = true;
    }
    const ChainWalk walk{chain};
    if (walk.Segments() == 0 || !std::isfinite(click.x) || !std::isfinite(click.y))
        return false;
    const std::vector<double> crossings = Crossings(doc, object, walk);
    const double at = walk.Nearest(click);
    const auto segments = static_cast<double>(walk.Segments());
    std::vector<Stretch> remains;
    if (chain.closed) {
        if (const std::optional<Stretch> remain = RemainOfClosed(crossings, at, segments))
            remains.push_back(*remain);
    } else {
        remains = RemainsOfOpen(crossings, at, segments);
    }
    intptr_t after = object;
    intptr_t* slots[] = {&pieces.first, &pieces.second};
    for (size_t i = 0; i < remains.size(); ++i) {
        *slots[i] = MakePiece(doc, object, walk, remains[i], after);
        if (*slots[i] != 0)
            after = *slots[i];
    }
    return true;
}

} // namespace simhost
