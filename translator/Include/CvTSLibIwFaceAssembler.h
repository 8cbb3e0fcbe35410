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

class CvTSLibContext;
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
