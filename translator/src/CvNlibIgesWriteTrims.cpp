/*
 * Writes a trimmed surface to IGES either as entity 143, whose boundaries are 141 entities, or as
 * entity 144, whose trimming curves are 142 entities. WriteTrimmedSurface chooses between them by
 * the orientation and order of the loops and the kind of base surface. Both routes write the base
 * surface first, then the loops, then the entity that points at them, because a pointer needs a
 * directory entry number that exists. Write141 and Write142 send their curves through
 * WriteLoopCurves, which sets the gap record, bound and surface that BoundBridge reads. The gaps
 * of all loops collect in m_surfaceGaps, from which the final failure or warning text is made.
 */
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"
#include "CvStdAutoPtr.h"

#include "nlib/geometry.h"

#include <cmath>

namespace {

// The boundary entity gives 1 to model space and 2 to parameter space, the object model the
// other way round.
int BoundaryPreference(std::uint32_t preference) {
    // Parameter space becomes 2 and model space 1; a value that is neither passes through
    // unchanged. Write142 writes the object model's number directly and must not use this mapping.
    switch (preference) {
    case CvNlibTrimLoopPreferenceParameterSpace:
        return 2;
    case CvNlibTrimLoopPreferenceModelSpace:
        return 1;
    default:
        return static_cast<int>(preference);
    }
}

// The size of surface for one unit of its parameters, by which a straight whose ends lie off its
// domain, where the surface cannot be evaluated, is measured: the diagonal of its box over that
// of its parameter rectangle; 1 where either is unknown.
double SizePerParameter(const CvNlibSurface& surface) {
    minmaxbox box{};
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    double size = 0.0;
    // The calls run in this order because G_boxdia needs the filled box; the first failure ends
    // the test and gives the neutral factor 1.
    if (surface.GetMinMaxBox(box) != 1000 || G_boxdia(&box, &size) != 0 ||
        surface.GetParameterRange(umin, umax, vmin, vmax) != 1000)
        return 1.0;
    const double parameters = std::hypot(umax - umin, vmax - vmin);
    // For a box diagonal of 50 and parameter ranges of 3 by 4, the rectangle's diagonal is 5 and
    // the factor 10, so a parameter gap of 0.002 counts as 0.02. Requiring both values to be
    // positive avoids a division by zero and a factor of 0, which would make any gap look closed.
    return parameters > 0.0 && size > 0.0 ? size / parameters : 1.0;
}

} // namespace

// Inverted wrappers are peeled off first, however deeply nested, so an inverted cylinder counts as
// a cylinder. A null surface, or a wrapper around null, gives false.
bool CvNlibIgesCreator::IsElementarySurface(const CvNlibSurface* s) {
    while (s && s->GetMinorType() == CvNlibSurfaceMinorInverted)
        s = static_cast<const CvNlibInvertedSurface*>(s)->GetBaseSurface();
    if (!s)
        return false;
    switch (s->GetMinorType()) {
    case CvNlibSurfaceMinorPlane:
    case CvNlibSurfaceMinorCylinder:
    case CvNlibSurfaceMinorCone:
    case CvNlibSurfaceMinorSphere:
    case CvNlibSurfaceMinorTorus:
        return true;
    default:
        return false;
    }
}

// Writes the surface as an independent entity, with subordinate and use both 0, and drops its
// directory entry number.
long CvNlibIgesCreator::WriteTrimmedSurface(const CvNlibTrimmedSurface* s) {
    unsigned de = 0;
    return WriteTrimmedSurface(s, 0, 0, de);
}

long CvNlibIgesCreator::WriteTrimmedSurface(const CvNlibTrimmedSurface* s, unsigned subordinate,
                                            unsigned use, unsigned& de) {
    // The record adds up over the loops of one surface, so it must start empty or the gaps of the
    // surface before would be reported again.
    m_surfaceGaps = CvBridgedGaps();
    const bool oriented = s->AreTrimLoopsCorrectlyOriented();
    long status = 1001;
    // An elementary base with oriented loops goes out as 143. Otherwise 144 is preferred if the
    // loops are ordered, and 143 remains the fallback for loops that are only oriented. With
    // neither property, status stays 1001 and nothing is written.
    if (oriented && IsElementarySurface(s->GetSurface()))
        status = Write143(s, subordinate, use, de);
    else if (s->AreTrimLoopsCorrectlyOrdered())
        status = Write144(s, subordinate, use, de);
    else if (oriented)
        status = Write143(s, subordinate, use, de);
    char text[256];
    // A refused gap takes precedence over the warning and replaces the failure text, while status
    // keeps the code of the write. Bridged gaps are worth a warning only when the surface was
    // written.
    if (m_surfaceGaps.refused > 0.0) {
        m_surfaceGaps.RefusalText(text);
        NoteFailure(text);
    } else if (status == 1000 && m_surfaceGaps.count > 0) {
        m_surfaceGaps.WarningText(WritingTolerance(), text);
        return NoteWarning(text);
    }
    return status;
}

long CvNlibIgesCreator::Write143(const CvNlibTrimmedSurface* s, unsigned subordinate, unsigned use,
                                 unsigned& de) {
    if (!s->AreTrimLoopsCorrectlyOriented() || !s->GetSurface())
        return 1001;
    unsigned surfaceDE = 0;
    long status = WriteSurface(s->GetSurface(), 1, use, surfaceDE);
    if (status != 1000)
        return status;
    // Decided once for the whole surface, since the type number in the 143 record speaks for all
    // its boundaries.
    const bool withParameterCurves =
        s->GetSurface()->NurbsParameterizationCorrect() && s->HasParameterSpaceLoops();
    const CvStdVector<CvNlibTrimLoop*>& loops = s->GetTrimLoops();
    CvStdVector<unsigned> boundaries;
    for (unsigned i = 0; i < loops.size(); ++i) {
        unsigned boundary = 0;
        if ((status = Write141(loops[i], s->GetSurface(), withParameterCurves, surfaceDE, 1, use,
                               boundary)) != 1000 ||
            (status = CvAppendDE(boundaries, boundary)) != 1000)
            return status;
    }
    // m_modelSpaceLoopsOnly also stops Write141 from writing parameter curves, so the type must
    // drop to 0 with it to agree with the boundaries.
    const int type = withParameterCurves && !m_modelSpaceLoopsOnly ? 1 : 0;
    return WriteEntity(
        143, 0, subordinate, use, s->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            // Each field is added only while result is 1000, so the first failure skips the rest
            // and is what the entity writer receives.
            long result = aid.AddInteger(type);
            if (result == 1000)
                result = aid.AddPointer(static_cast<int>(surfaceDE));
            if (result == 1000)
                result = aid.AddInteger(static_cast<int>(boundaries.size()));
            for (unsigned i = 0; result == 1000 && i < boundaries.size(); ++i)
                result = aid.AddPointer(static_cast<int>(boundaries[i]));
            return result;
        },
        de);
}

// The ends must lie less than ten writing tolerances apart: at a tolerance of 0.001, a gap of
// 0.009 is closed and one of 0.011 is open. A loop without a model-space curve, or whose end
// points cannot be had, counts as open.
bool CvNlibIgesCreator::IsLoopClosed(const CvNlibTrimLoop* loop) const {
    const CvNlibCurve* model = loop->GetModelSpaceLoop();
    point start{};
    point end{};
    if (!model || model->GetEndPoints(start, end) != 1000)
        return false;
    return Distance(start, end) < 10.0 * WritingTolerance();
}

// Prefers a curve lifted from parameter space when the loop says its model-space curve derives
// from it, and otherwise writes the loop's own curve. A loop without an own curve gives 1001; no
// lift is tried for it.
long CvNlibIgesCreator::WriteModelSpaceLoop(const CvNlibTrimLoop* loop,
                                            const CvNlibSurface* surface, bool closed,
                                            unsigned& de) {
    const CvNlibCurve* own = loop->GetModelSpaceLoop();
    if (own && loop->DerivesModelSpaceCurve(surface, 10.0 * WritingTolerance())) {
        CvNlibCurve* made = nullptr;
        long status = loop->MakeLiftedCurve(surface, made);
        // Owns the lifted curve from here on, so it is freed on each way out, including a failed
        // WriteCurve.
        const CvStdAutoPtr<CvNlibCurve> lifted(made);
        if (status == 1000)
            status = WriteCurve(made, closed, 1, 0, de);
        // A parameter-space curve that cannot be carried onto the surface leaves the loop's own.
        if (status == 1000 || status == 1002)
            return status;
        // The lift's failure reason is taken out here, as the outcome now depends on the loop's
        // own curve.
        TakeFailureReason();
    }
    return own ? WriteCurve(own, closed, 1, 0, de) : 1001;
}

long CvNlibIgesCreator::Write141(const CvNlibTrimLoop* loop, const CvNlibSurface* surface,
                                 bool withParameterCurve, unsigned surfaceDE, unsigned subordinate,
                                 unsigned use, unsigned& de) {
    const bool closed = IsLoopClosed(loop);
    const bool writeParameter =
        withParameterCurve && loop->GetParameterSpaceLoop() && !m_modelSpaceLoopsOnly;
    unsigned modelDE = 0;
    unsigned parameterDE = 0;
    // The model curve is always requested here, and written first, because the 141 record below
    // points to it unconditionally.
    if (const long status = WriteLoopCurves(loop, surface, closed, true, writeParameter, false,
                                            modelDE, parameterDE);
        status != 1000)
        return status;
    const int preference = m_modelSpaceLoopsOnly ? 1 : BoundaryPreference(loop->GetPreference());
    return WriteEntity(
        141, 0, subordinate, use, loop->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            long result = 1000;
            for (int value : {writeParameter ? 1 : 0, preference})
                if (result == 1000)
                    result = aid.AddInteger(value);
            if (result == 1000)
                result = aid.AddPointer(static_cast<int>(surfaceDE));
            // One model-space curve is written per boundary, so the count is fixed at 1.
            if (result == 1000)
                result = aid.AddInteger(1);
            if (result == 1000)
                result = aid.AddPointer(static_cast<int>(modelDE));
            // The second value is the number of parameter curves that follow; it is 0 exactly when
            // the pointer below is left out.
            for (int value : {1, writeParameter ? 1 : 0})
                if (result == 1000)
                    result = aid.AddInteger(value);
            if (result == 1000 && writeParameter)
                result = aid.AddPointer(static_cast<int>(parameterDE));
            return result;
        },
        de, false);
}

long CvNlibIgesCreator::Write144(const CvNlibTrimmedSurface* s, unsigned subordinate, unsigned use,
                                 unsigned& de) {
    if (!s->AreTrimLoopsCorrectlyOrdered() || !s->GetSurface())
        return 1001;
    const CvNlibSurface* base = s->GetSurface();
    unsigned surfaceDE = 0;
    long status = WriteSurface(base, 1, use, surfaceDE);
    if (status != 1000)
        return status;
    // Offset surfaces are let through even when their NURBS parameterization does not match;
    // Write143 makes no such exception.
    const bool parameterCurvesAllowed =
        base->NurbsParameterizationCorrect() || base->GetMinorType() == CvNlibSurfaceMinorOffset;
    const CvStdVector<CvNlibTrimLoop*>& loops = s->GetTrimLoops();
    CvStdVector<unsigned> curves;
    for (unsigned i = 0; i < loops.size(); ++i) {
        unsigned onSurface = 0;
        if ((status = Write142(loops[i], base, surfaceDE, !parameterCurvesAllowed, 1, use,
                               onSurface)) != 1000 ||
            (status = CvAppendDE(curves, onSurface)) != 1000)
            return status;
    }
    // Without a natural outer boundary the first loop is the outer one.
    const bool natural = s->IsOuterTrimLoopNatural() || curves.size() == 0;
    // With three loops and no natural boundary, the record holds 1, 2, a pointer to curves[0],
    // then curves[1] and curves[2]. With a natural boundary it holds 0, 3, a null pointer, then
    // all three. A surface without loops counts as natural, which keeps curves[0] from being read
    // when empty.
    const unsigned firstInner = natural ? 0 : 1;
    return WriteEntity(
        144, 0, subordinate, use, s->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddPointer(static_cast<int>(surfaceDE));
            for (int value : {natural ? 0 : 1, static_cast<int>(curves.size() - firstInner)})
                if (result == 1000)
                    result = aid.AddInteger(value);
            if (result == 1000)
                result = aid.AddPointer(natural ? 0 : static_cast<int>(curves[0]));
            for (unsigned i = firstInner; result == 1000 && i < curves.size(); ++i)
                result = aid.AddPointer(static_cast<int>(curves[i]));
            return result;
        },
        de);
}

long CvNlibIgesCreator::Write142(const CvNlibTrimLoop* loop, const CvNlibSurface* surface,
                                 unsigned surfaceDE, bool withoutParameterCurve,
                                 unsigned subordinate, unsigned use, unsigned& de) {
    const CvNlibCurve* model = loop->GetModelSpaceLoop();
    const CvNlibCurve* parameter = loop->GetParameterSpaceLoop();
    const bool parameterWanted = !withoutParameterCurve && parameter;
    // Each restriction yields when it would drop the only usable curve: a loop without a wanted
    // parameter curve still gets its model curve, and one without a model curve its parameter
    // curve.
    const bool writeModel = model && !(m_parameterSpaceLoopsOnly && parameterWanted);
    const bool writeParameter = parameterWanted && !(m_modelSpaceLoopsOnly && model);
    if (!writeModel && !writeParameter)
        return 1001;
    const bool closed = IsLoopClosed(loop);
    unsigned parameterDE = 0;
    unsigned modelDE = 0;
    if (const long status = WriteLoopCurves(loop, surface, closed, writeModel, writeParameter, true,
                                            modelDE, parameterDE);
        status != 1000)
        return status;
    return WriteEntity(
        142, 0, subordinate, use, loop->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddInteger(0);
            // A curve that was not written leaves its number at 0, which goes out as a null
            // pointer, so the fields keep their positions.
            for (unsigned pointer : {surfaceDE, parameterDE, modelDE})
                if (result == 1000)
                    result = aid.AddPointer(static_cast<int>(pointer));
            return result == 1000 ? aid.AddInteger(static_cast<int>(loop->GetPreference()))
                                  : result;
        },
        de, false);
}

long CvNlibIgesCreator::WriteLoopCurves(const CvNlibTrimLoop* loop, const CvNlibSurface* surface,
                                        bool closed, bool writeModel, bool writeParameter,
                                        bool parameterFirst, unsigned& modelDE,
                                        unsigned& parameterDE) {
    CvBridgedGaps modelGaps, parameterGaps;
    // Bound and surface must be set before either curve is written, since BoundBridge judges
    // bridges in both spaces by them.
    m_loopGapBound = CvBridgeableGap(*loop, surface, WritingTolerance());
    m_loopSurface = surface;
    long status = 1000;
    for (int pass = 0; status == 1000 && pass < 2; ++pass) {
        // With parameterFirst true, pass 0 writes the parameter curve and pass 1 the model curve;
        // with false the order is reversed. A failed first pass prevents the second.
        if ((pass == 0) == parameterFirst) {
            m_curveGaps = &parameterGaps;
            if (writeParameter)
                status = WriteCurve(loop->GetParameterSpaceLoop(), closed, 1, 5, parameterDE);
        } else {
            m_curveGaps = &modelGaps;
            if (writeModel)
                status = WriteModelSpaceLoop(loop, surface, closed, modelDE);
        }
    }
    // The pointer refers to a local record and must not outlive this call. The gaps are added even
    // after a failure, so that a refusal reaches WriteTrimmedSurface.
    m_curveGaps = nullptr;
    m_surfaceGaps.AddLoop(modelGaps, parameterGaps);
    return status;
}

// Checks the fillers one by one and stops at the first that fails; an empty map gives 1000.
long CvNlibIgesCreator::BoundBridges(const CvStdMap<unsigned, CvNlibCurve*>& fillers,
                                     bool parameterSpace) {
    for (const auto* pair = fillers.begin(); pair != fillers.end(); ++pair) {
        point a{}, b{};
        long status = pair->second->GetEndPoints(a, b);
        if (status != 1000 || (status = BoundBridge(a, b, parameterSpace)) != 1000)
            return status;
    }
    return 1000;
}

// Measures the bridge from a to b as a length in model space where it can, so that parameter gaps
// are held to the same tolerance as model gaps. m_curveGaps must point to a record when this is
// called.
long CvNlibIgesCreator::BoundBridge(const point& a, const point& b, bool parameterSpace) {
    double width = Distance(a, b);
    double tolerance = WritingTolerance();
    point onA{}, onB{};
    if (parameterSpace && !m_loopSurface)
        // A curve in the parameters of no known surface: in its own space.
        tolerance = kIgesParameterSpaceTolerance;
    else if (parameterSpace && m_loopSurface->Evaluate(a.x, a.y, onA) == 1000 &&
             m_loopSurface->Evaluate(b.x, b.y, onB) == 1000)
        width = Distance(onA, onB);
    else if (parameterSpace)
        width *= SizePerParameter(*m_loopSurface);
    return m_curveGaps->Add(width, tolerance, m_loopGapBound) ? 1000 : 1001;
}
