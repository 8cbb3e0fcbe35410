// A straight framing line of the roof model: a plan segment on one face or
// between two faces, with its end heights above the first face's eave, its
// crossing with that eave and the marks that tell ridges, hips and valleys
// apart. An edge makes the ridge, hip or valley, plate or trimmer member it
// stands for.
#pragma once

#include "FramerData.h"
#include "ObjectCreator.h"
#include "RoofModel.h"

#include <cstdint>

namespace RoofObjects {

// True when a and b lie less than tol apart in plan.
bool DistanceLess2D(const Vector2D& a, const Vector2D& b, double tol);

class CEdge {
public:
    explicit CEdge(ObjectCreator::IDxObjectCreator* creator);
    CEdge(ObjectCreator::IDxObjectCreator* creator, const data::tagSizePair& rafterSize,
          const data::tagSizePair& dormerRafterSize);
    virtual ~CEdge() = default;
    CEdge(const CEdge&) = default;
    CEdge& operator=(const CEdge&) = default;

    // Sets the ends on the face, the start being the end nearer its eave,
    // with their heights above the eave, the eave crossing and angle.
    void SetEnds(const Vector2D& s, const Vector2D& t, CRoofFace* face);
    // Sets the second face and decides whether the edge is a valley.
    void SetSecondFace(CRoofFace* face);
    bool HasDormerFace() const;
    double MemberWidth() const { return memberSize.WidthInMillimetres(); }
    // Degrees; 0 for a level edge and for one steeper than 80 degrees.
    double Pitch() const;

    // Each returns the member made (0 when none) after applying the
    // attributes, when given, to it.
    intptr_t CreateHipValleyMember(const data::tagMemberAttributes* attributes);
    intptr_t CreateRidgeMember(const data::tagMemberAttributes* attributes,
                               const data::tagRidgeSettings& ridges);
    intptr_t CreatePlateMember(const data::tagMemberAttributes* attributes);
    intptr_t CreateTrimmerMember(const data::tagMemberAttributes* attributes);

    ObjectCreator::IDxObjectCreator* creator = nullptr;
    Vector2D start;
    double startHeight = 0;
    Vector2D end;
    double endHeight = 0;
    Vector2D eaveCrossing;
    double roofInset = 0;
    double eaveAngle = 0; // 0 to 90
    uint8_t isShared = 0;
    uint8_t isRidge = 0;
    uint8_t isValley = 0;
    double inset = 0;
    double heightOffset = 0; // trimmers: above the bearing height
    double startAngle = 0, endAngle = 0;
    data::tagSizePair rafterSize = data::tagSizePair::Blank();
    data::tagSizePair dormerRafterSize = data::tagSizePair::Blank();
    CRoofFace* firstFace = nullptr;
    CRoofFace* secondFace = nullptr;
    data::tagSizePair memberSize = data::tagSizePair::Blank();

private:
    double Rotation() const;
};

// The cut length c lengthened by the cut kind of a member of the given
// depth and pitch on a roof of the given thickness: 2 horizontal, 3 double
// (secondCut, the roof's double-cut height on entry, becomes the plumb part
// kept), 4 square, others unchanged. A level member skips the steps that
// would divide by its sine or tangent of 0.
double CutLengthByKind(double c, int32_t kind, double depth, double thickness, double pitch,
                       double& secondCut);
// 1 "Vertical", 2 "Horizontal", 3 "Double", others "Square".
const char* CutWordOf(int32_t kind);

// rise / run; 0 for a face without a run.
double Slope(const CRoofFace& face);
// The foot of p on the face's bearing line.
Vector2D BearingFoot(const CRoofFace& face, const Vector2D& p);

} // namespace RoofObjects
