// The roof framer's own picture of the roof to be framed: the roof's plan
// outline and settings, and for each sloped face its outline, openings,
// slope and the axis, eave and bearing lines that the framing stages measure
// from. Read once from a host roof or from roof faces; stages only read it.
#pragma once

#include "Polygon3D.h"
#include "Vector2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RoofObjects {

class CRoof;

class CRoofFace {
public:
    explicit CRoofFace(CRoof* owner);
    virtual ~CRoofFace() = default;

    // A dormer bears on its eave line.
    void SetDormer(bool flag);
    // Reads the face's variables, outline and openings and derives its lines.
    void Load(intptr_t face);
    // Whether an edge of this face's outline (one not parallel to its eave
    // side) crosses the other face.
    bool Touches(const CRoofFace& other, double tol) const;
    // Whether the segment a-b crosses this face's axis line, or the line of
    // its first outline edge parallel to the axis, within the segment.
    bool CrossesSegment(const Vector2D& a, const Vector2D& b, double tol) const;
    // The crossings of the line through p along d with the outline edges,
    // each once; none when there is only one.
    void LineCrossings(const Vector2D& p, const Vector2D& d, std::vector<Vector2D>& list,
                       double tol) const;
    bool IsSquareEnd(const Vector2D& q) const;
    // atan(rise / run) in degrees, signed; 0 for a face without a slope.
    double PitchAngle() const;

    CRoof* roof = nullptr;
    intptr_t faceHandle = 0;
    MathUtils::CPolygon3D outline;
    // Per opening, a rectangle aligned with the eave and its outline.
    MathUtils::PolygonList openingRects;
    MathUtils::PolygonList openingOutlines;
    uint8_t isDormer = 0;
    Vector2D axisStart, axisEnd;
    double thickness = 0;
    double bearingHeight = 0;
    Vector2D eaveStart, eaveEnd;
    Vector2D bearingStart, bearingEnd;
    Vector2D upslope; // unit, square to the axis, up the slope
    Vector2D upslopePoint;
    double rise = 0, run = 0;
    int32_t cutKind = 0; // 1 vertical, 2 horizontal, 3 double, 4 square
    double doubleCutHeight = 0;
    double shortestRun = 0;
    uint8_t reversed = 0;

private:
    void ReadVariables();
    void ReadOutline();
    void CollectOpenings(intptr_t polygon);
    void FindEaveAndBearing();
    void FindShortestRun();
    // The axis line, or the first outline edge parallel to it.
    void ReferenceLine(Vector2D& a, Vector2D& b) const;
};

class CRoof {
public:
    // An empty model, to be filled with AddFace.
    CRoof();
    // From a host roof (type 83) or one roof face (type 71); empty for other
    // objects.
    explicit CRoof(intptr_t object);
    virtual ~CRoof() = default;

    // Adds a roof face (others are ignored); the roof takes its thickness and
    // double-cut height.
    void AddFace(intptr_t face);
    void LoadRoof(intptr_t roof);

    intptr_t roofHandle = 0;
    std::vector<std::unique_ptr<CRoofFace>> faces;
    // Empty for a model of faces and for a roof with exactly one face.
    MathUtils::CPolygon3D outline;
    double minPitch = 0; // over the main faces
    double inset = 0;    // bearing line upslope of the eave
    double thickness = 0;
    int32_t eaveCutStyle = 1;
    double doubleCutHeight = 0;

private:
    void TakePitch(const CRoofFace& face, bool first);
};

} // namespace RoofObjects
