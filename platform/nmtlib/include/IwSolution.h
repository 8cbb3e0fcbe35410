#pragma once

// Point solves: what is asked of a curve's or surface's GlobalPointSolve and what it answers.

#include "IwVector.h"

// IW_SO_PERPENDICULAR_FEET: the feet of the perpendiculars from the point onto the geometry
// within the interval or domain, each a local minimum of the distance. A foot that falls outside
// but within the tolerance (measured in model space along the geometry) of an end or a side is
// clamped onto it; feet further out are not solutions.
enum IwSolverOperationType { IW_SO_PERPENDICULAR_FEET = 3 };

// IW_SR_NEAREST: only the nearest foot; IW_SR_ALL: every foot, nearest first.
enum IwSolutionRequest { IW_SR_NEAREST = 0, IW_SR_ALL = 1 };

struct IwCurveSolution {
    double t = 0.0;
    IwVector3d point;
    double distance = 0.0;
};

struct IwSurfaceSolution {
    IwVector2d uv;
    IwVector3d point;
    double distance = 0.0;
};

// The kinds of intersection of two curves: a point where they cross or touch, or a stretch along
// which they run within the tolerance of each other.
enum IwSolutionType { IW_ST_SINGLE_VALUE = 1, IW_ST_RANGE_OF_VALUES = 2 };

// One intersection of two curves, or of a curve with itself: the parameter on the first curve
// (index 0) and on the second (index 1) where it starts and where it ends. A point starts where
// it ends; a stretch runs from start to end along the first curve.
struct IwCurveCurveSolution {
    IwSolutionType type = IW_ST_SINGLE_VALUE;
    double start[2] = {0.0, 0.0};
    double end[2] = {0.0, 0.0};
};

// A meeting of a line with a surface: the line's parameter (the point is origin + t ×
// direction), the surface's parameters and the point.
struct IwLineSurfaceSolution {
    double t = 0.0;
    IwVector2d uv;
    IwVector3d point;
};
