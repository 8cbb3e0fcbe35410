/*
 * Builds and applies a rigid frame, stored as an origin and a rotation whose columns are the
 * frame's axes. Both setters go through UnitPair for two unit vectors square to each other and get
 * the third by a cross product, so the frame is right-handed. A setter that fails leaves the
 * placement as it was. The transforms multiply by that rotation, and inversion relies on its
 * transpose being its inverse.
 */
#include "IwAxis2Placement.h"

namespace {

// The unit vector along axis and the unit part of direction square to it; 1001 when axis is
// null or direction parallel to it.
long UnitPair(const IwVector3d& axis, const IwVector3d& direction, IwVector3d& unitAxis,
              IwVector3d& unitSquare) {
    unitAxis = axis;
    if (unitAxis.Unitize() != IW_SUCCESS)
        return IW_ERR_GENERAL;
    const double length = direction.Length();
    unitSquare = direction - unitAxis * unitAxis.Dot(direction);
    // The part square to the axis is measured against the direction's own length, so scale does
    // not matter: a direction of length 5 needs more than 5e-10 left over. The negations also
    // refuse NaN.
    if (!(length > 1e-12) || !(unitSquare.Length() > 1e-10 * length))
        return IW_ERR_GENERAL;
    return unitSquare.Unitize();
}

} // namespace

long IwAxis2Placement::SetCanonical(const IwVector3d& origin, const IwVector3d& xAxis,
                                    const IwVector3d& yDirection) {
    IwVector3d x;
    IwVector3d y;
    if (UnitPair(xAxis, yDirection, x, y) != IW_SUCCESS)
        return IW_ERR_GENERAL;
    // Two unit vectors square to each other have a unit cross product, so the third axis needs no
    // scaling. As columns, these axes make TransformVector turn (1, 0, 0) into x.
    const IwVector3d axes[3] = {x, y, x.Cross(y)};
    for (int column = 0; column < 3; ++column) {
        m_rotation[0][column] = axes[column].x;
        m_rotation[1][column] = axes[column].y;
        m_rotation[2][column] = axes[column].z;
    }
    m_origin = origin;
    return IW_SUCCESS;
}

long IwAxis2Placement::SetSTEPCanonical(const IwVector3d& origin, const IwVector3d& zAxis,
                                        const IwVector3d& xDirection) {
    IwVector3d z;
    IwVector3d x;
    if (UnitPair(zAxis, xDirection, z, x) != IW_SUCCESS)
        return IW_ERR_GENERAL;
    // In a right-handed frame z cross x is y: (0, 0, 1) and (1, 0, 0) give (0, 1, 0). SetCanonical
    // then finds z again as x cross y.
    return SetCanonical(origin, x, z.Cross(x));
}

void IwAxis2Placement::GetCanonical(IwVector3d& origin, IwVector3d& xAxis,
                                    IwVector3d& yAxis) const {
    origin = m_origin;
    xAxis = GetXAxis();
    yAxis = GetYAxis();
}

// From world = R * local + o follows local = R^T * world - R^T * o, so the new origin is the old
// one turned by the transpose and negated. The rotation of result must be filled before it turns
// the origin. Working in result lets inverse be this same placement.
void IwAxis2Placement::Invert(IwAxis2Placement& inverse) const {
    IwAxis2Placement result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.m_rotation[row][column] = m_rotation[column][row];
    IwVector3d origin;
    result.TransformVector(m_origin, origin);
    result.m_origin = -origin;
    inverse = result;
}

void IwAxis2Placement::TransformPoint(const IwVector3d& local, IwVector3d& world) const {
    IwVector3d turned;
    TransformVector(local, turned);
    world = m_origin + turned;
}

void IwAxis2Placement::TransformVector(const IwVector3d& local, IwVector3d& world) const {
    const double* m[3] = {m_rotation[0], m_rotation[1], m_rotation[2]};
    // The three sums are complete before world is assigned, so local and world may be the same
    // vector.
    world = {m[0][0] * local.x + m[0][1] * local.y + m[0][2] * local.z,
             m[1][0] * local.x + m[1][1] * local.y + m[1][2] * local.z,
             m[2][0] * local.x + m[2][1] * local.y + m[2][2] * local.z};
}

// Laid out for column vectors: the origin fills the last column, and the bottom row is 0, 0, 0, 1.
void IwAxis2Placement::GetMatrix(double matrix[4][4]) const {
    const double origin[3] = {m_origin.x, m_origin.y, m_origin.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix[row][column] = m_rotation[row][column];
        matrix[row][3] = origin[row];
    }
    matrix[3][0] = matrix[3][1] = matrix[3][2] = 0.0;
    matrix[3][3] = 1.0;
}
