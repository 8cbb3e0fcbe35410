/*
 * Converts between a transform and a frame whose axes are the matrix columns and whose origin is
 * the point the transform takes to zero.
 */
#include "Frame3D.h"

void FrameFromTransform(const Transform3D& t, Frame3D& out) {
    t.Matrix().GetColumns(out.xAxis, out.yAxis, out.zAxis);
    InverseTransformVector3D(-t.offset, t, out.origin);
}

void TransformFromFrame(const Frame3D& frame, Transform3D& out) {
    Matrix3 m;
    m.SetColumns(frame.xAxis, frame.yAxis, frame.zAxis);
    out.SetMatrix(m);
    // The origin is mapped with a zero offset first; the negated result then becomes the offset
    // that cancels it.
    out.offset = Vector3D();
    Vector3D mappedOrigin;
    TransformVector3D(frame.origin, out, mappedOrigin);
    out.offset = -mappedOrigin;
}
