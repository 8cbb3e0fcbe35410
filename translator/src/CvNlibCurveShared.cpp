/*
 * Orders and mirrors the angles of arcs, and finishes NURBS curves by reversing, transforming or
 * joining them. The functions keep no state between calls: everything passes through their
 * arguments, and 1000 reports success. Angles are in radians and are shifted only by whole turns,
 * so the points they denote stay the same.
 */
#include "CvNlibCurveShared.h"

#include "CvCommon.h"
#include "CvNlibCurve.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/workspace.h"

#include "nlib/evaluation.h"
#include "nlib/matrix.h"
#include "nlib/splitting.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Adds whole turns to angle while it stays below limit (or at it, when strictly is false).
// Stops when a turn no longer changes a value that large.
void AddTurnsWhileBelow(double& angle, double limit, bool orEqual) {
    // Both comparisons are false for NaN, so the loop ends at once and the final test in
    // NormalizeArcAngles reports the value.
    while (angle < limit || (orEqual && angle == limit)) {
        const double next = angle + kTwoPi;
        if (next == angle)
            return;
        angle = next;
    }
}

} // namespace

long NormalizeArcAngles(double& start, double& end) {
    AddTurnsWhileBelow(start, 0.0, false);
    // For start = -1 and end = -2, start becomes 5.283 and end passes 4.283 to reach 10.566. Equal
    // angles become a full turn.
    AddTurnsWhileBelow(end, start, true);
    return start < end ? 1000 : 1001;
}

long MirroredArcSystem(const CvCoordinateSystem& system, CvCoordinateSystem& mirrored) {
    const point& y = system.GetYAxis();
    return mirrored.SetSystem(system.GetOrigin(), system.GetXAxis(),
                              CvMakeVector(-y.x, -y.y, -y.z));
}

long ReverseArc(const CvCoordinateSystem& system, double start, double end,
                CvCoordinateSystem& mirrored, double& reversedStart, double& reversedEnd) {
    const long status = MirroredArcSystem(system, mirrored);
    if (status != 1000)
        return status;
    // Negating swaps the roles of the limits: 1 to 2 becomes -2 to -1. The loop then raises both
    // together to 4.283 and 5.283, which keeps the sweep at 1.
    reversedStart = -end;
    reversedEnd = -start;
    while (reversedStart < 0.0) {
        const double next = reversedStart + kTwoPi;
        if (next == reversedStart)
            break;
        reversedStart = next;
        reversedEnd += kTwoPi;
    }
    AddTurnsWhileBelow(reversedEnd, reversedStart, true);
    return 1000;
}

long TransformArcSystem(CvCoordinateSystem& system, const rmatrix* m, double& xRadius,
                        double& yRadius) {
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
    const long status = system.Transform(m, sx, sy, sz);
    if (status == 1000) {
        // Each radius takes the factor of its own axis; sz is not used, since the arc has no
        // extent along Z.
        xRadius *= sx;
        yRadius *= sy;
    }
    return status;
}

long ApplyOrientationAndTransformation(curve* out, bool reversed, const rmatrix& m, stacks* ws) {
    if (reversed && N_currev(out, out, ws) != 0)
        return 1001;
    if (M_isrman(&m) == 0)
        N_curtra(out, &m);
    return 1000;
}

long JoinNurbsPieces(stacks* ws, double tolerance, const CvStdVector<curve*>& pieces, curve*& out) {
    CvNlibStack scratch;
    const unsigned count = pieces.size();
    if (count == 0)
        return 1001;
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    // A single piece is copied, not handed back, because it may sit on a stack that is released
    // before ws, as in JoinAcrossNurbsSeam.
    if (count == 1)
        return U_curcop(pieces[0], out, ws) == 0 ? 1000 : 1001;
    curve** array = S_getcua(count, scratch());
    if (!array) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    for (unsigned i = 0; i < count; ++i)
        array[i] = pieces[i];
    // The first argument is the highest index, not the count, so three pieces pass 2.
    return N_igs102(count - 1, array, 6, tolerance, out, scratch(), ws) == 0 ? 1000 : 1001;
}

long BaseTypeString(const char* prefix, const CvNlibCurve* base, CvStdString& text) {
    if (!base)
        return 1001;
    CvStdString name;
    const long status = base->GetTypeString(name);
    if (status != 1000)
        return status;
    text = prefix;
    text += name;
    return text.IsOkay();
}
