/*
 * Turns one framing line of a roof (hip, valley, ridge, plate or trimmer) into a host member.
 * SetEnds has to come first, as it stores the face, the end heights and the eave crossing from
 * which pitch and position are derived; SetSecondFace then decides whether the joint with another
 * face is a valley. The create methods have the creator make the member, and Finish raises it to
 * its height and applies the attributes. They return 0 when the creator or the first face is
 * missing.
 */
#include "RoofEdge.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "VectorAngleHelpers.h"

#include <cmath>
#include <numbers>

namespace RoofObjects {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kLevelHeightDifference = 0.1;
constexpr double kSteepestPitch = 80;
constexpr double kTouchTolerance = 1.0;
constexpr double kNearBearing = 0.1;

enum CutKind : int32_t { kVertical = 1, kHorizontal = 2, kDouble = 3, kSquare = 4 };

} // namespace

const char* CutWordOf(int32_t kind) {
    switch (kind) {
    case kVertical:
        return "Vertical";
    case kHorizontal:
        return "Horizontal";
    case kDouble:
        return "Double";
    default:
        return "Square";
    }
}

// Adapts the cut length c to the cut kind; pitch is in degrees, and secondCut is both input and
// output for a double cut. With c 500 and pitch 30, a square cut of depth 200 gives 500 + 200 *
// 0.5 = 600, while a horizontal cut of depth 150 in thickness 200 gives 500 - 50 / 0.5 = 400.
double CutLengthByKind(double c, int32_t kind, double depth, double thickness, double pitch,
                       double& secondCut) {
    const double s = std::sin(pitch * kRadiansPerDegree);
    const double t = std::tan(pitch * kRadiansPerDegree);
    const double c0 = c;
    // A level member has no plumb depth to add: dividing by its sine or
    // tangent of 0 would give an infinite cut, so that step is left out.
    if ((kind == kHorizontal || kind == kDouble) && s != 0)
        c += (depth - thickness) / s;
    // Here the cut never ends up longer than c0. At 45 degrees with c0 500, depth 150 and
    // thickness 200, c is about 429.3 by now. A secondCut of 100 makes c1 529.3, so secondCut
    // shrinks to 29.3 and c returns to 500; a secondCut of 50 makes c1 only 479.3, so secondCut
    // becomes 0 and c stays 479.3.
    if (kind == kDouble && thickness - depth > 0 && t != 0) {
        const double c1 = c + secondCut / t;
        if (c1 > c0) {
            secondCut = (c1 - c0) * t;
            c = c1 - secondCut / t;
        } else {
            secondCut = 0;
            c = c1;
        }
    }
    if (kind == kSquare)
        c += depth * s;
    return c;
}

namespace {

// Raises a made member, applies the attributes and hands the member back.
intptr_t Finish(intptr_t member, double z, const data::tagMemberAttributes* attributes) {
    if (member != 0)
        HostMoveObject3D(gHostCallback, member, 0.0, 0.0, z);
    if (attributes != nullptr)
        attributes->ApplyTo(member);
    return member;
}

// The height above the bearing line at plan distance h from it: h times
// the slope, or h itself within 0.1 of the line.
double SlopedHeight(const CRoofFace& face, double h) {
    return h > kNearBearing ? h * Slope(face) : h;
}

} // namespace

bool DistanceLess2D(const Vector2D& a, const Vector2D& b, double tol) {
    return (a - b).Length() < tol;
}

// A run of 0 counts as level, which avoids the division; CRoofFace::PitchAngle reports 90 degrees
// for the same face if it has a rise. The sign of the rise is kept, so callers that need a
// steepness take the absolute value.
double Slope(const CRoofFace& face) {
    return face.run == 0 ? 0 : face.rise / face.run;
}

Vector2D BearingFoot(const CRoofFace& face, const Vector2D& p) {
    return ProjectPointOnLine2D(p, face.bearingStart, face.bearingEnd);
}

CEdge::CEdge(ObjectCreator::IDxObjectCreator* creator) : creator(creator) {}

CEdge::CEdge(ObjectCreator::IDxObjectCreator* creator, const data::tagSizePair& rafterSize,
             const data::tagSizePair& dormerRafterSize)
    : creator(creator), rafterSize(rafterSize), dormerRafterSize(dormerRafterSize) {}

// Stores the ends so that start is the one nearer the eave line, with each height following its
// end. The face must not be null, and its eave and bearing lines must already be set.
void CEdge::SetEnds(const Vector2D& s, const Vector2D& t, CRoofFace* face) {
    start = s;
    end = t;
    firstFace = face;
    isRidge = 0;
    const CRoofFace& f = *face;
    const Vector2D n = Perpendicular2D((f.bearingEnd - f.bearingStart).Normalized());
    // A line parallel to the eave has no crossing, so its first given point serves as one. This
    // uses s as passed in, before the ends may be swapped.
    if (!LinesIntersect(s, t, f.eaveStart, f.eaveEnd, &eaveCrossing))
        eaveCrossing = s;
    // Height relative to the eave line: plan distance times slope, negated for points on the side
    // that n points to. At a slope of 0.75 a point 2000 away has a height of 1500 or -1500.
    const auto heightOf = [&](const Vector2D& p, double& distance) {
        const Vector2D foot = ProjectPointOnLine2D(p, f.eaveStart, f.eaveEnd);
        distance = (p - foot).Length();
        const double height = distance * Slope(f);
        return (p - foot).Normalized().NearlyEquals(n) ? -height : height;
    };
    double startDistance = 0, endDistance = 0;
    startHeight = heightOf(start, startDistance);
    endHeight = heightOf(end, endDistance);
    if (endDistance < startDistance) {
        std::swap(start, end);
        std::swap(startHeight, endHeight);
    }
    // Folded to at most 90 degrees so that the direction in which the eave was drawn does not
    // matter: 135 becomes 45.
    eaveAngle = AngleBetween2D(f.eaveEnd - f.eaveStart, end - start);
    if (eaveAngle > 90)
        eaveAngle = 180 - eaveAngle;
    roofInset = f.roof != nullptr ? f.roof->inset : 0;
}

// Needs the first face from SetEnds. The edge is a valley when exactly one of the two touching
// faces is a dormer; between two main faces the upslope directions decide.
void CEdge::SetSecondFace(CRoofFace* face) {
    secondFace = face;
    isValley = 0;
    const CRoofFace& f = *firstFace;
    const CRoofFace& g = *face;
    if (!f.Touches(g, kTouchTolerance))
        return;
    if (f.isDormer != 0 || g.isDormer != 0) {
        isValley = f.isDormer != g.isDormer ? 1 : 0;
        return;
    }
    const Vector2D pf = ProjectPointOnLine2D(f.upslopePoint, f.eaveStart, f.eaveEnd);
    const Vector2D pg = ProjectPointOnLine2D(g.upslopePoint, g.eaveStart, g.eaveEnd);
    Vector2D meet;
    // Each line runs through a face's upslope point, square to its eave. When the two are parallel
    // they never meet, and the edge stays a non-valley.
    if (!LinesIntersect(pf, f.upslopePoint, pg, g.upslopePoint, &meet))
        return;
    const Vector2D u = (f.upslopePoint - pf).Normalized();
    const Vector2D w = (meet - pf).Normalized();
    // The meeting point lies on the first face's own upslope line, so w points either along u or
    // against it. The unit vectors are then 0 or 2 apart, and 0.5 separates the cases: lines that
    // meet upslope give no valley, lines that meet downslope give one.
    isValley = DistanceLess2D(u, w, 0.5) ? 0 : 1;
}

bool CEdge::HasDormerFace() const {
    return (firstFace != nullptr && firstFace->isDormer != 0) ||
           (secondFace != nullptr && secondFace->isDormer != 0);
}

// Pitch in degrees from the eave crossing to the far end: a height of 1500 over a plan length of
// 2000 gives about 36.9. Ends less than 0.1 apart in height count as level, and a result of 80 or
// more, as a very short plan length can give, is also returned as 0.
double CEdge::Pitch() const {
    if (std::abs(startHeight - endHeight) < kLevelHeightDifference)
        return 0;
    const double pitch = DegreesFromRadians(std::atan(endHeight / (end - eaveCrossing).Length()));
    return std::abs(pitch) >= kSteepestPitch ? 0 : pitch;
}

double CEdge::Rotation() const {
    return ObjectCreator::MemberRotation(start, end);
}

intptr_t CEdge::CreateHipValleyMember(const data::tagMemberAttributes* attributes) {
    if (isRidge != 0 || creator == nullptr || firstFace == nullptr)
        return 0;
    const double w = memberSize.WidthInMillimetres();
    const double d = memberSize.DepthInMillimetres();
    const CRoofFace& f = *firstFace;
    // An unshared line runs just from start to end with a plain vertical cut. A shared one begins
    // at the eave crossing instead and takes its cut from the first face and the roof.
    if (isShared == 0) {
        const double h = (start - BearingFoot(f, start)).Length();
        const double z = (h > kNearBearing ? h * Slope(f) : 0) + f.bearingHeight;
        return Finish(creator->CreateHipValley(start, Rotation(), w, d, Pitch(), 0,
                                               (end - start).Length(), 0, 0, 0, "Vertical", 0),
                      z, attributes);
    }
    const CRoof* roof = f.roof;
    const int32_t kind = f.cutKind;
    double cutLength = (eaveCrossing - start).Length() - inset + roofInset;
    // Half the width comes off only if the result stays at or above 0: with a width of 50, a
    // length of 700 becomes 675, while 20 is left as it is.
    if (cutLength >= w / 2)
        cutLength -= w / 2;
    double secondCut = kind == kDouble && roof != nullptr ? roof->doubleCutHeight : 0;
    // This call also rewrites secondCut, so it has to come before the creator receives that value.
    // Without a roof the thickness is 0, which skips the double cut adjustment.
    cutLength = CutLengthByKind(cutLength, kind, d, roof != nullptr ? roof->thickness : 0, Pitch(),
                                secondCut);
    const char* word = CutWordOf(kind);
    // The roof inset measured along the slanting member: 300 at an eave angle of 45 degrees
    // becomes about 424. An angle of 0 would divide by zero, so it gives 0.
    const double valueA = eaveAngle != 0 ? roofInset / std::sin(eaveAngle * kRadiansPerDegree) : 0;
    double length = (end - eaveCrossing).Length();
    if (cutLength <= 0)
        length -= w / 2;
    return Finish(creator->CreateHipValley(eaveCrossing, Rotation(), w, d, Pitch(), valueA, length,
                                           cutLength, 0, 0, word, secondCut),
                  f.bearingHeight, attributes);
}

intptr_t CEdge::CreateRidgeMember(const data::tagMemberAttributes* attributes,
                                  const data::tagRidgeSettings& ridges) {
    if (isRidge == 0 || creator == nullptr || firstFace == nullptr)
        return 0;
    const double w = memberSize.WidthInMillimetres();
    const double d = memberSize.DepthInMillimetres();
    const CRoofFace& f = *firstFace;
    const intptr_t member =
        creator->CreateRidge(start, (end - start).Length(), Rotation(), w, d, Pitch());
    double z = 0;
    // Style 3 sets the ridge at a fixed offset from the bearing height; the other styles derive
    // its height from the slope at the start point.
    if (ridges.ridgeStyle == 3) {
        z = f.bearingHeight + ridges.ridgeHeightOffset;
    } else {
        const double r = (HasDormerFace() ? dormerRafterSize : rafterSize).DepthInMillimetres();
        double p = r / std::cos(std::atan(Slope(f)));
        // With no rafter depth set, the ridge's own depth takes the place of the plumb rafter
        // depth.
        if (p == 0)
            p = d;
        const double h = SlopedHeight(f, (start - BearingFoot(f, start)).Length());
        // With h 1000, d 200 and p 250, style 0 gives 1050, style 1 with a ridgeDrop of 30 gives
        // 830, and the remaining styles give 800.
        double z0 = h - d;
        if (ridges.ridgeStyle == 0)
            z0 = p - d + h;
        else if (ridges.ridgeStyle == 1)
            z0 = h - d + ridges.ridgeDrop;
        // Takes off what the slope falls over half the ridge width: a width of 50 at a slope of
        // 0.75 lowers the member by 18.75.
        z = z0 - (w / 2) * Slope(f) + f.bearingHeight;
    }
    return Finish(member, z, attributes);
}

intptr_t CEdge::CreatePlateMember(const data::tagMemberAttributes* attributes) {
    if (creator == nullptr || firstFace == nullptr)
        return 0;
    const double d = memberSize.DepthInMillimetres();
    // The plate's own depth comes off the bearing height, so a plate 100 deep at a bearing height
    // of 2500 is raised by 2400.
    return Finish(creator->CreatePlate(start, (end - start).Length(), Rotation(),
                                       memberSize.WidthInMillimetres(), d, startAngle, endAngle),
                  firstFace->bearingHeight - d, attributes);
}

intptr_t CEdge::CreateTrimmerMember(const data::tagMemberAttributes* attributes) {
    if (creator == nullptr || firstFace == nullptr)
        return 0;
    const CRoofFace& f = *firstFace;
    const intptr_t member =
        creator->CreateTrimmer(start, (end - start).Length(), Rotation(),
                               memberSize.WidthInMillimetres(), memberSize.DepthInMillimetres());
    const Vector2D foot = BearingFoot(f, start);
    double h = SlopedHeight(f, (start - foot).Length());
    // The distance to the bearing line has no sign. If the direction from the foot to start
    // differs from the upslope direction, start lies on the eave side of the line and its height
    // counts downwards.
    if (!DistanceLess2D((start - foot).Normalized(), f.upslope, kNearBearing))
        h = -h;
    return Finish(member, h + f.bearingHeight + heightOffset, attributes);
}

} // namespace RoofObjects
