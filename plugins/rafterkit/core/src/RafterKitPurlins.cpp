// Purlin layout: rows parallel to the eave on every main face, spread from
// the start height up to the face that reaches highest.
#include "RafterKitPurlins.h"

#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>

namespace RafterKit {
namespace {

using RoofObjects::CRoofFace;

// How far Perpendicular2D of a purlin's direction may lie from the row
// step before its ends are exchanged.
constexpr double kSameSide = 0.0001;

// Main faces with a slope carry purlins: a level face never rises to the
// start height.
bool CarriesPurlins(const CRoofFace& face) {
    return face.isDormer == 0 && face.rise != 0;
}

} // namespace

double CRafterKitPurlins::FaceReach(const CRoofFace& face) const {
    double reach = 0;
    for (size_t i = 0; i < face.outline.VertexCount(); ++i) {
        const Vector2D v = face.outline.GetPlanVertex(i);
        reach = std::max(reach, (v - RoofObjects::BearingFoot(face, v)).Length());
    }
    return reach + (face.roof != nullptr ? face.roof->inset : 0);
}

void CRafterKitPurlins::LayoutPurlins(RoofObjects::CRoof& roof) {
    if (!purlins.enabled)
        return;
    double start = 0, reach = 0;
    bool firstStart = true;
    for (const auto& face : roof.faces) {
        if (face->isDormer != 0)
            continue;
        reach = std::max(reach, FaceReach(*face));
        if (!CarriesPurlins(*face))
            continue;
        const double s = purlins.startHeight * face->run / face->rise;
        start = firstStart ? s : std::min(start, s);
        firstStart = false;
    }
    const int32_t rows = purlins.rowCount;
    if (rows < 1)
        return;
    const data::tagSizePair size = SelectedSize(purlins.sizes);
    double spacing = (reach - start - 2 * size.WidthInMillimetres()) / rows;
    if (spacing <= 0)
        spacing = reach - start;
    for (const auto& face : roof.faces) {
        if (CarriesPurlins(*face))
            LayoutFaceRows(*face, size, start, spacing);
    }
}

void CRafterKitPurlins::LayoutFaceRows(CRoofFace& face, const data::tagSizePair& size, double start,
                                       double spacing) {
    const double width = size.WidthInMillimetres(), depth = size.DepthInMillimetres();
    const double lift = width / 2 - purlins.offset + depth * face.run / face.rise;
    Vector2D b0 = face.bearingStart + face.upslope * lift;
    const Vector2D b1 = face.bearingEnd + face.upslope * lift;
    const Vector2D along = UnitOrZero(b0 - b1);
    const Vector2D step = Perpendicular2D(along);
    b0 = b0 + step * start;
    // The cut of a purlin end against the edge it runs into, square when
    // it meets none.
    const auto cutAt = [this](const Vector2D& from, const Vector2D& to, double& cutBack,
                              double& angle) {
        cutBack = angle = 0;
        if (const RoofObjects::CEdge* edge = EdgeAtPoint(from)) {
            angle = AngleToEdge(from, to, *edge);
            cutBack = CutBackAgainst(*edge, angle);
        }
    };
    std::vector<Vector2D> crossings;
    for (int32_t row = 1; row <= purlins.rowCount; ++row) {
        face.LineCrossings(b0, along, crossings, tolerance);
        if (crossings.empty())
            return;
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            Vector2D p = crossings[i], q = crossings[i + 1];
            const Vector2D d = UnitOrZero(p - q);
            if (!RoofObjects::DistanceLess2D(Perpendicular2D(d), step, kSameSide))
                std::swap(p, q);
            RoofObjects::CPurlin purlin(creator, size);
            purlin.SetEnds(p, q, purlins.offset, &face);
            double cutBack = 0, angle = 0;
            cutAt(p, q, cutBack, angle);
            purlin.SetStartCut(cutBack, angle);
            cutAt(q, p, cutBack, angle);
            purlin.SetEndCut(cutBack, angle);
            purlinList.push_back(purlin);
        }
        b0 = b0 + step * spacing;
    }
}

void CRafterKitPurlins::CreatePurlins() {
    if (!purlins.enabled)
        return;
    for (RoofObjects::CPurlin& purlin : purlinList)
        purlin.CreateMembers(&purlins.attributes);
}

} // namespace RafterKit
