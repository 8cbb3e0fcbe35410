// The one writer of framing members: each operation inserts a
// "FramingMember" plug-in object at a plan point and rotation and writes its
// kind's fields into the object's parameter record. Lengths are millimetres,
// angles degrees; the rotation is the member's direction angle, 0 to 360.
#pragma once

#include "Vector2D.h"

#include <cstdint>

namespace ObjectCreator {

class IDxObjectCreator {
public:
    virtual ~IDxObjectCreator() = default;

    // Each returns the new member, or 0 when none was made or it carries no
    // parameter record.
    virtual intptr_t CreateRafter(const Vector2D& origin, double rotation, double width,
                                  double depth, double pitch, double valueA, double length,
                                  double cutLength, double angleC, double angleD,
                                  const char* cutKind, double secondCutDepth, double valueE,
                                  double valueF) = 0;
    virtual intptr_t CreatePurlin(const Vector2D& origin, double length, double rotation,
                                  double width, double depth, double startAngle,
                                  double endAngle) = 0;
    virtual intptr_t CreateRidge(const Vector2D& origin, double length, double rotation,
                                 double width, double depth, double pitch) = 0;
    virtual intptr_t CreatePlate(const Vector2D& origin, double length, double rotation,
                                 double width, double depth, double startAngle,
                                 double endAngle) = 0;
    virtual intptr_t CreateBeam(const Vector2D& start, const Vector2D& end, double width,
                                double depth, double startAngle, double endAngle) = 0;
    virtual intptr_t CreateHipValley(const Vector2D& origin, double rotation, double width,
                                     double depth, double pitch, double valueA, double length,
                                     double cutLength, double angleC, double angleD,
                                     const char* cutKind, double secondCutDepth) = 0;
    virtual intptr_t CreateTrimmer(const Vector2D& origin, double length, double rotation,
                                   double width, double depth) = 0;
};

class CDxNormalObjectCreator : public IDxObjectCreator {
public:
    intptr_t CreateRafter(const Vector2D& origin, double rotation, double width, double depth,
                          double pitch, double valueA, double length, double cutLength,
                          double angleC, double angleD, const char* cutKind, double secondCutDepth,
                          double valueE, double valueF) override;
    intptr_t CreatePurlin(const Vector2D& origin, double length, double rotation, double width,
                          double depth, double startAngle, double endAngle) override;
    intptr_t CreateRidge(const Vector2D& origin, double length, double rotation, double width,
                         double depth, double pitch) override;
    intptr_t CreatePlate(const Vector2D& origin, double length, double rotation, double width,
                         double depth, double startAngle, double endAngle) override;
    intptr_t CreateBeam(const Vector2D& start, const Vector2D& end, double width, double depth,
                        double startAngle, double endAngle) override;
    intptr_t CreateHipValley(const Vector2D& origin, double rotation, double width, double depth,
                             double pitch, double valueA, double length, double cutLength,
                             double angleC, double angleD, const char* cutKind,
                             double secondCutDepth) override;
    intptr_t CreateTrimmer(const Vector2D& origin, double length, double rotation, double width,
                           double depth) override;
};

// The direction angle of a member running from start to end, 0 to 360; 0
// when the two coincide.
double MemberRotation(const Vector2D& start, const Vector2D& end);

} // namespace ObjectCreator
