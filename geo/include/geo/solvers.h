#pragma once

#include "geo/api.h"

class g_point;
class line;
class circle;

// Drag and adjust solvers: given the current positions of one or two points, their tracks and
// one or two dimension values, they write candidate positions into the caller's array (and
// return how many) or move the given points in place (and return whether they could).

GEO_API int FindClosestAngle(g_point* candidates, g_point* reference, bool above, int count);
GEO_API int FindClosestAngleSelfAffect(g_point* candidates, g_point* centres, double dx, double dy,
                                       int count);
GEO_API bool GetDirectionFlag(g_point& from, g_point& to);
GEO_API int Slide(g_point& point, line& track, double distance, g_point* out);
GEO_API int AdjustRotateLinear(line& track, g_point& pivot, g_point& point, double distance,
                               g_point* out);
GEO_API bool AdjustRotateAngle(g_point& pivot, g_point& point, bool clockwise, double degrees,
                               bool* up, line* out);
GEO_API int RotateQuartic(g_point& pivot, line& first, line& second, double distance, g_point* out);
GEO_API int MoveSelfAffect(line& moving, line& first, line& second, double distance, g_point* out);
GEO_API int AdjustDoubleRotateRotate(g_point& first, g_point& second, double r1, double r2,
                                     g_point* out);
GEO_API int AdjustDoubleRotateAngle(g_point& first, g_point& second, line& track, double degrees,
                                    g_point* out);
GEO_API int AdjustDoubleRotateAngleOnCircle(circle& track, g_point& first, g_point& second,
                                            double degrees, g_point* out);
GEO_API int AdjustDoubleRotateMove(line& direction, line& track, g_point& pivot, double radius,
                                   double offset, g_point* out);
GEO_API bool AdjustDoubleSolve(line& first_track, line& second_track, g_point& first,
                               g_point& second, double dx, double dy);
GEO_API bool AdjustDoubleSolve(circle& first_track, line& second_track, g_point& first,
                               g_point& second, double dx, double dy);
GEO_API bool AdjustDoubleSolve(circle& first_track, circle& second_track, g_point& first,
                               g_point& second, double dx, double dy);
GEO_API bool AdjustDoubleRotateParallel(g_point& first, line& first_line, g_point& second,
                                        line& second_line, double distance);
