#pragma once

// IwAxis2Placement: a right-handed orthonormal frame (origin and X, Y, Z axes) placed in space.
// It carries points given in the frame to world coordinates; its inverse carries them back.

#include "IwVector.h"

class IwAxis2Placement {
public:
    // The world frame.
    IwAxis2Placement() = default;

    // Origin, X along xAxis, Y the part of yDirection square to X; 1001 (frame unchanged) when
    // xAxis is null or yDirection is parallel to it.
    long SetCanonical(const IwVector3d& origin, const IwVector3d& xAxis,
                      const IwVector3d& yDirection);
    // Origin, Z along zAxis, X the part of xDirection square to Z; 1001 (frame unchanged) when
    // zAxis is null or xDirection is parallel to it.
    long SetSTEPCanonical(const IwVector3d& origin, const IwVector3d& zAxis,
                          const IwVector3d& xDirection);
    void GetCanonical(IwVector3d& origin, IwVector3d& xAxis, IwVector3d& yAxis) const;

    const IwVector3d& GetOrigin() const { return m_origin; }
    IwVector3d GetXAxis() const { return {m_rotation[0][0], m_rotation[1][0], m_rotation[2][0]}; }
    IwVector3d GetYAxis() const { return {m_rotation[0][1], m_rotation[1][1], m_rotation[2][1]}; }
    IwVector3d GetZAxis() const { return {m_rotation[0][2], m_rotation[1][2], m_rotation[2][2]}; }

    // The placement that carries world coordinates back into this frame.
    void Invert(IwAxis2Placement& inverse) const;
    // A point given in the frame, in world coordinates.
    void TransformPoint(const IwVector3d& local, IwVector3d& world) const;
    // A direction given in the frame, in world coordinates (the origin plays no part).
    void TransformVector(const IwVector3d& local, IwVector3d& world) const;
    // The 4 x 4 matrix of TransformPoint: row i gives world coordinate i, columns 0 to 2 the
    // rotation, column 3 the origin; the last row is 0, 0, 0, 1.
    void GetMatrix(double matrix[4][4]) const;

private:
    IwVector3d m_origin;
    // Columns are the X, Y and Z axes.
    double m_rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
