// Aligned rafter positions: along every ridge and hip the points where the
// rafters of each face meet it, spaced evenly between the break points that
// the edge's ends and the faces' openings set, then merged so that rafters
// of both faces meet at common points wherever they come close.
#include "RafterKitRafters.h"

#include "VectorAngleHelpers.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace RafterKit {
namespace {

using RoofObjects::CEdge;
using RoofObjects::CRafterEdge;
using RoofObjects::CRoofFace;
using RoofObjects::RafterPosition;

constexpr double kExtendTolerance = 1.0;
// Break points nearer than this share of the minimum spacing to the one
// before are dropped.
constexpr double kBreakPointShare = 0.125;
// Gaps shorter than this get no positions.
constexpr double kShortestGap = 1.0;
// Positions of the two faces merge when nearer than the mean next gap less
// this share of the minimum spacing.
constexpr double kMergeShare = 0.8;
// Spacings not above this do not step along a gap.
constexpr double kSmallestStep = 0.001;

double Distance(const Vector2D& a, const Vector2D& b) {
    return (a - b).Length();
}

// The nearest whole number, halves going up.
double RoundHalfUp(double x) {
    const double whole = std::trunc(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

} // namespace

// Each shared edge that is not a valley is laid out twice, once for each face, because the
// openings and the spacing factor differ between faces. Collecting must come before spacing, which
// reads the break points from the edge and replaces them with the final positions.
void CRafterKitRafters::LayoutAlignedPositions() {
    const double halfWidth = SelectedSize(rafters.sizes).WidthInMillimetres() / 2;
    const double a = MinSpacing(), b = MaxSpacing();
    for (const CEdge& edge : edges) {
        if (edge.isShared == 0 || edge.isValley != 0)
            continue;
        CRafterEdge first(edge, a, b, halfWidth);
        CollectBreakPoints(first, edge.firstFace);
        SpaceRafterPositions(first, edge.firstFace, first.FirstFaceFactor());
        CRafterEdge second(edge, a, b, halfWidth);
        CollectBreakPoints(second, edge.secondFace);
        // Both edges are built from the same arguments, so the factor held by first is also right
        // for second.
        SpaceRafterPositions(second, edge.secondFace, first.SecondFaceFactor());
        rafterEdges.push_back(MergedPositions(edge, first, second));
    }
}

// Walks both lists from the edge's start like a merge of sorted lists. A position with a null face
// serves both faces; one with a face belongs to that face alone.
CRafterEdge CRafterKitRafters::MergedPositions(const CEdge& edge, const CRafterEdge& first,
                                               const CRafterEdge& second) {
    // A half width of 0 keeps the ends where they are, without the shift at square ends.
    CRafterEdge merged(edge, MinSpacing(), MaxSpacing(), 0);
    const size_t countA = first.PositionCount(), countB = second.PositionCount();
    size_t a = 0, b = 0;
    Vector2D last = edge.start;
    const double mergeSlack = kMergeShare * MinSpacing();
    while (a < countA) {
        if (b == countB) {
            for (; a < countA; ++a)
                merged.AppendPosition(first.GetPosition(a));
            break;
        }
        const RafterPosition& p = first.GetPosition(a);
        const RafterPosition& q = second.GetPosition(b);
        const double apart = Distance(p.point, q.point);
        if (apart < tolerance) {
            merged.AppendPosition(RafterPosition(p.point, nullptr));
            last = p.point;
            ++a;
            ++b;
            continue;
        }
        // The last position has no next one, so its gap is measured back to position 0.
        const RafterPosition& nextP = first.GetPosition(a + 1 == countA ? 0 : a + 1);
        const RafterPosition& nextQ = second.GetPosition(b + 1 == countB ? 0 : b + 1);
        const double meanGap =
            (Distance(nextP.point, p.point) + Distance(nextQ.point, q.point)) / 2;
        // With a minimum spacing of 600 and next gaps of 800 and 700, the limit is 750 - 480 =
        // 270. Closer gaps lower the limit, and a negative one rules out merging here.
        if (apart <= meanGap - mergeSlack) {
            const Vector2D middle = (p.point + q.point) * 0.5;
            // Filled positions may move to the middle, but break points must stay put because
            // openings or edge ends fix them. So two filled ones become one, a filled one moves
            // next to a break point that is kept, and two break points both remain.
            if (p.filled != 0 && q.filled != 0) {
                merged.AppendPosition(RafterPosition(middle, nullptr));
            } else if (p.filled != 0) {
                merged.AppendPosition(RafterPosition(middle, p.positionFace));
                merged.AppendPosition(q);
            } else if (q.filled != 0) {
                merged.AppendPosition(RafterPosition(middle, q.positionFace));
                merged.AppendPosition(p);
            } else {
                merged.AppendPosition(p);
                merged.AppendPosition(q);
            }
            last = middle;
            ++a;
            ++b;
        } else if (Distance(last, p.point) < Distance(last, q.point)) {
            // Too far apart to merge: the one nearer to the last point goes in now, and the other
            // waits to be compared with its rival's successor.
            merged.AppendPosition(p);
            last = p.point;
            ++a;
        } else {
            merged.AppendPosition(q);
            last = q.point;
            ++b;
        }
    }
    for (; b < countB; ++b)
        merged.AppendPosition(second.GetPosition(b));
    return merged;
}

// Leaves the edge holding its start, the break points by distance from the start, and its end.
// Spacing relies on that order. Without a face only the two ends remain.
void CRafterKitRafters::CollectBreakPoints(CRafterEdge& edge, CRoofFace* face) const {
    std::vector<Vector2D> breaks;
    if (face != nullptr)
        OpeningBreakPoints(edge, *face, breaks);
    edge.ClearPositions();
    edge.AppendPosition(RafterPosition(edge.start, face));
    // Repeatedly the nearest remaining break point to the edge's start.
    std::erase_if(breaks, [&](const Vector2D& p) { return Distance(p, edge.start) < tolerance; });
    while (!breaks.empty()) {
        auto nearest = breaks.begin();
        for (auto it = breaks.begin(); it != breaks.end(); ++it) {
            if (Distance(*it, edge.start) < Distance(*nearest, edge.start))
                nearest = it;
        }
        edge.AppendPosition(RafterPosition(*nearest, face));
        breaks.erase(nearest);
    }
    edge.AppendPosition(RafterPosition(edge.end, face));
}

// Projects each opening onto the eave line and carries its two sides square to the eave up to the
// edge. The half-width shifts point away from the opening: on an eave from 0 to 10000, with an
// opening from 3000 to 4000 and half width 50, a parallel ridge gets breaks at 2950 and 4050.
void CRafterKitRafters::OpeningBreakPoints(const CRafterEdge& edge, const CRoofFace& face,
                                           std::vector<Vector2D>& out) const {
    const double halfWidth = SelectedSize(rafters.sizes).WidthInMillimetres() / 2;
    for (const auto& opening : face.openingRects) {
        Vector2D e0 = face.eaveStart, e1 = face.eaveEnd;
        const Vector2D e = UnitOrZero(e0 - e1);
        // Must come before ProjectionSpan, which measures from e0 without a sign and so needs e0
        // to lie at or before the opening's first side.
        opening->ExtendSegmentToVertices(e0, e1, kExtendTolerance);
        opening->ProjectionSpan(e0, e1);
        if (Distance(e0, face.eaveStart) < tolerance || Distance(e1, face.eaveStart) < tolerance)
            continue;
        const Vector2D across = Perpendicular2D(e);
        const std::pair<Vector2D, double> ends[] = {{e0, halfWidth}, {e1, -halfWidth}};
        for (const auto& [x, shift] : ends) {
            Vector2D k;
            if (!LinesIntersect(x, x + across, edge.start, edge.end, &k))
                continue;
            if (!PointOnSegment2D(k, edge.start, edge.end, tolerance))
                continue;
            // The edge's own ends are already break points, so a crossing there adds nothing.
            if (Distance(k, edge.start) < tolerance || Distance(k, edge.end) < tolerance)
                continue;
            out.push_back(k + e * shift);
        }
    }
}

void CRafterKitRafters::SpaceRafterPositions(CRafterEdge& edge, CRoofFace* face, double factor) {
    const size_t n = edge.PositionCount();
    std::vector<Vector2D> kept;
    if (n >= 2) {
        const double closest = kBreakPointShare * MinSpacing();
        kept.push_back(edge.GetPosition(0).point);
        for (size_t i = 1; i + 1 < n; ++i) {
            // Compared with the previous point in the list, even if that one was dropped. At a
            // minimum spacing of 600, points within 75 go; the first and last are always kept.
            if (Distance(edge.GetPosition(i).point, edge.GetPosition(i - 1).point) > closest)
                kept.push_back(edge.GetPosition(i).point);
        }
        kept.push_back(edge.GetPosition(n - 1).point);
    }
    // The list served as input up to here. The kept points are copies, so it can now be emptied
    // and refilled with the spaced positions.
    edge.ClearPositions();
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        const Vector2D& p = kept[i];
        const Vector2D& q = kept[i + 1];
        if (Distance(p, q) >= kShortestGap)
            FillPositions(edge, p, q, GapSpacing(edge, p, q, factor), face);
    }
}

double CRafterKitRafters::GapSpacing(const CRafterEdge& edge, const Vector2D& p, const Vector2D& q,
                                     double factor) {
    // No spacing suits both faces, so the mean allowed spacing is turned into a distance along the
    // edge: 600 to 800 with factor 0.5 gives 700 / 0.5 = 1400. A zero factor gives a value that is
    // not finite, which FillPositions handles.
    if (!edge.HasCommonRange())
        return (MinSpacing() + MaxSpacing()) / 2 / factor;
    const double length = Distance(p, q);
    // Too short to divide, so the gap is taken in a single step.
    if (length <= edge.RangeStart())
        return length;
    // The count lies midway between the fewest and the most steps, and dividing by it makes them
    // fit exactly. For a length of 5000 and a range of 600 to 1000, the mean of 5 and 8.33 rounds
    // to 7 steps of about 714.
    const double count = RoundHalfUp((length / edge.RangeEnd() + length / edge.RangeStart()) / 2);
    return length / count;
}

// Adds p, a position at every step, and then q. The loop ends once no more than the tolerance is
// left, so the last step does not double q: 5000 in steps of 1000 gives 0 to 4000 from the loop
// and 5000 after it.
void CRafterKitRafters::FillPositions(CRafterEdge& edge, const Vector2D& p, const Vector2D& q,
                                      double spacing, CRoofFace* face) const {
    const Vector2D u = UnitOrZero(q - p);
    const double length = Distance(p, q);
    // A spacing that does not step forward (not above the smallest step, or
    // not finite) leaves the gap with its end positions only.
    const bool stepping = spacing > kSmallestStep && std::isfinite(spacing);
    std::optional<size_t> firstAppended;
    Vector2D x = p;
    double travelled = 0;
    do {
        const size_t count = edge.PositionCount();
        // Where gaps meet, p is already there as the end of the gap before. It is not added again,
        // firstAppended stays empty, and the earlier mark as a break point stands.
        if (count == 0 || Distance(x, edge.GetPosition(count - 1).point) >= tolerance) {
            if (travelled == 0)
                firstAppended = count;
            edge.AppendPosition(RafterPosition(x, face));
        }
        if (!stepping)
            break;
        x = x + u * spacing;
        travelled += spacing;
    } while (length - travelled > tolerance);
    edge.AppendPosition(RafterPosition(q, face));
    const auto breakPoint = [&](size_t i) {
        RafterPosition position = edge.GetPosition(i);
        // Clearing filled marks the gap's ends as fixed, which MergedPositions reads to decide
        // what may move.
        position.filled = 0;
        edge.SetPosition(i, position);
    };
    if (firstAppended)
        breakPoint(*firstAppended);
    breakPoint(edge.PositionCount() - 1);
}

} // namespace RafterKit
