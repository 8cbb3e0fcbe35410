/*
 * Copies x, y and z unchanged between the two point types; the vector conversions reuse the point
 * ones.
 */
#include "CvTSLibConvertPoint.h"

IwVector3d CvConvertPoint(const point& p) {
    return IwVector3d(p.x, p.y, p.z);
}

point CvConvertPoint(const IwVector3d& v) {
    return point{v.x, v.y, v.z};
}

IwVector3d CvConvertVector(const point& p) {
    return CvConvertPoint(p);
}

point CvConvertVector(const IwVector3d& v) {
    return CvConvertPoint(v);
}
