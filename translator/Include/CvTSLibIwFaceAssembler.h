#pragma once

// Makes a kit B-rep from one analysed surface and its trim loops: puts the loops' order and
// orientation right as far as the caller leaves them open, hands everything to the trimming
// tools and checks the faces made, splitting them at their seams when they fail.
//
// Statuses: 1000 success; 1005 a continuing assertion; 2201 faces that still fail their checks
// after the seam split; 2203 loops neither ordered nor oriented; 2304 two outer loops, 2305 none
// among oriented loops. Kit, logger and trimming statuses are passed up unchanged.

#include "CvStdVector.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

class CvTSLibContext;
class IwContext;
class CvTSLibSurface;
class CvTSLibTrimLoop2d;
class CvTSLibTrimLoop3d;
class IwBSplineCurve;
class IwBrep;
class IwCurve;
class IwLoop;
class IwSurface;

class CvTSLibIwFaceAssembler {
public:
    explicit CvTSLibIwFaceAssembler(CvTSLibContext& context);
    CvTSLibIwFaceAssembler(const CvTSLibIwFaceAssembler&) = delete;
    CvTSLibIwFaceAssembler& operator=(const CvTSLibIwFaceAssembler&) = delete;
    // Deletes the curves while it still owns them, the B-rep it holds and the surface wrapper.
    ~CvTSLibIwFaceAssembler();

    // Takes the wrapper over; the assembler must not hold one yet.
    void SetSurface(CvTSLibSurface* surface);
    // Takes the loops' curves. Oriented but unordered parameter-space loops get their outer
    // loop moved to the front of loops; ordered but unoriented ones are oriented by role.
    // Model-space loops are oriented here only on a surface no better than C0; otherwise the
    // orientation (or, for unordered loops, the order) is left to the trimming.
    long SetLoops(CvStdVector<CvTSLibTrimLoop2d*>& loops, bool ordered, bool oriented);
    long SetLoops(CvStdVector<CvTSLibTrimLoop3d*>& loops, bool ordered, bool oriented);
    // After parameter-space loops on a surface that found poles late: trims the surface to the
    // loops' UV box.
    long AdjustSurface();
    // Trims the surface with the loops; the curves and kit surface belong to the trimming from
    // here on. On success the new B-rep replaces the one held; a B-rep a failed call hands back
    // is deleted and the one held kept.
    long MakeFace();
    // 1000 when every face passes; otherwise the faces are split at their seams and checked
    // again: 2201 when they still fail.
    long CheckFace();
    // ok says whether every face has loops, each well formed and running as its role demands;
    // a face that fails sends its reason.
    long CheckFace(bool& ok);

    IwBrep* GetBrep() const { return m_brep; }
    // Hands the B-rep to the caller and forgets it.
    IwBrep* ReleaseBrep();

private:
    // A loop jumps across the parameter plane (by more than half the domain) only at a seam
    // where a pole joins both ends, or on an open surface where the ends meet in model space.
    long CheckLoop(const IwSurface* surface, const IwLoop* loop, bool& ok);
    void DeleteCurves();
    template <class Loop, class Curve>
    long TakeLoops(CvStdVector<Loop*>& loops, IwTA<Curve*>& curves, bool modelSpace);

    CvTSLibContext* m_context;
    CvTSLibSurface* m_surface = nullptr;
    bool m_loopsSet = false;
    bool m_modelSpace = false;
    bool m_needsOrienting = false;
    bool m_needsOrdering = false;
    bool m_ownsCurves = true;
    IwTA<unsigned long> m_loopSizes;
    IwTA<IwCurve*> m_modelCurves;
    IwTA<IwBSplineCurve*> m_uvCurves;
    IwTA<IwOrTy> m_orientations;
    IwBrep* m_brep = nullptr;
};

// One planar face bounded by straight-edged polygons: points holds the corners of every loop,
// loop after loop (the outer one first), loopSizes the number of corners of each; each loop
// closes back to its first corner. The plane is fitted through the corners and trimmed with the
// edges at tolerance; brep receives the B-rep even when trimming fails. 1001 for loops of fewer
// than three corners, sizes that do not add up to the points, or corners that span no plane.
long CreateFacetedPlane(const IwContext& context, double tolerance, const IwTA<IwVector3d>& points,
                        const IwTA<unsigned int>& loopSizes, IwBrep*& brep);

// When a face of brep is narrower than 20 times the B-rep's tolerance, sets the tolerance of the
// B-rep, its faces, edges and vertices to a twentieth of the narrowest width. A face's width is
// measured across the line through the two points of its edges farthest apart, as twice the
// largest distance from it. 1007 (nothing changed) for a face whose edges collapse to a point,
// 1001 for a null B-rep.
long AdjustToleranceForLoopWidth(IwBrep* brep);
