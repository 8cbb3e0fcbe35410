/*
 * Builds a full sphere by turning a half circle, pole to pole, once round the vertical line
 * through its centre, then hands the result over as a kit B-spline surface.
 */
#include "CvMakeSphere.h"

#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvTSLibShared.h"

#include "nlib/builders.h"
#include "nlib/conics.h"

long CvMakeSphere(const IwContext& context, const IwVector3d& centre, double radius,
                  IwBSplineSurface*& sphere) {
    // Cleared first, so the early returns leave the caller a null pointer.
    sphere = nullptr;
    CvNlibStack workspace;
    const point middle{centre.x, centre.y, centre.z};
    const point up{0.0, 0.0, 1.0};
    const point across{1.0, 0.0, 0.0};
    // One unit above the centre whatever the radius, so the axis passes through both ends of the
    // meridian and they stay put as it turns.
    const point axisEnd{centre.x, centre.y, centre.z + 1.0};
    curve* meridian = nullptr;
    if (const long status = MakeRawCurve(workspace(), meridian); status != 1000)
        return status;
    // From the north pole through +x to the south pole.
    if (N_concir(&middle, &up, &across, radius, 0.0, 180.0, 2, meridian, workspace()) != 0)
        return 1001;
    surface* turned = nullptr;
    if (const long status = MakeRawSurface(workspace(), turned); status != 1000)
        return status;
    if (N_igs120(&middle, &axisEnd, meridian, 0.0, 360.0, turned, workspace()) != 0)
        return 1001;
    return CvTSLibNewBSplineSurface(context, turned, sphere, kTSLibNlibObjectSourceFile);
}
