// The box that stands for a tapered extrude object in its reshape mode: the
// bounding rectangle of the profile in the profile's own plane and the top
// rectangle that the taper angle and the height give, with the four handle
// points; and the drawing of the box and of the guide lines of a drag.
#pragma once

#include "TaperToolData.h"

#include "HostCallback.h"
#include "Transform3D.h"
#include "Vector3D.h"

#include <array>
#include <cstdint>
#include <vector>

// Corners of a rectangle in the frame: 0 (left, bottom), 1 (left, top),
// 2 (right, top), 3 (right, bottom).
using TaperCorners = std::array<Point3D, 4>;

// Handle points in the order ComputeTaperBox gives them.
enum TaperHandlePoint { kBaseCentrePoint, kTopCentrePoint, kTopEdgePoint, kBaseEdgePoint };

Vector3D Scaled(const Vector3D& v, double s);
Point3D Mid(const Point3D& p, const Point3D& q);

// The box of the object's profile in world coordinates; sets the frame and
// the extrusion direction of the tool data (and its converted curve when
// the profile is no curve). False when the profile gives no curve, fewer
// than three distinct points, only collinear points, or a rectangle without
// extent.
bool ComputeTaperBox(intptr_t object, std::array<Point3D, 4>& handles, TaperCorners& base,
                     TaperCorners& top, TaperToolData& data);

// Host extension 3469: whether the curve lies in a plane (tolerance 0.001).
bool IsCurvePlanar(HostCallbackProc callback, intptr_t curve);

Transform3D MakeFrameTransform(const TaperFrame& frame);
Point3D WorldToFrame(const Point3D& point, const TaperFrame& frame);
Point3D FrameToWorld(const Point3D& point, const TaperFrame& frame);
// The object's transform followed by those of the containers above it that
// place their contents, up to the active layer.
void GetWorldMatrix(intptr_t object, Transform3D& out);
Point3D ObjectToWorld(intptr_t object, const Point3D& point);
// True when the points (x and y) run clockwise.
bool IsClockwise(const std::vector<Point3D>& points);

// The box of this move: the base moved along with a base handle's drag.
void DrawTaperBox(const TaperCorners& top, const TaperCorners& base, const TaperToolData& data);
// The guide lines of the active handle, between the corners stored at set-up
// and those of this move.
void DrawTaperGuides(const TaperCorners& top, const TaperCorners& base, const TaperToolData& data);
// Host extension 3463, operation 18: one guide line.
void DrawGuideLine(const Point3D& from, const Point3D& to, int16_t firstStyle, int16_t secondStyle);
