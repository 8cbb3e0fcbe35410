// Rafter layout: cut-back lengths, the spaced grid, placing the rafters
// through a point and cutting their ends against edges.
#include "RafterKitRafters.h"

#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>

namespace RafterKit {
namespace {

using RoofObjects::CEdge;
using RoofObjects::CRafter;
using RoofObjects::CRoof;
using RoofObjects::CRoofFace;
using RoofObjects::DistanceLess2D;

constexpr double kExtendTolerance = 1.0;
// Largest difference per component at which two unit vectors count as pointing the same way.
constexpr double kSameDirection = 0.01;
constexpr int32_t kRidgeStyleCut = 0;
constexpr int32_t kRidgeStyleDrop = 1;

// The pair of crossings ordered against the rafter direction r.
void OrderAgainst(Vector2D& a, Vector2D& b, const Vector2D& r) {
    // Crossings may come in either order. Afterwards a to b runs against r, which settles which
    // point becomes the rafter's first end and which its second.
    const Vector2D ab = UnitOrZero(b - a);
    if (std::abs(ab.x - r.x) < kSameDirection && std::abs(ab.y - r.y) < kSameDirection)
        std::swap(a, b);
}

// The rafter direction of a face: its bearing line turned a quarter turn
// clockwise.
Vector2D RafterDirection(const CRoofFace& face) {
    return Perpendicular2D(UnitOrZero(face.bearingEnd - face.bearingStart));
}

// The face's bearing line lengthened over its outline.
void ExtendedBearing(const CRoofFace& face, Vector2D& v0, Vector2D& v1) {
    v0 = face.bearingStart;
    v1 = face.bearingEnd;
    face.outline.ExtendSegmentToVertices(v0, v1, kExtendTolerance);
}

} // namespace

// These lengths go into every rafter AddRafter constructs, so they must be set before any layout.
// The ridge cut-back here serves the drop style only; for the cut style CutAtSecondEnd works it
// out from the edge.
void CRafterKitRafters::SetCutBackLengths() {
    trimmerCutBack = trimmers.enabled ? SelectedSize(trimmers.sizes).WidthInMillimetres() : 0;
    const bool dropped = ridges.enabled && ridges.ridgeStyle == kRidgeStyleDrop;
    ridgeDrop = dropped ? ridges.ridgeDrop : 0;
    ridgeCutBack = dropped ? SelectedSize(ridges.sizes).WidthInMillimetres() / 2 : 0;
}

void CRafterKitRafters::LayoutRafters(CRoof& roof) {
    SetCutBackLengths();
    if (!AlignRafters()) {
        LayoutSpacedRafters(roof);
        return;
    }
    // The positions have to exist before rafters can be placed on them.
    LayoutAlignedPositions();
    PlaceAlignedRafters(roof);
}

void CRafterKitRafters::PlaceAlignedRafters(CRoof& roof) {
    const data::tagSizePair rafterSize = SelectedSize(rafters.sizes);
    const data::tagSizePair dormerSize = SelectedSize(rafters.dormerSizes);
    for (const RoofObjects::CRafterEdge& edge : rafterEdges) {
        const data::tagSizePair& size = edge.HasDormerFace() ? dormerSize : rafterSize;
        for (size_t i = 0; i < edge.PositionCount(); ++i) {
            const RoofObjects::RafterPosition& position = edge.GetPosition(i);
            if (position.skipped != 0)
                continue;
            // A position tied to one face gets rafters there only; any other position gets them on
            // both faces of its edge.
            if (position.positionFace != nullptr) {
                PlaceRafters(position.point, size, *position.positionFace, roof);
                continue;
            }
            for (CRoofFace* face : {edge.firstFace, edge.secondFace}) {
                if (face != nullptr)
                    PlaceRafters(position.point, size, *face, roof);
            }
        }
    }
}

void CRafterKitRafters::PlaceRafters(const Vector2D& p, const data::tagSizePair& size,
                                     CRoofFace& face, const CRoof& roof) {
    const Vector2D r = RafterDirection(face);
    std::vector<Vector2D> crossings;
    face.LineCrossings(p, r, crossings, tolerance);
    // Consecutive crossings enclose a stretch inside the outline, so a line with four crossings
    // gives two rafters. A crossing left without a partner is ignored.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        Vector2D a = crossings[i], b = crossings[i + 1];
        OrderAgainst(a, b, r);
        // The same stretch can be reached from more than one position, so a rafter whose two ends
        // match an existing one is not added again.
        const bool placed =
            std::any_of(rafterList.begin(), rafterList.end(), [&](const CRafter& x) {
                return DistanceLess2D(x.FirstPoint(), a, tolerance) &&
                       DistanceLess2D(x.SecondPoint(), b, tolerance);
            });
        if (!placed)
            AddRafter(a, b, size, face, roof);
    }
}

// Rafters on dormer faces get no inset. The edges are looked up at the uncut ends a and b, and
// validity is asked last because the cuts are part of what is judged.
void CRafterKitRafters::AddRafter(const Vector2D& a, const Vector2D& b,
                                  const data::tagSizePair& size, CRoofFace& face,
                                  const CRoof& roof) {
    CRafter rafter(creator, size, face.isDormer != 0 ? 0 : roof.inset, trimmerCutBack, ridgeDrop,
                   ridgeCutBack);
    if (!rafter.SetEnds(a, b, &face))
        return;
    CutAtSecondEnd(rafter, EdgeAtPoint(b));
    CutAtFirstEnd(rafter, EdgeAtPoint(a));
    if (rafter.IsValid())
        rafterList.push_back(rafter);
}

// The angle is set for every edge, but the length is cut back at a ridge only in the cut style. A
// hip member 100 wide met at 45 degrees takes off about 70.7.
void CRafterKitRafters::CutAtSecondEnd(CRafter& rafter, const CEdge* edge) const {
    if (edge == nullptr)
        return;
    const double angle = AngleToEdge(rafter.SecondPoint(), rafter.FirstPoint(), *edge);
    rafter.SetSecondEndAngle(angle);
    const double cutBack = CutBackAgainst(*edge, angle);
    const bool cutAtRidge = ridges.enabled && ridges.ridgeStyle == kRidgeStyleCut;
    if ((edge->isRidge == 0 || cutAtRidge) && cutBack > 0)
        rafter.SetSecondEndCutBack(cutBack);
}

// Unlike the second end, this end is cut back whatever the kind of edge. Being on a shared edge is
// also recorded on the rafter.
void CRafterKitRafters::CutAtFirstEnd(CRafter& rafter, const CEdge* edge) const {
    if (edge == nullptr)
        return;
    const double angle = AngleToEdge(rafter.FirstPoint(), rafter.SecondPoint(), *edge);
    rafter.SetFirstEndAngle(angle);
    rafter.SetFirstEndCutBack(CutBackAgainst(*edge, angle));
    if (edge->isShared != 0)
        rafter.SetEndAtEdge(true);
}

// Lays one common grid over all faces: an anchor point is chosen once, and each face starts its
// lines in step with it, so that rafters on faces with parallel bearing lines fall on the same
// lines.
void CRafterKitRafters::LayoutSpacedRafters(CRoof& roof) {
    const double spacing = MinSpacing();
    // Without a positive, finite step the grid has no lines.
    if (!(spacing > 0) || !std::isfinite(spacing))
        return;
    const data::tagSizePair rafterSize = SelectedSize(rafters.sizes);
    const data::tagSizePair dormerSize = SelectedSize(rafters.dormerSizes);
    const double halfWidth = std::abs(rafterSize.WidthInMillimetres()) / 2;

    // The grid is anchored half a rafter in from the first square end.
    Vector2D anchor(0, 0);
    // The first face with a square end decides. If there is none, the anchor stays at the origin,
    // which still gives every face the same reference.
    for (const auto& face : roof.faces) {
        Vector2D l0, l1;
        ExtendedBearing(*face, l0, l1);
        if (face->IsSquareEnd(l0)) {
            anchor = l0 + UnitOrZero(l1 - l0) * halfWidth;
            break;
        }
        if (face->IsSquareEnd(l1)) {
            anchor = l1 + UnitOrZero(l0 - l1) * halfWidth;
            break;
        }
    }

    for (const auto& face : roof.faces) {
        const Vector2D u = UnitOrZero(face->bearingEnd - face->bearingStart);
        const Vector2D r = Perpendicular2D(u);
        Vector2D v0, v1;
        ExtendedBearing(*face, v0, v1);
        const Vector2D along = UnitOrZero(v1 - v0);
        const bool squareStart = face->IsSquareEnd(v0), squareEnd = face->IsSquareEnd(v1);
        // Centre lines start and stop half a rafter inside a square end, so the outermost rafter's
        // side is flush with it.
        if (squareStart)
            v0 = v0 + along * halfWidth;
        if (squareEnd)
            v1 = v1 - along * halfWidth;
        const Vector2D foot = ProjectPointOnLine2D(anchor, v0, v1);
        const double f = (foot - v0).Length();
        // The part of the distance to the anchor that is left after whole steps. With f = 1450 and
        // a spacing of 600 it is 250, so the lines at 250, 850 and 1450 meet the anchor's foot
        // exactly.
        const double remainder = (f / spacing - std::trunc(f / spacing)) * spacing;
        Vector2D p = v0 - UnitOrZero(v0 - foot) * remainder;
        const data::tagSizePair& size = face->isDormer != 0 ? dormerSize : rafterSize;
        const double length = (v1 - v0).Length();
        std::vector<Vector2D> crossings;
        for (double travelled = 0; length - travelled > tolerance; travelled += spacing) {
            face->LineCrossings(p, r, crossings, tolerance);
            // Fewer than two crossings means that this line misses the face. The step below is
            // taken regardless, so a gap does not end the row.
            if (crossings.size() >= 2) {
                Vector2D a = crossings[0], b = crossings[1];
                OrderAgainst(a, b, r);
                AddRafter(a, b, size, *face, roof);
            }
            p = p + u * spacing;
        }
    }
}

// The layout fills rafterList without asking whether rafters are enabled, because beams are paired
// from that list even when no rafter members are wanted. The switch takes effect here.
void CRafterKitRafters::CreateRafters() {
    if (!rafters.enabled)
        return;
    for (CRafter& rafter : rafterList)
        rafter.CreateMembers(&rafters.attributes);
}

} // namespace RafterKit
