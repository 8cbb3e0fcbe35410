#pragma once

// The healing tools of the kit-side import: static operations on kit B-reps, faces and
// parameter-space (UV) trim curves that measure and adjust tolerances and repair trim curves at
// the seams of closed surfaces. Every operation returns 1000 on success or the first failing kit
// status; none keeps state.

#include "IwExtent.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

class IwBSplineCurve;
class IwBrep;
class IwContext;
class IwCurve;
class IwEdgeuse;
class IwFace;
class IwLoop;
class IwLoopuse;
class IwRegion;
class IwSurface;

// The edge tolerances raised where a file's geometry does not hold within what the file gives:
// how many edges, the largest tolerance given and how many times what the file claims for its
// edge that was.
struct CvToleranceRaises {
    unsigned long edges = 0;
    double largest = 0.0;
    double largestRatio = 0.0;

    // The largest tolerance an edge is raised to where the file claims claimed for it: a sender
    // ends its curves at their vertices, as it closes its loops, to within a few of its
    // tolerances (ClosingGap), and two edges each that far off a point stand twice that apart.
    static double Limit(double claimed);
    // Counts one edge raised to raised where the file claims claimed (> 0) and its geometry
    // would hold within allowed if it met that claim; a raise to no more than allowed is within
    // what the file gives and is not counted.
    void Add(double raised, double claimed, double allowed);
};

class CvTSLibTrimmingTools {
public:
    // --- Trimming a surface with loops of curves. counts gives the number of curves of each
    // loop (the outer loop first), the loops' curves follow one another in curves, orientations
    // says per curve 1 forward, 2 reversed; points, domain and orientation go to the kit's face
    // maker. The curves and the surface are taken over: every failure before the face is made
    // deletes them (the curves' entries become null), afterwards they belong to the faces. The
    // faces stay in the region's B-rep whatever the outcome. 1006 for a missing region or one
    // without a B-rep.

    // A new B-rep of tolerance, handed out in brep even when trimming fails (1002 and null when
    // it cannot be made), trimmed on its infinite region as the region form does.
    static long TrimSurfaceWithModelSpaceCurves(
        const IwContext& context, double tolerance, const IwTA<unsigned long>& counts,
        IwTA<IwCurve*>& curves, const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& points,
        IwSurface* surface, const IwExtent2d& domain, IwOrTy orientation, int unused, int repair,
        int splitSeams, IwBrep*& brep);
    // Model-space loops: a surface with a tangent break becomes a face per smooth piece when
    // repair is non-zero and is refused (1001) otherwise. The faces are healed by CleanUpModelTrim
    // at tolerance, then 10 and 100 times it, until they pass CheckFaces at tolerance; the last
    // check's status when none passes. With a tolerance of 0 or less no clean-up pass runs. After
    // a passing check (or none run) the B-rep's tolerances are adjusted.
    static long TrimSurfaceWithModelSpaceCurves(const IwContext& context, IwRegion* region,
                                                double tolerance, const IwTA<unsigned long>& counts,
                                                IwTA<IwCurve*>& curves,
                                                const IwTA<IwOrTy>& orientations,
                                                const IwTA<IwVector3d>& points, IwSurface* surface,
                                                const IwExtent2d& domain, IwOrTy orientation,
                                                int unused, int repair, int splitSeams);
    static long TrimSurfaceWithParameterSpaceCurves(
        const IwContext& context, double tolerance, const IwTA<unsigned long>& counts,
        IwTA<IwBSplineCurve*>& uvCurves, const IwTA<IwOrTy>& orientations,
        const IwTA<IwVector3d>& points, IwSurface* surface, const IwExtent2d& domain,
        IwOrTy orientation, int unused, int keepOrder, IwBrep*& brep);
    // Parameter-space loops (B-spline curves): curves degenerate on the surface are dropped and
    // deleted; with keepOrder zero the loops are oriented first and the faces repaired with
    // FixTrimLoopOrientation, otherwise taken as they come and repaired with FixTrimLoopOrder.
    // One CheckFaces at tolerance decides; no tolerance escalation.
    static long TrimSurfaceWithParameterSpaceCurves(
        const IwContext& context, IwRegion* region, double tolerance,
        const IwTA<unsigned long>& counts, IwTA<IwBSplineCurve*>& uvCurves,
        const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& points, IwSurface* surface,
        const IwExtent2d& domain, IwOrTy orientation, int unused, int keepOrder);
    // One clean-up pass at tolerance over faces: with splitSeams the faces are split at their
    // seams (new faces appended to faces), the B-rep's edges at poles; then each face gets its
    // missing UV trim curves and the seam, gap (1e-6) and loop repairs that repair selects.
    static long CleanUpModelTrim(const IwContext& context, IwBrep* brep, double tolerance,
                                 int unused, int repair, int splitSeams, IwTA<IwFace*>& faces);
    // Cuts off a knot span shorter than 1e-7 at either end of each kit B-spline edge curve of
    // face where it starts or ends the edge (the curve keeps its natural interval), and makes a
    // rational degree-1 curve of a single span a straight line.
    static long CleanGeneratedEdgeCurves(IwFace* face);
    // Cuts curve down to interval, then stretches the piece back over the curve's former
    // natural interval. 1001 when NLib refuses.
    static long TrimCurveToInterval(IwBSplineCurve& curve, const IwExtent1d& interval);
    // Copies each loop's curves that are not degenerate on surface (with their orientations)
    // and the number kept per loop; the curves dropped are deleted and their entries set to
    // null. 1001 for a loop left without curves, a missing curve, or counts
    // that do not add up to the curves.
    static long CopyNonDegenerate(const IwTA<unsigned long>& counts,
                                  IwTA<IwBSplineCurve*>& uvCurves, const IwTA<IwOrTy>& orientations,
                                  const IwSurface& surface, double tolerance,
                                  IwTA<unsigned long>& keptCounts, IwTA<IwCurve*>& keptCurves,
                                  IwTA<IwOrTy>& keptOrientations);
    // smooth 0 when the surface has a tangent break in u or v; 1001 when its pieces do not
    // even meet.
    static long SurfaceContinuityCheck(const IwSurface& surface, int& smooth);
    // Makes curve the three-dimensional straight line from start to end over its own natural
    // interval: degree 1, not rational.
    static long ReplaceCurveWithStraight(IwBSplineCurve& curve, const IwVector3d& start,
                                         const IwVector3d& end);

    // --- Seam and pole splitting. Faces on closed surfaces are cut along their seams so that
    // each lies in one period of the parameter plane; edges passing through a pole are split
    // there. tolerance is a model-space distance; the faces a split makes are appended to
    // newFaces. While a split works the B-rep's local-edits and make-composites options are 1;
    // they get their old values back on every path.

    // Checks every face first (a surface owned by its face, else 1001 and nothing split), then
    // splits each face in B-rep order (keepTrimCurves as for SplitAtSeamsInternal); the first
    // failing status ends it.
    static long SplitAtSeams(const IwContext& context, double tolerance, IwBrep* brep,
                             IwTA<IwFace*>& newFaces, int splitAtMiddle,
                             bool keepTrimCurves = false);
    static long SplitAtSeams(const IwContext& context, double tolerance, IwFace* face,
                             IwTA<IwFace*>& newFaces, int splitAtMiddle);
    // Cuts face along the seam iso-lines of its surface (u first, then v; with splitAtMiddle
    // also along the middle iso-line of each closed direction) with the larger of tolerance and
    // the face's tolerance. The face's UV trim curves are cleared first, on a surface without
    // seams too, and remade (with the new faces') only when it is split: the caller remakes them
    // otherwise. A face whose seams cross no boundary while a loop is an outer boundary in the
    // plane (or one loop alone does not close) is left as it is; one with no such boundary gets
    // the surface's natural boundary as its outer loop first. With keepTrimCurves the caller
    // vouches that the face's trim curves run along their edges: a face on a surface without
    // seams keeps them, and when every use holds one inside the surface's domain they are read
    // for the decisions and kept by a face the split leaves as it is (its seams run along its
    // edges or miss it). 1001 for a face without a surface; a failing kit status is passed on.
    static long SplitAtSeamsInternal(const IwContext& context, double tolerance, IwFace* face,
                                     IwTA<IwFace*>& newFaces, int splitAtMiddle,
                                     bool keepTrimCurves = false);
    // Splits the edges of every face (after the same check as SplitAtSeams) at the poles of
    // their surfaces: the middles of the domain's sides where the surface collapses. An edge is
    // split at the point nearest the pole when that is a foot within 10 times tolerance, lies
    // strictly inside the edge, and leaves both pieces at least twice tolerance long.
    static long SplitAtPoles(const IwContext& context, double tolerance, IwBrep* brep);
    static long SplitAtPoles(const IwContext& context, double tolerance, IwFace* face);

    // --- UV trim curve upkeep.

    // Makes the missing UV trim curves of the face's uses, keeping those it has. A kit 1001 (an
    // edge that cannot be dropped) becomes 2323; every failure is reported to the kit's error
    // hook and returned. The B-rep form stops at the first failing face.
    static long CreateUVTrimCurves(const IwFace* face);
    static long CreateUVTrimCurves(const IwBrep* brep);
    // The same for one face read from a file, whose edges may lie farther off the face's surface
    // than their tolerance allows (outside its bounds, say): where the kit cannot drop such an
    // edge, the edge takes the least of its tolerance times 4, 16, 64 and so on with which the
    // kit can, up to CvToleranceRaises::Limit of what the file claims there (the larger of its
    // vertices' tolerances and the B-rep's), each such edge counted in raises, and the kit is
    // asked once more. An edge that needs more is left as it is. Only the last answer is
    // reported.
    static long CreateUVTrimCurvesRaisingTolerances(IwFace* face, CvToleranceRaises& raises);
    // The same for the faces that lack some UV trim curve only: a face whose uses all have one
    // is left as it is, without asking the kit; the kit's failure to list the uses is reported
    // and returned.
    static long CreateMissingUVTrimCurves(const IwFace* face);
    static long CreateMissingUVTrimCurves(const IwBrep* brep);
    // Takes the UV trim curves from every use of every edge of the face (the neighbours' uses
    // along shared edges too), each curve deleted once.
    static void ClearUVTrimCurves(const IwFace* face);
    static void ClearUVTrimCurves(const IwBrep* brep);
    // Clears, then creates.
    static long RedropUVTrimCurves(const IwFace* face);
    static long RedropUVTrimCurves(const IwBrep* brep);
    // 1 when every edge use of the loop's upward use (or of every loop of the face, of every
    // face of the B-rep) has a UV trim curve, its own or its mate's.
    static int AreUVCurvesPresent(const IwLoop* loop);
    static int AreUVCurvesPresent(const IwFace* face);
    static int AreUVCurvesPresent(const IwBrep* brep);

    // --- Tolerance estimation and adjustment. Distances and lengths are model-space values.

    // Raises the B-rep tolerance to a nine-hundredth of the largest edge tolerance when that is
    // more than 1000 times the B-rep tolerance. 1001 (nothing changed) for a null B-rep or an
    // edge tolerance more than 100000 times the B-rep tolerance.
    static long AdjustBrepTolerance(IwBrep* brep);
    // Lowers the tolerance of each edge that claims more than AdjustBrepTolerance accepts (more
    // than 100000 times the B-rep tolerance) to the least of the B-rep tolerance times 1, 4, 16
    // and so on, below its claim, within which the UV trim curve of every use of it runs along
    // it on its face: a claim is an upper bound, and one that the geometry does not need must
    // not stop the B-rep from being made. An edge with a use without a curve of its own, or
    // whose curves need as much as it claims, keeps its claim. 1001 for a null B-rep.
    static long LowerUnneededEdgeTolerances(IwBrep* brep);
    // Sets every edge's tolerance to the larger of the B-rep tolerance and twice the largest
    // deviation of the edge from the surfaces of its faces, found by dropping the edge into the
    // parameter space of each face along which it runs forward (edges that cannot be dropped
    // there keep the B-rep tolerance). 1005, reported to the kit's error hook before anything
    // changes, when a face has no surface or its surface no owner; 1001 for a null B-rep.
    static long EstimateTolerances(IwBrep* brep);
    // The distance from point to the nearest of its perpendicular feet on surface (over its
    // natural domain, feet found within tolerance of the domain's sides); 0 when there is none.
    static long FindPointDistanceToSurface(const IwVector3d& point, const IwSurface& surface,
                                           double tolerance, double& distance);
    // The largest FindPointDistanceToSurface of samples points spread evenly over curve's
    // natural interval, its ends included. 1001 for fewer than two samples.
    static long SampledDistanceToSurface(const IwCurve& curve, const IwSurface& surface,
                                         double tolerance, unsigned samples, double& distance);
    // The length on surface of the UV curve: the model-space polyline through the surface points
    // of samples points spread evenly over the curve (clamped into the surface's natural
    // domain). 1001 for fewer than two samples.
    static long ApproximateLengthThroughSurface(const IwBSplineCurve& uvCurve,
                                                const IwSurface& surface, unsigned samples,
                                                double& length);
    // Whether uvCurve runs along curve on surface: its natural interval is interval (within
    // rounding) and, at even steps of each of its knot spans (about 32 over the curve, 2 to four
    // times its degree in a span), its surface point lies within tolerance of curve's point at the
    // same parameter. A point of uvCurve outside the surface's domain, or one that cannot be
    // evaluated, answers false. When both curves are of degree 1 and unweighted and the surface
    // is an affine plane, the distance between the two is largest at a knot of either curve or an
    // end, and the comparison is made there only, with the surface point in closed form.
    static long IsUVCurveAlongCurve(const IwCurve& uvCurve, const IwSurface& surface,
                                    const IwCurve& curve, const IwExtent1d& interval,
                                    double tolerance, bool& along);
    // Whether the UV curve shrinks to nothing on surface: a 3-sample length above 10 times
    // tolerance says no at once, otherwise the curve is degenerate when its 7-sample length is
    // at most tolerance.
    static long IsCurveOnSurfaceDegenerate(const IwBSplineCurve& uvCurve, const IwSurface& surface,
                                           double tolerance, int& degenerate);

    // --- Seam edge repair. On a surface closed in u or v a seam edge exists twice in the
    // parameter plane, once at each bound of the closed direction; these operations find loops
    // whose consecutive edge uses jump across such a seam and move or turn the offending UV trim
    // curves in place. An edge use's UV curve is its own or, when it has none, its mate's; a use
    // without a B-spline UV curve gives 1001. Directions: 0 u, 1 v.

    // Moves the UV curve of every seam edge use of every loop of face that lies at the wrong
    // bound to the other one, keeping its running range and direction. changed is 1 when a
    // curve moved. Faces on surfaces closed in neither direction are left alone.
    static long FixMisplacedEdgeOnSeam(IwFace* face, int& changed);
    // Repairs the seam edge uses and full-period edge uses of face's outer loop that run the
    // wrong way: seam lines at the wrong bound are mirrored to the other, and a straight edge
    // running from one bound to the other against its neighbours is reversed. Loops without
    // seam uses, or made of them alone, are left alone.
    static long FixBackwardsOuterLoopOnSeam(IwFace* face, int& changed);
    // Closes the gaps between consecutive edge uses of every loop of face (or of loop) that are
    // above 0 and below twice gapTolerance in the parameter plane, moving both ends to the
    // midpoint. changed is 1 when a gap closed.
    static long FixTrimLoopTinyParameterSpaceGaps(IwFace* face, double gapTolerance, int& changed);
    static long FixTrimLoopTinyParameterSpaceGaps(IwLoop* loop, double gapTolerance, int& changed);
    // Closes the gaps in the parameter plane, up to a thousandth of the domain's diagonal wide,
    // between consecutive edge uses of every loop of face whose ends lie on the surface more than
    // tolerance apart, each within its vertex's tolerance (at least tolerance) of their shared
    // vertex and on the same side of any seam: both ends move to the midpoint. changed is 1 when
    // a gap closed.
    static long CloseLoopGapsAtVertices(IwFace* face, double tolerance, int& changed);

    // The edge use uvCurve runs from a to b (its UV ends in the use's direction) after a jump
    // from c, the end of the use before; isoTolerance holds the per-direction distances below
    // which coordinates count as equal. When the jump crosses the seam of direction alone and
    // the use lies within a tenth of the domain's width of one bound, the curve becomes the
    // straight line at the other bound (running as before: forward says whether the curve runs
    // from a to b) and fixed is 1.
    static long CheckForMisplacedEdge(const IwSurface& surface, IwBSplineCurve& uvCurve,
                                      bool forward, unsigned direction, const IwVector2d& a,
                                      const IwVector2d& b, const IwVector2d& c,
                                      const IwVector2d& isoTolerance, IwVector2d domainMin,
                                      IwVector2d domainMax, int& fixed);
    // The edge use uvCurve starts at a after a jump from c; b, its other end, is not needed.
    // When a lies at one bound of direction, c at the same place on the other bound, and the
    // curve is an iso-line at a's bound, the curve is mirrored to the other bound and fixed is 1.
    static long CheckForBackwardsEdge(IwBSplineCurve& uvCurve, unsigned direction,
                                      const IwVector2d& a, const IwVector2d& b, const IwVector2d& c,
                                      const IwVector2d& isoTolerance, IwVector2d domainMin,
                                      IwVector2d domainMax, int& fixed);
    // Rotates edgeuses (a loop's, in running order) so that the first change between seam
    // iso-curves of surface and other uses falls at the array's end: the latest use off the seam
    // up to that change becomes the last. unchanged is 1 (nothing rotated) when no use or every
    // use is a seam iso-curve.
    static long EnsureLastEdgeuseUVCorrect(const IwSurface& surface, IwTA<IwEdgeuse*>& edgeuses,
                                           int& unchanged);

    // The ends of the edge use's UV curve in the direction of the use, with the curve's
    // parameters there.
    static long GetEdgeUVExtremes(const IwEdgeuse& edgeuse, IwVector2d& start,
                                  double& startParameter, IwVector2d& end, double& endParameter);
    static long GetEdgeUVExtremes(const IwEdgeuse& edgeuse, IwVector2d& start, IwVector2d& end);
    // The model-space points of the use's edge's vertices in the direction of the use; 1001 for
    // a vertex use.
    static long GetEdge3DExtremes(const IwEdgeuse& edgeuse, IwVector3d& start, IwVector3d& end);

    // 1 when uvCurve is an iso-line of surface: its ends agree in u (else in v) within the
    // surface's iso tolerance and every control point lies within it of their mean, which goes
    // to value with the direction to direction.
    static int IsIsoCurve(const IwSurface& surface, const IwBSplineCurve& uvCurve,
                          unsigned& direction, double& value);
    // 1 when every control point of uvCurve lies within tolerance of value in direction; 0 too
    // when the control points cannot be read.
    static int IsIsoCurve(const IwBSplineCurve& uvCurve, unsigned direction, double value,
                          double tolerance);
    // 1 when uvCurve is an iso-line of surface in a closed direction at one of its bounds.
    static int IsIsoCurveOnSeam(const IwSurface& surface, const IwBSplineCurve& uvCurve,
                                unsigned& direction, double& value);
    // Mirrors uvCurve in direction from one value to the other (coordinate c becomes
    // from + to - c); the weights of a rational curve stay as they are.
    static long MirrorCurve(IwBSplineCurve& uvCurve, unsigned direction, double from, double to);
    // Makes uvCurve the straight line from start to end over its own natural interval: degree 1,
    // two-dimensional, not rational.
    static long ReplaceCurveWithStraight(IwBSplineCurve& uvCurve, const IwVector2d& start,
                                         const IwVector2d& end);
    // Whether the straight UV segment from a to c stays near its ends on surface: its model-space
    // midpoint lies within 10 times the distance between the ends' surface points (that distance
    // taken as tolerance, at least 1e-6, where the ends meet) of a's.
    static long IsUVSegmentLocal(const IwSurface& surface, const IwVector2d& a, const IwVector2d& c,
                                 double tolerance, bool& local);

    // --- Loop order and orientation in the parameter space. A loop's orientation is 1 for the
    // way an outer loop must run, 2 for a hole's, 0 when it does not close in the parameter
    // plane; per-curve entries say 1 forward, 2 reversed.

    // Appends one orientation per loop of face, in loop order: a lone vertex loop and a slit
    // (edges all run twice by the face, none on a seam) get 2 without computation, every other
    // loop the projected orientation of its parameter-space boundary. 1001 when a loop's
    // boundary holds no curves.
    static long ComputeLoopOrientations(const IwFace& face, IwTA<IwOrTy>& orientations);
    // The orientation of the loop formed by curves first .. end - 1, each used as its entry in
    // curveOrientations says (forward past the array's end). 1001 for an empty or out-of-range
    // index range.
    static long ComputeLoopOrientation(const IwTA<IwCurve*>& curves,
                                       const IwTA<IwOrTy>& curveOrientations, unsigned long first,
                                       unsigned long end, IwOrTy& orientation);
    // curves holds loops one after another, curveCounts[i] curves for loop i. Reverses in place
    // every loop running against its role (the first one 2, a later one 1): its curves and
    // entries in the opposite order, each entry inverted. 1001 when the counts do not add up to
    // the curves or the entries are not one per curve.
    static long OrientUVLoops(const IwTA<unsigned long>& curveCounts, IwTA<IwCurve*>& curves,
                              IwTA<IwOrTy>& curveOrientations);
    // Makes every loop of face run as its role demands, the first one as the outer loop;
    // count receives the number of loops corrected.
    static long FixTrimLoopOrientation(IwFace& face, unsigned long& count);
    // Corrects loop, number loopIndex of face, against orientations (one per loop): a wrong
    // outer loop turns the whole face over and swaps 1 and 2 in every entry, a wrong inner loop
    // is turned over alone; an entry of 0 is always wrong. changed says whether it corrected.
    static long FixTrimLoopOrientation(IwFace& face, unsigned long loopIndex, IwLoop& loop,
                                       bool isOuter, IwTA<IwOrTy>& orientations, int& changed);
    // Makes the loop running as an outer boundary the face's first, turning over a face that
    // lies upside down and splitting off into faces of their own further loops that run as
    // outer boundaries while none runs as a hole; a loop running as an outer boundary inside
    // another such loop (and inside no hole) is a hole running the wrong way and is turned round
    // first; both uses of every loop get its orientation (0 read as 2). changed is 1 when loops
    // moved or were split off. 1001 for a face without loops; 1005, reported as a failed assertion,
    // when several loops run each way.
    static long FixTrimLoopOrder(IwFace& face, int& changed);
    // When the face's first loop does not hold its second within its parameter-space box, makes
    // the first later loop whose box holds the first one's the outer loop (orientation 1, the
    // former first 2) and moves it to the front; changed says whether it did.
    static long CheckOuterLoopContainsOthers(IwFace& face, int& changed);
    // relation 1 when second's parameter-space box lies within first's, else 2 when first's lies
    // within second's, else 0.
    static long LoopuseContainment(const IwLoopuse& first, const IwLoopuse& second,
                                   unsigned& relation);
    // The box of the loop use's trim curves (a mate's where a use has none; uses with neither
    // are left out), empty when there are none.
    static long GetLoopuseUVExtent(const IwLoopuse& loopuse, IwExtent2d& extent);
    // 1001 when a loop of several edges holds a closed edge shorter than 0.001.
    static long CheckLoopForMiniHourglass(const IwLoop& loop);
    // The edge uses of loop's upward use, in running order; 1001 for a loop without uses.
    static long GetLoopEdgeuses(const IwLoop& loop, IwTA<IwEdgeuse*>& uses);
    // Makes loop the first of its face by taking both its uses out of their face uses' lists
    // and putting them in front; 1006 when a use has no face use.
    static long MoveLoopToFront(IwLoop& loop);

    // --- Face and loop checks after healing: the loops must close in the parameter space and
    // run as their roles demand.

    // CheckFace on each face in order; the first status other than 1000.
    static long CheckFaces(const IwTA<IwFace*>& faces, double tolerance);
    // Makes the face's UV trim curves when a use lacks one, then fails the face (1001) when it
    // has no loops, when its first loop does not run as an outer loop or a later one does
    // (a later loop whose direction cannot be told passes); each loop's closure is checked with
    // CheckLoop. A loop's direction that contradicts its role is read again with the kit's
    // thorough face-level test before it fails the face.
    static long CheckFace(IwFace& face, double tolerance);
    // Reports to the kit's error hook (1001) every place where consecutive edge uses of the loop
    // do not meet in the parameter plane: a gap in model space above 3 × tolerance, or a jump
    // whose straight parameter-space segment is not local on surface (as across a seam). Gaps
    // are reported, never returned: 1000 unless a kit step fails.
    static long CheckLoop(const IwSurface& surface, const IwLoop& loop, double tolerance);

    // Reverses the elements of array from index first up to (not including) end.
    template <class T>
    static void ReverseArray(IwTA<T>& array, unsigned long first, unsigned long end) {
        if (end > array.GetSize())
            end = array.GetSize();
        while (first + 1 < end)
            Swap(array[first++], array[--end]);
    }
    // Rotates array left by k places: element k becomes the first.
    template <class T> static void RotateArray(IwTA<T>& array, unsigned long k) {
        const unsigned long size = array.GetSize();
        if (size == 0)
            return;
        k %= size;
        ReverseArray(array, 0, k);
        ReverseArray(array, k, size);
        ReverseArray(array, 0, size);
    }
    template <class T> static void Swap(T& a, T& b) {
        T kept = a;
        a = b;
        b = kept;
    }
    static double Min(double a, double b) { return a < b ? a : b; }

private:
    // Sets curve to the degree-1 line from start to end of dimension dim over its natural
    // interval.
    static long SetStraight(IwBSplineCurve& curve, unsigned dim, const IwVector3d& start,
                            const IwVector3d& end);
};
