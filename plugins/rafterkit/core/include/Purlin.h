// One purlin line on a face, at its height above the face's bearing height,
// making one member for each run between the face's openings.
#pragma once

#include "FramerData.h"
#include "ObjectCreator.h"
#include "RoofModel.h"

namespace RoofObjects {

class CPurlin {
public:
    CPurlin(ObjectCreator::IDxObjectCreator* creator, const data::tagSizePair& size);
    virtual ~CPurlin() = default;
    CPurlin(const CPurlin&) = default;
    CPurlin& operator=(const CPurlin&) = default;

    // The height follows from the start's distance up the slope from the
    // bearing line, less half the width taken off by the offset.
    void SetEnds(const Vector2D& s, const Vector2D& t, double offset, CRoofFace* face);
    void SetStartCut(double cutBack, double angle);
    void SetEndCut(double cutBack, double angle);
    // Nothing without a width and a depth.
    void CreateMembers(const data::tagMemberAttributes* attributes);

    double Height() const { return height; }

private:
    ObjectCreator::IDxObjectCreator* creator = nullptr;
    Vector2D start, end;
    double height = 0;
    double endCutBack = 0, endAngle = 0, startCutBack = 0, startAngle = 0;
    CRoofFace* face = nullptr;
    data::tagSizePair size;
};

} // namespace RoofObjects
