/*
 * Collects the edges of a roof in plan from the face outlines and the slanting sides of openings,
 * and sorts them into ridges, hips or valleys, and free edges. FindEdges has to run first: it
 * reads the member sizes that new edges take, then builds the list that the later steps
 * reclassify. An edge starts out free, becomes shared when another outline segment covers it, and
 * may then be promoted to a ridge. Member creation works from these flags, while the rafter and
 * purlin layouts look edges up by point to find the angle and length of their end cuts.
 */
#include "RafterKitEdges.h"

#include "NearlyEqual.h"
#include "VectorAngleHelpers.h"

#include <cmath>
#include <numbers>

namespace RafterKit {
namespace {

using RoofObjects::CEdge;
using RoofObjects::CRoofFace;
using RoofObjects::DistanceLess2D;

// Points nearer than this count as the same point, and it is also the slack for lying on a segment
// and for the face crossing tests.
constexpr double kTouch = 1.0;
constexpr double kSquareDifference = 0.001;

bool Touches(const Vector2D& a, const Vector2D& b) {
    return DistanceLess2D(a, b, kTouch);
}

bool OnSegment(const Vector2D& p, const Vector2D& a, const Vector2D& b) {
    return PointOnSegment2D(p, a, b, kTouch);
}

// Whether the face segment p-q covers the edge s-e: both ends meet, or one
// meets and the other lies on the segment.
bool Covers(const Vector2D& p, const Vector2D& q, const Vector2D& s, const Vector2D& e) {
    // The test is one-way and needs at least one common end. A segment from 0 to 10 covers an edge
    // from 0 to 6, but a segment from 0 to 6 does not cover an edge from 0 to 10.
    return (Touches(s, p) && Touches(e, q)) || (Touches(s, q) && Touches(e, p)) ||
           (Touches(s, p) && OnSegment(e, p, q)) || (OnSegment(s, p, q) && Touches(e, q)) ||
           (Touches(s, q) && OnSegment(e, p, q)) || (OnSegment(s, p, q) && Touches(e, p));
}

// Neither parallel nor square to the bearing direction, by absolute
// components.
bool IsOblique(const Vector2D& d, const Vector2D& bearing) {
    const auto differs = [](double a, double b) {
        return std::abs(std::abs(a) - std::abs(b)) > kSquareDifference;
    };
    // With a bearing of (1,0), the direction (0.707,0.707) differs in all four comparisons and is
    // oblique, while (0,1) matches crosswise and is not. Absolute values make the sense of either
    // direction irrelevant.
    return differs(d.y, bearing.y) && differs(d.x, bearing.x) && differs(d.y, bearing.x) &&
           differs(d.x, bearing.y);
}

bool LinesParallel(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1, const Vector2D& b2) {
    return !LinesIntersect(a1, a2, b1, b2, nullptr);
}

} // namespace

// A vector that is nearly zero comes back unchanged, which avoids dividing by a length of about 0.
// Callers get a negligible offset instead of an invalid one.
Vector2D UnitOrZero(const Vector2D& v) {
    return NearlyEqualDefault(v.x, 0) && NearlyEqualDefault(v.y, 0) ? v : v.Normalized();
}

// Half the member's width, measured along a line that meets it at this angle off square: a width
// of 100 gives 50 at 0 degrees and 100 at 60. AngleToEdge keeps its results within 80 degrees, so
// the cosine stays clear of 0.
double CutBackAgainst(const CEdge& edge, double angle) {
    return edge.MemberWidth() / std::cos(angle * std::numbers::pi / 180) / 2;
}

data::tagSizePair SelectedSize(const data::tagSizeList& list) {
    data::tagSizePair size = data::tagSizePair::Blank();
    list.GetSelected(size);
    return size;
}

CRafterKitEdges::CRafterKitEdges(const data::tagFramerData& settings, double tolerance,
                                 ObjectCreator::IDxObjectCreator* creator)
    : data::tagFramerData(settings), tolerance(tolerance), creator(creator) {}

// Takes the rafter sizes stored by FindEdges, so they must be set before the first edge is made.
CEdge CRafterKitEdges::NewEdge() const {
    return CEdge(creator, rafterSize_, dormerRafterSize_);
}

data::tagSizePair CRafterKitEdges::HipValleySize() const {
    return hipValleys.enabled ? hipValleySize_ : data::tagSizePair::Blank();
}

// Replaces the hip or valley size that the edge received when it became shared.
void CRafterKitEdges::MakeRidge(CEdge& edge) const {
    edge.isShared = 1;
    edge.isRidge = 1;
    edge.memberSize = ridges.enabled ? ridgeSize_ : data::tagSizePair::Blank();
}

void CRafterKitEdges::FindEdges(RoofObjects::CRoof& roof) {
    const bool withRafters = rafters.enabled;
    rafterSize_ = withRafters ? SelectedSize(rafters.sizes) : data::tagSizePair::Blank();
    dormerRafterSize_ =
        withRafters ? SelectedSize(rafters.dormerSizes) : data::tagSizePair::Blank();
    // Read whether or not the members are enabled, because MakeRidge and HipValleySize check the
    // switches when they hand the sizes out.
    ridgeSize_ = SelectedSize(ridges.sizes);
    hipValleySize_ = SelectedSize(hipValleys.sizes);
    edges.clear();
    for (const auto& face : roof.faces) {
        const size_t n = face->outline.VertexCount();
        for (size_t k = 0; k < n; ++k) {
            AddOutlineSegment(*face, face->outline.GetPlanVertex(k),
                              face->outline.GetPlanVertex(k + 1 == n ? 0 : k + 1));
        }
    }
    // Linking needs the ridges found by the first pass. The opening edges are added last, so
    // neither pass sees them.
    MarkRidgesAmongShared();
    LinkRidges();
    for (const auto& face : roof.faces) {
        if (face->isDormer == 0)
            AddOpeningEdges(*face);
    }
}

// A segment that covers existing edges only marks them and is not stored itself. The loop goes on
// after a match because one long segment can cover several shorter edges.
void CRafterKitEdges::AddOutlineSegment(CRoofFace& face, const Vector2D& p, const Vector2D& q) {
    bool covered = false;
    for (CEdge& edge : edges) {
        if (!Covers(p, q, edge.start, edge.end))
            continue;
        covered = true;
        edge.isShared = 1;
        edge.isRidge = 0;
        edge.SetSecondFace(&face);
        edge.memberSize = HipValleySize();
    }
    if (covered)
        return;
    CEdge edge = NewEdge();
    edge.SetEnds(p, q, &face);
    edge.inset = face.roof != nullptr ? face.roof->inset : 0;
    edges.push_back(edge);
}

// A shared edge is a ridge if it is parallel to the first face's eave, or if CrossesSegment denies
// a crossing for both faces. The others keep their hip or valley size.
void CRafterKitEdges::MarkRidgesAmongShared() {
    for (CEdge& edge : edges) {
        if (edge.isShared == 0 || edge.firstFace == nullptr)
            continue;
        const CRoofFace& first = *edge.firstFace;
        if (LinesParallel(edge.start, edge.end, first.eaveStart, first.eaveEnd)) {
            MakeRidge(edge);
        } else if (edge.secondFace != nullptr &&
                   !first.CrossesSegment(edge.start, edge.end, kTouch) &&
                   !edge.secondFace->CrossesSegment(edge.start, edge.end, kTouch)) {
            MakeRidge(edge);
        }
    }
}

// Turns a shared edge into a ridge when both its ends touch ends of ridges, not necessarily of the
// same one. An edge promoted here counts as a ridge for the candidates after it.
void CRafterKitEdges::LinkRidges() {
    for (CEdge& candidate : edges) {
        if (candidate.isShared == 0 || candidate.isRidge != 0)
            continue;
        bool startLinked = false, endLinked = false;
        for (const CEdge& ridge : edges) {
            if (&ridge == &candidate || ridge.isRidge == 0)
                continue;
            startLinked = startLinked || Touches(candidate.start, ridge.start) ||
                          Touches(candidate.start, ridge.end);
            endLinked = endLinked || Touches(candidate.end, ridge.start) ||
                        Touches(candidate.end, ridge.end);
        }
        if (startLinked && endLinked)
            MakeRidge(candidate);
    }
}

void CRafterKitEdges::AddOpeningEdges(CRoofFace& face) {
    const Vector2D bearing = UnitOrZero(face.bearingEnd - face.bearingStart);
    for (const auto& opening : face.openingOutlines) {
        const size_t n = opening->VertexCount();
        for (size_t j = 0; j < n; ++j) {
            const Vector2D a = opening->GetPlanVertex(j);
            const Vector2D b = opening->GetPlanVertex(j + 1 == n ? 0 : j + 1);
            // Sides parallel or square to the bearing line get no edge; only slanting ones are
            // treated as valleys.
            if (!IsOblique(UnitOrZero(b - a), bearing))
                continue;
            CEdge edge = NewEdge();
            edge.SetEnds(a, b, &face);
            edge.isValley = 1;
            edge.memberSize = HipValleySize();
            edges.push_back(edge);
        }
    }
}

void CRafterKitEdges::CreateEdgeMembers() {
    for (CEdge& edge : edges) {
        // Ridges are also flagged as shared, so they must be tested first. With ridges switched
        // off they then get no member at all, instead of falling through to the hip and valley
        // branch.
        if (edge.isRidge != 0) {
            if (ridges.enabled)
                edge.CreateRidgeMember(&ridges.attributes, ridges);
        } else if ((edge.isShared != 0 || edge.isValley != 0) && hipValleys.enabled) {
            edge.CreateHipValleyMember(&hipValleys.attributes);
        }
    }
}

// The first match in list order wins, so outline edges come before opening edges. The pointer
// refers into the edge list and holds only while that list is unchanged; null means no edge at the
// point.
const CEdge* CRafterKitEdges::EdgeAtPoint(const Vector2D& p) const {
    for (const CEdge& edge : edges) {
        if (OnSegment(p, edge.start, edge.end))
            return &edge;
    }
    return nullptr;
}

// The angle by which the edge is off square to the line from start to end, with 0 for a square
// cut.
double CRafterKitEdges::AngleToEdge(const Vector2D& start, const Vector2D& end,
                                    const CEdge& edge) const {
    const Vector2D n = Perpendicular2D((end - start).Normalized());
    const Vector2D e = (edge.end - edge.start).Normalized();
    if (std::abs(n.x - e.x) < 0.1 && std::abs(n.y - e.y) < 0.1)
        return 0;
    double c = FullAngleBetween2D(e, n);
    // An edge has no sense of direction, so angles are folded by half turns: 170 becomes -10 and
    // 135 becomes -45. Results beyond 80 either way, where the line almost follows the edge, are
    // replaced by a square cut.
    while (c > 90)
        c -= 180;
    return c >= -80 && c <= 80 ? c : 0;
}

} // namespace RafterKit
