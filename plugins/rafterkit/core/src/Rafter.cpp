/*
 * Fits a rafter to a roof face and has the object creator build it in pieces between the face's
 * openings. SetEnds comes first: it stores the line and the face and derives the pitch, bearing
 * point and level offset that the other methods read. CreateMembers then splits the line, builds
 * the first piece from the bearing point with its eave cut, and builds the later ones as pieces
 * starting at an opening. Raise finally moves each new member to the height the face has at its
 * origin.
 */
#include "Rafter.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "RoofEdge.h"
#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RoofObjects {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kSmall = 0.0001;
constexpr double kOnLine = 1.0;
constexpr int32_t kDoubleCut = 3;

// Piece cuts by the roof's eave cut style.
const char* PieceCutWord(int32_t style) {
    switch (style) {
    case 1:
        return "Vertical";
    case 2:
    case 3:
        return "Horizontal";
    default:
        return "Square";
    }
}

} // namespace

CRafter::CRafter(ObjectCreator::IDxObjectCreator* creator, const data::tagSizePair& size,
                 double inset, double trimmerCutBack, double ridgeDrop, double ridgeCutBack)
    : creator(creator), inset(inset), trimmerCutBack(trimmerCutBack), ridgeDrop(ridgeDrop),
      ridgeCutBack(ridgeCutBack), size(size) {}

// The face is dereferenced at once and so must not be null. inset may be set to 0 here, which the
// length check and the member creation then use.
bool CRafter::SetEnds(const Vector2D& a, const Vector2D& b, CRoofFace* onFace) {
    firstPoint = a;
    secondPoint = b;
    face = onFace;
    const CRoofFace& f = *face;
    pitch = 0;
    if (f.run > 0) {
        pitch = DegreesFromRadians(std::atan(f.rise / f.run));
        // For a falling face the ends are swapped and the pitch made positive, so later steps can
        // rely on a pitch that is not negative.
        if (pitch < 0) {
            std::swap(firstPoint, secondPoint);
            pitch = -pitch;
        }
    }
    levelOffset = 0;
    const double minPitch = f.roof != nullptr ? f.roof->minPitch : 0;
    if (inset > kSmall && pitch - kSmall > minPitch) {
        // k is the run over which this pitch drops as far as the roof's lowest pitch does over
        // inset, which keeps the lower ends level. With inset 500, lowest pitch 30 and pitch 45
        // degrees, k is about 289 and levelOffset about 211.
        const double k =
            inset * std::tan(minPitch * kRadiansPerDegree) / std::tan(pitch * kRadiansPerDegree);
        if (inset > k)
            levelOffset = inset - k;
    }
    Vector2D crossing;
    if (f.isDormer != 0) {
        bearingPoint = firstPoint;
    } else if (LinesIntersect(firstPoint, secondPoint, f.eaveStart, f.eaveEnd, &crossing) &&
               PointOnSegment2D(crossing, firstPoint, secondPoint, kOnLine)) {
        bearingPoint = crossing;
        // The rafter meets the eave's line beyond the eave itself, so it bears on the bearing line
        // instead and has no inset.
        if (!PointOnSegment2D(crossing, f.eaveStart, f.eaveEnd, kOnLine)) {
            inset = 0;
            LinesIntersect(firstPoint, secondPoint, f.bearingStart, f.bearingEnd, &bearingPoint);
        }
    } else {
        bearingPoint = firstPoint;
        inset = 0;
    }
    return true;
}

// Needs SetEnds first, for the face as well as for the final value of inset.
bool CRafter::IsValid() const {
    return (secondPoint - firstPoint).Length() - inset > face->shortestRun;
}

bool CRafter::BearsOnEave() const {
    return face->isDormer == 0 &&
           PointOnSegment2D(bearingPoint, face->eaveStart, face->eaveEnd, 0.1);
}

// Holds at least the two ends. Each opening crossed adds an entry and an exit point, so with a
// start outside the openings, spans 0-1, 2-3 and so on are timber.
std::vector<Vector2D> CRafter::SplitByOpenings() const {
    std::vector<Vector2D> points{firstPoint, secondPoint};
    MathUtils::InsertCrossingsWithPolygons(points, face->openingRects);
    return points;
}

bool CRafter::CrossesOpening() const {
    return SplitByOpenings().size() > 2;
}

// Returns the last member made, or 0 without a creator. One opening gives four points: 0-1 is the
// first piece, 1-2 stays free, and 2-3 is the last piece because n equals i + 2.
intptr_t CRafter::CreateMembers(const data::tagMemberAttributes* attributes) {
    const std::vector<Vector2D> points = SplitByOpenings();
    const size_t n = points.size();
    if (n < 2 || creator == nullptr)
        return 0;
    intptr_t last = CreateFirstPiece(points[1], n > 2);
    if (attributes != nullptr)
        attributes->ApplyTo(last);
    for (size_t i = 2; i + 1 < n; i += 2) {
        last = CreatePiece(points[i], points[i + 1], n == i + 2);
        if (attributes != nullptr)
            attributes->ApplyTo(last);
    }
    return last;
}

// length runs from the bearing point up to e, and c from the bearing point back to firstPoint.
// When cut is set, e lies at an opening, so the end angle, end cut-back and ridge values are left
// out and the trimmer cut-back applies: 3000 less 50 gives 2950.
intptr_t CRafter::CreateFirstPiece(const Vector2D& e, bool cut) {
    const double w = Width(), d = Depth();
    const CRoofFace& f = *face;
    const CRoof* roof = f.roof;
    double length = (e - bearingPoint).Length() - (cut ? 0 : secondEndCutBack);
    double c = (firstPoint - bearingPoint).Length() - firstEndCutBack;
    double secondCut = f.cutKind == kDoubleCut && roof != nullptr ? roof->doubleCutHeight : 0;
    const int32_t kind = endAtEdge != 0 ? 1 : f.cutKind;
    c = CutLengthByKind(c, kind, d, roof != nullptr ? roof->thickness : 0, pitch, secondCut);
    if (cut && trimmerCutBack > 0)
        length -= trimmerCutBack;
    const double a0 = length < kSmall ? 0 : inset;
    const intptr_t member = creator->CreateRafter(
        bearingPoint, ObjectCreator::MemberRotation(firstPoint, e), w, d, pitch,
        std::max(a0 - levelOffset, 0.0), length, c, cut ? 0 : secondEndAngle, firstEndAngle,
        CutWordOf(kind), secondCut, cut ? 0 : ridgeDrop, cut ? 0 : ridgeCutBack);
    // A piece with no inset of its own is raised by the level offset instead, passed as a negative
    // offset because Raise subtracts it.
    Raise(member, bearingPoint, a0 < kSmall && levelOffset > kSmall ? -levelOffset : a0);
    return member;
}

intptr_t CRafter::CreatePiece(const Vector2D& a, const Vector2D& b, bool last) {
    double length = (b - a).Length() - (last ? secondEndCutBack : 0);
    const Vector2D u = (b - a).Normalized();
    Vector2D origin = a;
    // Starts the piece clear of the opening's edge and takes the same amount off its length, so
    // the far end stays where it was.
    if (trimmerCutBack > 0) {
        origin = a + u * trimmerCutBack;
        length -= trimmerCutBack;
    }
    const int32_t style = face->roof != nullptr ? face->roof->eaveCutStyle : 0;
    const intptr_t member = creator->CreateRafter(
        origin, ObjectCreator::MemberRotation(a, b), Width(), Depth(), pitch, 0, length, 0.001,
        last ? secondEndAngle : 0, 0, PieceCutWord(style), 0, ridgeDrop, ridgeCutBack);
    Raise(member, origin, -levelOffset);
    return member;
}

// Height grows with the distance from the bearing line: distance 1000, offset 200, slope factor
// 0.5 and bearing height 2500 give 800 * 0.5 + 2500 = 2900. An offset larger than the distance
// counts as no rise.
void CRafter::Raise(intptr_t member, const Vector2D& p, double offset) const {
    if (member == 0)
        return;
    const CRoofFace& f = *face;
    const Vector2D q = BearingFoot(f, p);
    const double distance = (p - q).Length();
    double h = distance - offset;
    h = h > kSmall ? h * Slope(f) : 0;
    // Points below the bearing line go down instead of up. At a distance near zero there is no
    // direction to compare, so the test is skipped.
    if (distance >= kSmall && !DistanceLess2D((p - q).Normalized(), f.upslope, 0.1))
        h = -h;
    HostMoveObject3D(gHostCallback, member, 0.0, 0.0, h + f.bearingHeight);
}

} // namespace RoofObjects
