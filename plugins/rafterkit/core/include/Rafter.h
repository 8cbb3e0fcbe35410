// One rafter on one face: its plan ends (the first the lower), where it
// bears, its pitch and the cuts of both ends. It is cut into pieces where it
// crosses an opening of its face and makes one member per piece.
#pragma once

#include "FramerData.h"
#include "ObjectCreator.h"
#include "RoofModel.h"

#include <cstdint>
#include <vector>

namespace RoofObjects {

class CRafter {
public:
    CRafter(ObjectCreator::IDxObjectCreator* creator, const data::tagSizePair& size, double inset,
            double trimmerCutBack, double ridgeDrop, double ridgeCutBack);
    virtual ~CRafter() = default;
    CRafter(const CRafter&) = default;
    CRafter& operator=(const CRafter&) = default;

    // Orders the ends up the slope and finds the pitch, level offset and
    // bearing point; always true.
    bool SetEnds(const Vector2D& a, const Vector2D& b, CRoofFace* face);
    // Longer, less the inset, than the face's shortest run.
    bool IsValid() const;
    bool BearsOnEave() const;
    bool CrossesOpening() const;

    CRoofFace* Face() const { return face; }
    double Pitch() const { return pitch; }
    double Inset() const { return inset; }
    double LevelOffset() const { return levelOffset; }
    const Vector2D& FirstPoint() const { return firstPoint; }
    const Vector2D& SecondPoint() const { return secondPoint; }
    const Vector2D& BearingPoint() const { return bearingPoint; }
    double Width() const { return size.WidthInMillimetres(); }
    double Depth() const { return size.DepthInMillimetres(); }

    void SetSecondEndCutBack(double value) { secondEndCutBack = value; }
    void SetFirstEndCutBack(double value) { firstEndCutBack = value; }
    void SetSecondEndAngle(double value) { secondEndAngle = value; }
    void SetFirstEndAngle(double value) { firstEndAngle = value; }
    void SetEndAtEdge(bool value) { endAtEdge = value ? 1 : 0; }

    // One member per piece between openings; the last made, 0 when none.
    intptr_t CreateMembers(const data::tagMemberAttributes* attributes);

private:
    std::vector<Vector2D> SplitByOpenings() const;
    intptr_t CreateFirstPiece(const Vector2D& e, bool cut);
    intptr_t CreatePiece(const Vector2D& a, const Vector2D& b, bool last);
    void Raise(intptr_t member, const Vector2D& p, double offset) const;

    ObjectCreator::IDxObjectCreator* creator = nullptr;
    Vector2D firstPoint, secondPoint;
    Vector2D bearingPoint;
    double pitch = 0;
    uint8_t endAtEdge = 0;
    double inset = 0;
    double secondEndCutBack = 0, firstEndCutBack = 0, secondEndAngle = 0, firstEndAngle = 0;
    double trimmerCutBack = 0, ridgeDrop = 0, ridgeCutBack = 0;
    double levelOffset = 0;
    CRoofFace* face = nullptr;
    data::tagSizePair size;
};

} // namespace RoofObjects
