#include "curve_meetings.h"

#include "IwBSplineCurve.h"
#include "IwCurve.h"
#include "IwNlibRecord.h"
#include "bspline_records.h"
#include "sampling.h"
#include "segment_nearest.h"

#include <algorithm>
#include <cmath>

namespace nmtlib {
namespace {

// Damped Gauss-Newton steps towards the closest approach of the curves from (s, t); the pair
// keeps the closest approach met on the way.
void Refine(const IwCurve& first, const IwExtent1d& firstInterval, const IwCurve& second,
            const IwExtent1d& secondInterval, double& s, double& t, double& distance) {
    IwVector3d p[2];
    IwVector3d q[2];
    for (int iteration = 0; iteration < 40; ++iteration) {
        if (first.Evaluate(s, 1, 0, p) != IW_SUCCESS || second.Evaluate(t, 1, 0, q) != IW_SUCCESS)
            return;
        const IwVector3d gap = p[0] - q[0];
        distance = gap.Length();
        if (distance == 0.0)
            return;
        const double a = p[1].Dot(p[1]);
        const double b = -p[1].Dot(q[1]);
        const double d = q[1].Dot(q[1]);
        const double g1 = p[1].Dot(gap);
        const double g2 = -q[1].Dot(gap);
        const double damping = 1e-12 * (a + d) + 1e-300;
        const double determinant = (a + damping) * (d + damping) - b * b;
        if (!(determinant > 0.0))
            return;
        double ds = -((d + damping) * g1 - b * g2) / determinant;
        double dt = -((a + damping) * g2 - b * g1) / determinant;
        // Near a touch the tangents run parallel and the full step overshoots: it is halved
        // until it brings the curves closer.
        double nextS = s;
        double nextT = t;
        double nextDistance = distance;
        for (int halving = 0; halving < 30 && !(nextDistance < distance); ++halving) {
            if (std::abs(ds) <= 1e-14 * (1.0 + std::abs(s)) &&
                std::abs(dt) <= 1e-14 * (1.0 + std::abs(t)))
                return;
            nextS = std::clamp(s + ds, firstInterval.GetMin(), firstInterval.GetMax());
            nextT = std::clamp(t + dt, secondInterval.GetMin(), secondInterval.GetMax());
            IwVector3d nextP;
            IwVector3d nextQ;
            if (first.EvaluatePoint(nextS, nextP) != IW_SUCCESS ||
                second.EvaluatePoint(nextT, nextQ) != IW_SUCCESS)
                return;
            nextDistance = nextP.DistanceBetween(nextQ);
            ds *= 0.5;
            dt *= 0.5;
        }
        if (!(nextDistance < distance))
            return;
        const bool settled = std::abs(nextS - s) <= 1e-14 * (1.0 + std::abs(s)) &&
                             std::abs(nextT - t) <= 1e-14 * (1.0 + std::abs(t));
        s = nextS;
        t = nextT;
        distance = nextDistance;
        if (settled)
            return;
    }
}

using Piece = CurveMeetingFinder::Piece;

// A piece deeper than this is taken as straight: the search from it settles what is left.
constexpr int kDeepest = 30;

// The fraction along the segment a b of its point nearest to p.
double SegmentFraction(const IwVector3d& p, const IwVector3d& a, const IwVector3d& b) {
    const IwVector3d ab = b - a;
    const double squared = ab.Dot(ab);
    return squared > 0.0 ? std::clamp((p - a).Dot(ab) / squared, 0.0, 1.0) : 0.0;
}

IwExtent3d PolygonBox(const IwTA<IwVector3d>& polygon) {
    IwExtent3d box;
    for (unsigned long i = 0; i < polygon.GetSize(); ++i)
        box.AddPoint3d(polygon[i]);
    return box;
}

// Fills the piece from its homogeneous polygon (already in place): ends, box and flatness.
long Describe(unsigned dim, const IwExtent1d& interval, int depth, Piece& piece) {
    if (piece.polygon.empty())
        return IW_ERR_GENERAL;
    IwTA<IwVector3d> polygon;
    if (const long status = nmtlib::SplitWeights(
            piece.polygon.data(), static_cast<long>(piece.polygon.size()), dim, polygon, nullptr);
        status != IW_SUCCESS)
        return status;
    piece.interval = interval;
    piece.depth = depth;
    piece.start = polygon[0];
    piece.end = polygon[polygon.GetSize() - 1];
    piece.box = PolygonBox(polygon);
    double bulge = 0.0;
    for (unsigned long i = 0; i < polygon.GetSize(); ++i) {
        const double along = SegmentFraction(polygon[i], piece.start, piece.end);
        bulge = std::max(
            bulge, polygon[i].DistanceBetween(piece.start + (piece.end - piece.start) * along));
    }
    piece.flat = bulge <= 0.05 * piece.start.DistanceBetween(piece.end) || depth >= kDeepest;
    return IW_SUCCESS;
}

// The piece of curve over interval, its polygon cut out of the curve's record.
long MakePiece(const IwBSplineCurve& curve, const IwExtent1d& interval, int depth, Piece& piece) {
    if (!(interval.GetMin() < interval.GetMax()))
        return IW_ERR_GENERAL;
    NlibArea area;
    ::curve cut;
    InitRecord(&cut);
    if (const long status = curve.CutRecord(interval, cut, area.get()); status != IW_SUCCESS)
        return status;
    piece.polygon.assign(cut.points, cut.points + cut.maxPoint + 1);
    return Describe(curve.GetDim(), interval, depth, piece);
}

// How far apart two boxes lie (0 when they overlap).
double BoxGap(const IwExtent3d& a, const IwExtent3d& b) {
    const auto gap = [](double aMin, double aMax, double bMin, double bMax) {
        return std::max({0.0, aMin - bMax, bMin - aMax});
    };
    const double x = gap(a.GetMin().x, a.GetMax().x, b.GetMin().x, b.GetMax().x);
    const double y = gap(a.GetMin().y, a.GetMax().y, b.GetMin().y, b.GetMax().y);
    const double z = gap(a.GetMin().z, a.GetMax().z, b.GetMin().z, b.GetMax().z);
    return std::sqrt(x * x + y * y + z * z);
}

// Whether the piece of a polynomial (not rational) curve over interval, which lies within one
// knot span, lies farther than reach from box, and clearly so: the piece's polygon, cut out of
// the curve's record by knot insertion, is made of averages of the points that govern the span
// and lies in their box but for rounding.
bool SpanClearlyBeyond(const IwBSplineCurve& curve, const IwExtent1d& interval,
                       const IwExtent3d& box, double reach) {
    const ::curve* record = curve.GetGwNurbPointer();
    if (record == nullptr || record->maxPoint < record->degree)
        return false;
    const double* first = record->knots + record->degree;
    const double* last = record->knots + record->maxPoint + 1;
    if (interval.GetMin() < *first || interval.GetMax() > *last)
        return false;
    // The span holding the piece: the last whose start is at or below the piece's start.
    const long span = std::min<long>(
        std::upper_bound(first, last, interval.GetMin()) - 1 - record->knots, record->maxPoint);
    if (record->knots[span + 1] < interval.GetMax())
        return false;
    IwExtent3d governing;
    double size = 0.0;
    for (long i = span - record->degree; i <= span; ++i) {
        const hpoint& point = record->points[i];
        governing.AddPoint3d(IwVector3d(point.x, point.y, point.z));
        size = std::max({size, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)});
    }
    const double rounding = 1e-9 * (size + box.GetDiagonalLength() + governing.GetDiagonalLength());
    return BoxGap(box, governing) > reach + rounding;
}

// The curve's knot spans within interval, as pieces; with near given and a polynomial curve, only
// those not clearly farther than reach from it (SpanClearlyBeyond).
long SpanPieces(const IwBSplineCurve& curve, const IwExtent1d& interval, std::vector<Piece>& pieces,
                const IwExtent3d* near = nullptr, double reach = 0.0) {
    std::vector<double> breaks;
    if (const long status = CurveBreaks(curve, interval, breaks); status != IW_SUCCESS)
        return status;
    const bool filtered = near && !curve.IsRational();
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        if (filtered && SpanClearlyBeyond(curve, {breaks[i], breaks[i + 1]}, *near, reach))
            continue;
        Piece piece;
        if (const long status = MakePiece(curve, {breaks[i], breaks[i + 1]}, 0, piece);
            status != IW_SUCCESS)
            return status;
        pieces.push_back(piece);
    }
    return IW_SUCCESS;
}

// The halves of a piece: its polygon, a Bezier polygon as the piece lies within one span, is
// subdivided at the middle (de Casteljau's construction in homogeneous form).
long Halves(const IwBSplineCurve& curve, const Piece& piece, Piece& low, Piece& high) {
    const double middle = piece.interval.Evaluate(0.5);
    const std::size_t n = piece.polygon.size();
    if (n != static_cast<std::size_t>(curve.GetDegree()) + 1) {
        if (const long status =
                MakePiece(curve, {piece.interval.GetMin(), middle}, piece.depth + 1, low);
            status != IW_SUCCESS)
            return status;
        return MakePiece(curve, {middle, piece.interval.GetMax()}, piece.depth + 1, high);
    }
    std::vector<hpoint> work = piece.polygon;
    low.polygon.resize(n);
    high.polygon.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        low.polygon[k] = work[0];
        high.polygon[n - 1 - k] = work[n - 1 - k];
        for (std::size_t i = 0; i + 1 < n - k; ++i)
            work[i] = {0.5 * (work[i].x + work[i + 1].x), 0.5 * (work[i].y + work[i + 1].y),
                       0.5 * (work[i].z + work[i + 1].z), 0.5 * (work[i].w + work[i + 1].w)};
    }
    if (const long status =
            Describe(curve.GetDim(), {piece.interval.GetMin(), middle}, piece.depth + 1, low);
        status != IW_SUCCESS)
        return status;
    return Describe(curve.GetDim(), {middle, piece.interval.GetMax()}, piece.depth + 1, high);
}

bool IsBSpline(const IwCurve& curve) {
    return curve.GetType() == IW_BSPLINE_CURVE_TYPE;
}

} // namespace

long HullBox(const IwCurve& curve, const IwExtent1d& interval, bool& known, IwExtent3d& box) {
    known = IsBSpline(curve);
    if (!known)
        return IW_SUCCESS;
    IwTA<IwVector3d> polygon;
    if (const long status = static_cast<const IwBSplineCurve&>(curve).GetPolygon(interval, polygon);
        status != IW_SUCCESS)
        return status;
    known = !polygon.IsEmpty();
    if (known)
        box = PolygonBox(polygon);
    return IW_SUCCESS;
}

long CurveMeetingFinder::Tessellated(const IwCurve& curve, const IwExtent1d& interval,
                                     Polyline& polyline) {
    return curve.Tessellate(interval, 0.0, 10.0, 16, &polyline.parameters, polyline.points);
}

long CurveMeetingFinder::Find(const IwCurve& second, const IwExtent1d& secondInterval,
                              IwTA<CurveMeeting>& meetings) {
    if (IsBSpline(m_first) && IsBSpline(second))
        return FindBySpans(second, secondInterval, meetings);
    return FindByTessellation(second, secondInterval, meetings);
}

long CurveMeetingFinder::AddMeeting(const IwCurve& second, const IwExtent1d& secondInterval,
                                    double s, double t, double distance,
                                    IwTA<CurveMeeting>& meetings) const {
    CurveMeeting meeting;
    meeting.first = s;
    meeting.second = t;
    Refine(m_first, m_firstInterval, second, secondInterval, meeting.first, meeting.second,
           distance);
    if (distance > m_tolerance)
        return IW_SUCCESS;
    if (const long status = m_first.EvaluatePoint(meeting.first, meeting.point);
        status != IW_SUCCESS)
        return status;
    return meetings.Add(meeting);
}

long CurveMeetingFinder::SearchFlatPair(const IwCurve& second, const IwExtent1d& secondInterval,
                                        const Piece& a, const Piece& b,
                                        IwTA<CurveMeeting>& meetings) const {
    // The chords' closest points start a search; nearly parallel pieces may cross twice, so
    // there each end of the first, with the nearest point of the second's chord, starts one too.
    std::vector<std::pair<double, double>> starts(1);
    SegmentDistance(a.start, a.end, b.start, b.end, starts[0].first, starts[0].second);
    const IwVector3d da = a.end - a.start;
    const IwVector3d db = b.end - b.start;
    if (da.Cross(db).Length() <= 0.25 * da.Length() * db.Length()) {
        starts.emplace_back(0.0, SegmentFraction(a.start, b.start, b.end));
        starts.emplace_back(1.0, SegmentFraction(a.end, b.start, b.end));
    }
    for (const auto& [s, t] : starts) {
        const double gap = (a.start + da * s).DistanceBetween(b.start + db * t);
        if (const long status =
                AddMeeting(second, secondInterval, a.interval.Evaluate(s), b.interval.Evaluate(t),
                           gap + 2.0 * m_tolerance + 1.0, meetings);
            status != IW_SUCCESS)
            return status;
    }
    return IW_SUCCESS;
}

long CurveMeetingFinder::FindBySpans(const IwCurve& second, const IwExtent1d& secondInterval,
                                     IwTA<CurveMeeting>& meetings) {
    const auto& first = static_cast<const IwBSplineCurve&>(m_first);
    const auto& other = static_cast<const IwBSplineCurve&>(second);
    if (!m_cut) {
        if (const long status = SpanPieces(first, m_firstInterval, m_spans); status != IW_SUCCESS)
            return status;
        for (const Piece& span : m_spans)
            m_box = m_box.Union(span.box);
        m_cut = true;
    }
    // The spans' polygons come from the whole polygon by knot insertion, so their boxes lie
    // within its box but for rounding: curves whose boxes lie clearly apart do not meet, and
    // the second need not be cut into its spans. A box that cannot be had (weights that are not
    // all positive) settles nothing.
    bool known = false;
    IwExtent3d box;
    if (HullBox(other, secondInterval, known, box) == IW_SUCCESS && known &&
        BoxGap(m_box, box) >
            2.0 * m_tolerance + 1e-9 * (m_box.GetDiagonalLength() + box.GetDiagonalLength()))
        return IW_SUCCESS;
    // Only pairs whose boxes come within tolerance are kept: the others would be taken and
    // dropped in turn, leaving the order of the rest as it is. So a span of the second that lies
    // clearly beyond the tolerance of all of first's spans need not be cut out.
    std::vector<Piece> spans;
    if (const long status = SpanPieces(other, secondInterval, spans, &m_box, m_tolerance);
        status != IW_SUCCESS)
        return status;
    const auto close = [this](const Piece& a, const Piece& b) {
        return BoxGap(a.box, b.box) <= m_tolerance;
    };
    std::vector<std::pair<Piece, Piece>> pending;
    for (const Piece& a : m_spans)
        for (const Piece& b : spans)
            if (close(a, b))
                pending.emplace_back(a, b);
    while (!pending.empty()) {
        const auto [a, b] = std::move(pending.back());
        pending.pop_back();
        if (a.flat && b.flat) {
            if (const long status = SearchFlatPair(second, secondInterval, a, b, meetings);
                status != IW_SUCCESS)
                return status;
            continue;
        }
        // The bent piece with the larger box is halved.
        const bool splitFirst =
            !a.flat && (b.flat || a.box.GetDiagonalLength() >= b.box.GetDiagonalLength());
        Piece low;
        Piece high;
        if (const long status = Halves(splitFirst ? first : other, splitFirst ? a : b, low, high);
            status != IW_SUCCESS)
            return status;
        if (splitFirst) {
            if (close(low, b))
                pending.emplace_back(std::move(low), b);
            if (close(high, b))
                pending.emplace_back(std::move(high), b);
        } else {
            if (close(a, low))
                pending.emplace_back(a, std::move(low));
            if (close(a, high))
                pending.emplace_back(a, std::move(high));
        }
    }
    return IW_SUCCESS;
}

long CurveMeetingFinder::FindByTessellation(const IwCurve& second, const IwExtent1d& secondInterval,
                                            IwTA<CurveMeeting>& meetings) {
    const IwCurve& first = m_first;
    const IwExtent1d& firstInterval = m_firstInterval;
    const double tolerance = m_tolerance;
    if (!m_tessellated) {
        if (const long status = Tessellated(first, firstInterval, m_polyline); status != IW_SUCCESS)
            return status;
        m_tessellated = true;
    }
    const Polyline& a = m_polyline;
    Polyline b;
    if (const long status = Tessellated(second, secondInterval, b); status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i + 1 < a.points.GetSize(); ++i) {
        const double lengthA = a.points[i].DistanceBetween(a.points[i + 1]);
        for (unsigned long j = 0; j + 1 < b.points.GetSize(); ++j) {
            const double lengthB = b.points[j].DistanceBetween(b.points[j + 1]);
            double s = 0.0;
            double t = 0.0;
            SegmentDistance(a.points[i], a.points[i + 1], b.points[j], b.points[j + 1], s, t);
            const IwVector3d onA = a.points[i] + (a.points[i + 1] - a.points[i]) * s;
            const IwVector3d onB = b.points[j] + (b.points[j + 1] - b.points[j]) * t;
            // Chords stray from their arcs by a little of their length at the turning bound.
            if (onA.DistanceBetween(onB) > tolerance + 0.05 * (lengthA + lengthB))
                continue;
            if (const long status =
                    AddMeeting(second, secondInterval,
                               a.parameters[i] + (a.parameters[i + 1] - a.parameters[i]) * s,
                               b.parameters[j] + (b.parameters[j + 1] - b.parameters[j]) * t,
                               onA.DistanceBetween(onB) + 2.0 * tolerance + 1.0, meetings);
                status != IW_SUCCESS)
                return status;
        }
    }
    return IW_SUCCESS;
}

} // namespace nmtlib
