/*
 * Places a purlin on a roof face and has the object creator build it in pieces that leave the
 * face's openings free. SetEnds comes first, since it stores the face and works out the height
 * that CreateMembers adds to the bearing height. The cut-backs and angles from SetStartCut and
 * SetEndCut apply to each piece, not just to the outer ends.
 */
#include "Purlin.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "RoofEdge.h"

#include <cmath>

namespace RoofObjects {

CPurlin::CPurlin(ObjectCreator::IDxObjectCreator* creator, const data::tagSizePair& size)
    : creator(creator), size(size) {}

void CPurlin::SetEnds(const Vector2D& s, const Vector2D& t, double offset, CRoofFace* onFace) {
    start = s;
    end = t;
    face = onFace;
    const Vector2D foot = BearingFoot(*face, s);
    double h = (s - foot).Length();
    const Vector2D up = (s - foot).Normalized();
    // A start on the other side of the bearing line from the upslope direction counts as a
    // negative distance and lowers the purlin.
    if (std::abs(up.x - face->upslope.x) > 0.1 || std::abs(up.y - face->upslope.y) > 0.1)
        h = -h;
    const double w = size.WidthInMillimetres(), d = size.DepthInMillimetres();
    // With h 1000, w 100, offset 0, a slope factor of 0.5 and d 200, this is 950 * 0.5 - 200 =
    // 275; on a dormer a further 100 comes off.
    height = (h - (w / 2 - offset)) * Slope(*face) - d;
    if (face->isDormer != 0)
        height -= d / 2;
}

void CPurlin::SetStartCut(double cutBack, double angle) {
    startCutBack = cutBack;
    startAngle = angle;
}

void CPurlin::SetEndCut(double cutBack, double angle) {
    endCutBack = cutBack;
    endAngle = angle;
}

void CPurlin::CreateMembers(const data::tagMemberAttributes* attributes) {
    const double w = size.WidthInMillimetres(), d = size.DepthInMillimetres();
    if (w == 0 || d == 0 || creator == nullptr || face == nullptr)
        return;
    std::vector<Vector2D> points{start, end};
    MathUtils::InsertCrossingsWithPolygons(points, face->openingRects);
    // Crossings alternate between entering and leaving openings, so with the start outside them,
    // 0-1 and 2-3 are timber and 1-2 is the gap.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const Vector2D u = (points[i + 1] - points[i]).Normalized();
        const Vector2D a = points[i] + u * startCutBack;
        const Vector2D b = points[i + 1] - u * endCutBack;
        const intptr_t member = creator->CreatePurlin(
            a, (b - a).Length(), ObjectCreator::MemberRotation(points[i], points[i + 1]), w, d,
            startAngle, endAngle);
        if (member != 0)
            HostMoveObject3D(gHostCallback, member, 0.0, 0.0, face->bearingHeight + height);
        if (attributes != nullptr)
            attributes->ApplyTo(member);
    }
}

} // namespace RoofObjects
