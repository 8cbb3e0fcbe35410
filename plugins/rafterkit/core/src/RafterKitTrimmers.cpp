/*
 * Frames each opening of the non-dormer roof faces with two trimmers, one below and one above it.
 * Layout measures the opening against a line parallel to the eave and turns the distances into two
 * plan lines and a height offset that depends on the roof's eave cut style. The results wait in
 * trimmerList as edges, and CreateTrimmers later turns them into host members, so layout has to
 * run first.
 */
#include "RafterKitTrimmers.h"

#include "VectorAngleHelpers.h"

#include <cmath>

namespace RafterKit {
namespace {

constexpr double kInsideTolerance = 1.0;

// The first outline segment parallel to the eave, else the eave itself.
void ReferenceLine(const RoofObjects::CRoofFace& face, Vector2D& l0, Vector2D& l1) {
    l0 = face.eaveStart;
    l1 = face.eaveEnd;
    const size_t n = face.outline.VertexCount();
    for (size_t k = 0; k < n; ++k) {
        const Vector2D a = face.outline.GetPlanVertex(k);
        const Vector2D b = face.outline.GetPlanVertex(k + 1 == n ? 0 : k + 1);
        // LinesIntersect returns false for parallel lines, which makes it the parallel test here;
        // the crossing point itself is not wanted. The index wraps to 0 so that the closing
        // segment is tested too.
        if (!LinesIntersect(a, b, face.eaveStart, face.eaveEnd, nullptr)) {
            l0 = a;
            l1 = b;
            return;
        }
    }
}

} // namespace

void CRafterKitTrimmers::LayoutTrimmers(RoofObjects::CRoof& roof) {
    if (!trimmers.enabled)
        return;
    // Starting from an empty list keeps a second run from creating the trimmers of the first one
    // again.
    trimmerList.clear();
    for (const auto& face : roof.faces) {
        if (face->isDormer != 0)
            continue;
        Vector2D l0, l1;
        ReferenceLine(*face, l0, l1);
        for (const auto& opening : face->openingRects)
            FrameOpening(roof, *face, l0, l1, *opening);
    }
}

void CRafterKitTrimmers::FrameOpening(const RoofObjects::CRoof& roof, RoofObjects::CRoofFace& face,
                                      const Vector2D& l0, const Vector2D& l1,
                                      const MathUtils::CPolygon3D& opening) {
    const size_t count = opening.VertexCount();
    if (count == 0)
        return;
    Vector2D fa, va, fb, vb;
    double tMin = 0, tMax = 0, g = 0, h = 0;
    // Finds the opening's extent along the reference line (t) and across it (g, h), with the feet
    // and vertices at both ends. Corners at 1000 and 2000 along the line and 500 and 1500 away
    // from it give tMin 1000, tMax 2000, g 500 and h 1500. The first vertex sets all values, so
    // the zeros above never take part.
    for (size_t i = 0; i < count; ++i) {
        const Vector2D v = opening.GetPlanVertex(i);
        const Vector2D f = ProjectPointOnLine2D(v, l0, l1);
        const double t = (f - l0).Length();
        const double distance = (v - f).Length();
        if (i == 0 || t < tMin) {
            tMin = t;
            fa = f;
            va = v;
        }
        if (i == 0 || t > tMax) {
            tMax = t;
            fb = f;
            vb = v;
        }
        g = i == 0 ? distance : std::min(g, distance);
        h = i == 0 ? distance : std::max(h, distance);
    }
    // These directions run from the line towards the opening, because g and h are plain distances
    // that do not tell on which side of the line it lies.
    const Vector2D ua = UnitOrZero(va - fa);
    const Vector2D ub = UnitOrZero(vb - fb);
    const data::tagSizePair size = SelectedSize(trimmers.sizes);
    const double w = size.WidthInMillimetres(), d = size.DepthInMillimetres();
    const double r = std::abs(RoofObjects::Slope(face));
    const double theta = std::atan(r);
    const double thickness = face.thickness;
    // The face thickness measured plumb. With thickness 200 and a slope of 0.75 the cosine is 0.8,
    // so p is 250; a trimmer 50 wide and 150 deep then gets a sloped offset of 250 - 150 - 25 *
    // 0.75 = 81.25.
    const double p = thickness / std::cos(theta);
    const double sloped = p - d - (w / 2) * r;
    double lower = g, upper = h, z = 0;
    // Styles without a case keep the trimmers on the opening's edges with no height offset. In
    // style 1 they move half a width outwards: g 500 and h 1500 with a width of 50 become 475 and
    // 1525.
    switch (roof.eaveCutStyle) {
    case 1:
        lower = g - w / 2;
        upper = h + w / 2;
        z = sloped;
        break;
    case 3:
        lower = g - 1.5 * w;
        // A level face has no plumb depth to step over above the opening.
        upper = h - thickness * std::sin(theta) + (theta != 0 ? d / std::tan(theta) : 0) + w / 2;
        z = sloped;
        break;
    case 4:
        lower = g - w / 2 - std::sin(theta) * (thickness - w * std::sin(theta));
        upper = h - std::sin(theta) * (thickness - d * std::cos(theta)) + w / 2;
        z = sloped;
        break;
    default:
        break;
    }
    Vector2D upperA = fa + ub * upper, upperB = fb + ub * upper;
    Vector2D crossing;
    // The upper line can run past the face where the outline narrows, so an end found outside is
    // pulled back to the crossing with the outline.
    if (face.outline.IntersectsSegment(upperA, upperB, &crossing)) {
        if (!face.outline.ContainsPlanPoint(upperA, kInsideTolerance))
            upperA = crossing;
        else if (!face.outline.ContainsPlanPoint(upperB, kInsideTolerance))
            upperB = crossing;
    }
    AddTrimmer(face, fa + ua * lower, fb + ua * lower, z);
    AddTrimmer(face, upperA, upperB, z);
}

void CRafterKitTrimmers::AddTrimmer(RoofObjects::CRoofFace& face, const Vector2D& a,
                                    const Vector2D& b, double heightOffset) {
    // The edge is stored by value together with its size, so creation needs only the list and the
    // attributes. SetEnds may exchange a and b to put the end nearer the eave first.
    RoofObjects::CEdge trimmer(creator);
    trimmer.SetEnds(a, b, &face);
    trimmer.heightOffset = heightOffset;
    trimmer.memberSize = SelectedSize(trimmers.sizes);
    trimmerList.push_back(trimmer);
}

void CRafterKitTrimmers::CreateTrimmers() {
    if (!trimmers.enabled)
        return;
    for (RoofObjects::CEdge& trimmer : trimmerList)
        trimmer.CreateTrimmerMember(&trimmers.attributes);
}

} // namespace RafterKit
