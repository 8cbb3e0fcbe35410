/*
 * Copies, bounds and transforms points and coordinate systems, both of which have a box that is a
 * single point.
 */
#include "CvBoxFunctions.h"
#include "CvNlibObject.h"

#include "nlib/points.h"

long CvNlibPoint::MakeCopy(CvNlibPoint*& copy) const {
    return FinishCopy(new CvNlibPoint(m_position), copy);
}

long CvNlibPoint::GetMinMaxBox(minmaxbox& box) const {
    SetBoxToPoint(m_position, box);
    return 1000;
}

long CvNlibPoint::Transform(const rmatrix* m) {
    // A matrix that gives the point no image leaves it where it is.
    const point from = m_position;
    // A zero from A_trapoi counts as success and becomes 1000; another value becomes 1001.
    return A_trapoi(&from, m, &m_position) == 0 ? 1000 : 1001;
}

long CvNlibCoordinateSystem::MakeCopy(CvNlibCoordinateSystem*& copy) const {
    return FinishCopy(new CvNlibCoordinateSystem(m_system), copy);
}

long CvNlibCoordinateSystem::GetMinMaxBox(minmaxbox& box) const {
    SetBoxToPoint(m_system.GetOrigin(), box);
    return 1000;
}

long CvNlibCoordinateSystem::Transform(const rmatrix* m) {
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
    // The call needs three variables besides the matrix; what they hold afterwards is dropped.
    return m_system.Transform(m, sx, sy, sz);
}
