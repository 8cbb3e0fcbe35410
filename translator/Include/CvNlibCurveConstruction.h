#pragma once

// Building curve objects from the descriptions exchange formats give (lines from a root and a
// direction, ellipses and circles from an axis placement with bounding points or angles),
// cutting copies of curves between points or parameters, breaking curves into NURBS pieces and
// testing parameter-space curves for iso-lines. Created curves belong to the caller.

#include "CvCoordinateSystem.h"
#include "CvNlibCurve.h"
#include "CvStdAutoPtr.h"
#include "CvStdVector.h"

#include "nlib/records.h"

// The segment from the start (startPoint, or root + startParam x direction) to the end (likewise).
long MakeStraight(const point& root, const point& direction, bool hasStart, const point& startPoint,
                  double startParam, bool hasEnd, const point& endPoint, double endParam,
                  CvNlibCurve*& out);

// The elliptic arc of the system from the angle of startPoint (or startAngle) to that of
// endPoint (or endAngle), counter-clockwise; equal bounds give the whole ellipse. Angles are in
// degrees unless radians; in degrees the curve is reparameterized to run in degrees too. A
// vanishing arc of a large ellipse becomes its chord. 1001 for radii that are not positive or
// angles that are not finite.
long MakeEllipse(const CvCoordinateSystem& system, double major, double minor, bool hasStart,
                 const point& startPoint, double startAngle, bool hasEnd, const point& endPoint,
                 double endAngle, bool radians, CvNlibCurve*& out);

// The circular arc of an axis placement (x along refDirection, counter-clockwise about axis, or
// clockwise when sameSense is false), parameterized in degrees. Angles are in degrees. 1001 for
// a zero axis or reference direction, a radius that is not positive or angles that are not finite.
long MakeSTEPCircle(const point& centre, const point& axis, const point& refDirection,
                    double radius, bool hasStart, const point& startPoint, double startAngle,
                    bool hasEnd, const point& endPoint, double endAngle, bool sameSense,
                    CvStdAutoPtr<CvNlibCurve>& out);

// The part of c between two points or two parameters, running the other way when sameSense is
// false. Cut by points (a copy, or a 3D trimmed curve) when a point is given or c's parameters
// cannot be carried onto its NURBS form; else a NURBS curve in ws, which the caller keeps open
// while out exists. Cut from an end back to it, c is copied whole where its ends meet to what a
// file of resolution tolerance closes its loops to.
long CreateTrimmedCopy(const CvNlibCurve* c, bool useStartPoint, const point& startPoint,
                       double startParam, bool useEndPoint, const point& endPoint, double endParam,
                       bool sameSense, double tolerance, stacks* ws, CvNlibCurve*& out);

// Appends to out c's pieces between tangent breaks as NURBS curves in ws, which the caller keeps
// open while they exist.
long BreakUpCurve(const CvNlibCurve* c, stacks* ws, double tolerance,
                  CvStdVector<CvNlibCurve*>& out);

// Whether a parameter-space curve runs along a line of constant u or v; false when it has no
// NURBS form.
bool CvTestForIsoCurve(const CvNlibCurve* uv, double tolerance);
