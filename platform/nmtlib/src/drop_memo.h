#pragma once

// The images of the curves dropped lately, so that a drop asked again gets them without the
// search. Healing drops the edges of a face, clears the trim curves when its topology may change
// (at seams, at poles) and drops the same edges again; each drop of a B-spline edge onto a
// curved surface costs thousands of point searches.

#include "IwContext.h"
#include "IwExtent.h"
#include "IwTA.h"
#include "number_memo.h"
#include "surface_foot.h"

class IwBSplineCurve;
class IwCurve;
class IwSurface;

namespace nmtlib {

// What a drop reads: the surface's kind and record, the domain, the curve's record, the
// interval, the tolerance, and the one thing an earlier search of the same
// seeding grid leaves behind that changes later answers (the finer grid's verdict). Made only
// for B-spline curves on B-spline surfaces.
class DropKey : public NumberKey {
public:
    // False when the drop cannot be recalled.
    bool Make(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& curve,
              const IwExtent1d& interval, double tolerance, FootGrid::Answer fine);
};

// The images kept: the latest drops whose keys and pieces hold at most kBudget numbers in all.
class DropMemo {
public:
    static constexpr std::size_t kBudget = 1 << 20;

    // The pieces of the drop of key made again in context and appended to uvCurves, with its
    // distance and the finer grid's verdict after it; recalled is false when it is not kept.
    // A status other than 1000 when the pieces cannot be made (uvCurves is then as it was).
    static long Recall(const DropKey& key, const IwContext& context, bool& recalled,
                       double& distance, FootGrid::Answer& fine, IwTA<IwBSplineCurve*>& uvCurves);
    // Keeps the drop of key: its pieces (read, not taken), distance and the verdict after it. A
    // drop whose pieces cannot be read (memory runs short) is not kept; the drop stands.
    static void Keep(const DropKey& key, const IwBSplineCurve* const* pieces, unsigned long count,
                     double distance, FootGrid::Answer fine);
    // Forgets every drop kept.
    static void Forget();
};

} // namespace nmtlib
