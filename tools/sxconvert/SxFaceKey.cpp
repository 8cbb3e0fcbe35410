#include "SxFaceKey.h"

#include "SxFaceRegion.h"

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The frame's second and third points are the first control points this share of the points'
// extent (or more) from the first, and from the line through the first two: well apart, so that
// rounding moves the frame of a moved copy by no more than rounding.
constexpr double kFrameShare = 1e-3;
// Coordinates in the frame are rounded to a power of two near this share of the extent.
constexpr double kRoundShare = 1e-10;
// A rounded coordinate further out than this many steps has no key (it would not fit).
constexpr double kMostSteps = 1e15;

point Minus(const point& a, const point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(const point& a, const point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

point Cross(const point& a, const point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

point Scaled(const point& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

point Euclidean(const hpoint& h) {
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// The surface's control points in the order of its net, u first.
std::vector<point> NetPoints(const surface& s) {
    std::vector<point> points;
    for (long i = 0; i <= s.maxPointU; ++i)
        for (long j = 0; j <= s.maxPointV; ++j)
            points.push_back(Euclidean(s.net[i][j]));
    return points;
}

// The frame of the first point and the first two after it that are well apart from it and from
// the line through both; false when there are none. extent receives the points' greatest
// distance from the first.
bool MakeFrame(const std::vector<point>& points, SxFaceFrame& frame, double& extent) {
    if (points.empty())
        return false;
    const point origin = points.front();
    extent = 0.0;
    for (const point& p : points) {
        const point d = Minus(p, origin);
        extent = std::max(extent, std::sqrt(Dot(d, d)));
    }
    if (!(extent > 0.0) || !std::isfinite(extent))
        return false;
    const double apart = kFrameShare * extent;
    point first{};
    bool haveFirst = false;
    for (const point& p : points) {
        const point d = Minus(p, origin);
        const double length = std::sqrt(Dot(d, d));
        if (!haveFirst && length > apart) {
            first = Scaled(d, 1.0 / length);
            haveFirst = true;
            continue;
        }
        if (!haveFirst)
            continue;
        const point across = Minus(d, Scaled(first, Dot(d, first)));
        if (std::sqrt(Dot(across, across)) > apart) {
            const point normal = Cross(first, d);
            const point third = Scaled(normal, 1.0 / std::sqrt(Dot(normal, normal)));
            frame = SxFaceFrame{origin, {first, Cross(third, first), third}};
            return true;
        }
    }
    return false;
}

// Appends to a key: words, doubles bit for bit, and points in the frame rounded to steps.
class KeyWriter {
public:
    KeyWriter(std::vector<std::uint64_t>& data, const SxFaceFrame& frame, double step)
        : m_data(data), m_frame(frame), m_step(step) {}

    void Word(long long value) { m_data.push_back(static_cast<std::uint64_t>(value)); }
    void Bits(double value) { m_data.push_back(std::bit_cast<std::uint64_t>(value)); }
    void Bits(const double* values, long count) {
        for (long i = 0; i < count; ++i)
            Bits(values[i]);
    }
    // False when a coordinate lies too far out to be rounded.
    bool Placed(const hpoint& h) {
        const point local = m_frame.ToLocal(Euclidean(h));
        Bits(h.w);
        for (const double c : {local.x, local.y, local.z}) {
            const double steps = std::nearbyint(c / m_step);
            if (!(std::fabs(steps) <= kMostSteps))
                return false;
            Word(static_cast<long long>(steps));
        }
        return true;
    }

private:
    std::vector<std::uint64_t>& m_data;
    const SxFaceFrame& m_frame;
    double m_step;
};

// A loop as the measure follows it: the NURBS pieces of its parameter-space curve as they are,
// or else of its model-space curve in the frame.
bool WriteLoop(const CvNlibTrimLoop& loop, KeyWriter& key) {
    const CvNlibCurve* uv = loop.GetParameterSpaceLoop();
    const CvNlibCurve* followed = uv ? uv : loop.GetModelSpaceLoop();
    CvNlibStack workspace;
    CvStdVector<curve*> pieces;
    if (!followed || SxLoopCurvePieces(*followed, workspace(), pieces) != 1000)
        return false;
    key.Word(uv ? 1 : 2);
    key.Word(static_cast<long long>(pieces.size()));
    for (const curve* c : pieces) {
        if (!c || c->maxPoint < 0 || c->maxKnot != c->maxPoint + c->degree + 1)
            return false;
        key.Word(c->degree);
        key.Word(c->dimension);
        key.Word(c->maxPoint);
        key.Bits(c->knots, c->maxKnot + 1);
        for (long i = 0; i <= c->maxPoint; ++i) {
            const hpoint& h = c->points[i];
            if (uv) {
                key.Bits(h.x);
                key.Bits(h.y);
                key.Bits(h.z);
                key.Bits(h.w);
            } else if (!key.Placed(h)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

point SxFaceFrame::ToLocal(const point& p) const {
    const point d = Minus(p, origin);
    return {Dot(d, axes[0]), Dot(d, axes[1]), Dot(d, axes[2])};
}

point SxFaceFrame::FromLocal(const point& local) const {
    point p = origin;
    for (int i = 0; i < 3; ++i) {
        const double c = i == 0 ? local.x : i == 1 ? local.y : local.z;
        p = {p.x + c * axes[i].x, p.y + c * axes[i].y, p.z + c * axes[i].z};
    }
    return p;
}

std::size_t SxFaceKeyHash::operator()(const SxFaceKey& key) const {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint64_t word : key.data)
        hash = (hash ^ word) * 0x100000001b3ull;
    return static_cast<std::size_t>(hash);
}

bool SxMakeFaceKey(const CvNlibTrimmedSurface& face, bool ownFace, SxFaceKey& key) {
    key = SxFaceKey();
    bool turned = false;
    const CvNlibSurface* s = SxMeasuredSurface(face, turned);
    if (!s || s->GetMinorType() != CvNlibSurfaceMinorNurbs)
        return false;
    const surface* record = static_cast<const CvNlibSURFACE*>(s)->GetSurface();
    if (!record || record->maxPointU < 0 || record->maxPointV < 0 ||
        record->maxKnotU != record->maxPointU + record->degreeU + 1 ||
        record->maxKnotV != record->maxPointV + record->degreeV + 1)
        return false;
    double extent = 0.0;
    if (!MakeFrame(NetPoints(*record), key.frame, extent))
        return false;
    const int exponent = std::ilogb(kRoundShare * extent);
    KeyWriter writer(key.data, key.frame, std::ldexp(1.0, exponent));
    writer.Word(ownFace);
    writer.Word(turned);
    writer.Word(face.IsOuterTrimLoopNatural());
    writer.Word(face.AreTrimLoopsCorrectlyOriented());
    writer.Word(face.AreTrimLoopsCorrectlyOrdered());
    writer.Word(exponent);
    writer.Word(record->degreeU);
    writer.Word(record->degreeV);
    writer.Word(record->maxPointU);
    writer.Word(record->maxPointV);
    writer.Bits(record->knotsU, record->maxKnotU + 1);
    writer.Bits(record->knotsV, record->maxKnotV + 1);
    for (long i = 0; i <= record->maxPointU; ++i)
        for (long j = 0; j <= record->maxPointV; ++j)
            if (!writer.Placed(record->net[i][j]))
                return false;
    const CvStdVector<CvNlibTrimLoop*>& loops = face.GetTrimLoops();
    writer.Word(static_cast<long long>(loops.size()));
    for (const CvNlibTrimLoop* loop : loops)
        if (!loop || !WriteLoop(*loop, writer))
            return false;
    return true;
}
