/*
 * Splits a 4 by 4 matrix into a placement, a mirror flag and a scale. The results are written only
 * after all checks pass.
 */
#include "CvNlibObjectToTSLib.h"

#include "IwAxis2Placement.h"

#include <cmath>

namespace {

// How far the third column may lie from the placement's z axis (or its opposite).
constexpr double kAxisMatch = 0.00001;

IwVector3d Column(const rmatrix& m, int j) {
    return IwVector3d(m.row[0][j], m.row[1][j], m.row[2][j]);
}

} // namespace

long CvNlibObjectToTSLib::ConvertTransformation(const rmatrix& m, IwAxis2Placement& placement,
                                                bool& mirrored, IwVector3d& scale) {
    if (!m.row) {
        placement = IwAxis2Placement();
        mirrored = false;
        scale = IwVector3d(1, 1, 1);
        return 1000;
    }
    // maxRow and maxCol are highest indices, so 3 means four rows or columns. The zeros rule out a
    // perspective part.
    if (m.maxRow != 3 || m.maxCol != 3 || m.row[3][0] != 0.0 || m.row[3][1] != 0.0 ||
        m.row[3][2] != 0.0)
        return 1001;
    const double s = 1.0 / m.row[3][3];
    const double length = Column(m, 0).Length();
    if (!std::isfinite(s) || !(length > 0.0) || !std::isfinite(length))
        return 1001;
    // The first column's length serves for all three, so a third column of another length fails
    // the match below.
    const IwVector3d c0 = Column(m, 0) * (1.0 / length);
    const IwVector3d c1 = Column(m, 1) * (1.0 / length);
    const IwVector3d c2 = Column(m, 2) * (1.0 / length);
    IwAxis2Placement made;
    // The double cross product removes the part of c1 along c0: (1,0,0) and (0.1,1,0) give
    // (0,1,0).
    if (const long status = made.SetCanonical(Column(m, 3), c0, c0.Cross(c1).Cross(c0));
        status != IW_SUCCESS)
        return status;
    const IwVector3d z = made.GetZAxis();
    bool flipped = false;
    if ((z - c2).Length() <= kAxisMatch)
        flipped = false;
    else if ((z + c2).Length() < kAxisMatch)
        flipped = true;
    else
        return 1001;
    placement = made;
    mirrored = flipped;
    scale = IwVector3d(length * s, length * s, length * s);
    return 1000;
}
