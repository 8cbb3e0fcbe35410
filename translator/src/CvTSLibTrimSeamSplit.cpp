// Seam splitting of CvTSLibTrimmingTools: a face on a closed surface is cut along the seam
// iso-lines so that it lies in one period of the parameter plane, where its UV trim curves can
// be made and closed.

#include "CvTSLibTrimmingTools.h"

#include "CvTSLibTrimSplitting.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwCurveClass.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"

namespace {

// The working sizes of a split: ordinary faces fit without the lists growing.
constexpr unsigned long kVertexRoom = 30;
constexpr unsigned long kEdgeRoom = 30;
constexpr unsigned long kLoopRoom = 16;
constexpr unsigned long kIntervalRoom = 20;
constexpr unsigned long kSeamRoom = 4;

// The seam (and middle) iso-lines of a split, each with its touch flag: 1 once a piece of it
// starts or ends on a vertex or an edge of the face. The curves die with the list.
class SeamCurves {
public:
    SeamCurves() {
        m_curves.SetCapacity(kSeamRoom);
        m_touched.SetCapacity(kSeamRoom);
    }
    SeamCurves(const SeamCurves&) = delete;
    SeamCurves& operator=(const SeamCurves&) = delete;
    ~SeamCurves() {
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            delete m_curves[i];
    }

    // The iso-line at value of direction, reversed over its natural interval.
    long Add(const IwContext& context, const IwSurface& surface, IwSurfParamType direction,
             double value, double tolerance) {
        IwBSplineCurve* curve = nullptr;
        long status = surface.CreateIsoParametricCurve(context, direction, value, tolerance, curve);
        if (status != 1000)
            return status;
        IwExtent1d interval = curve->GetNaturalInterval();
        status = curve->ReverseParameterization(interval, interval);
        if (status == 1000)
            status = m_curves.Add(curve);
        if (status == 1000)
            status = m_touched.Add(0);
        if (status != 1000) {
            if (m_curves.GetSize() > m_touched.GetSize())
                m_curves.RemoveAt(m_curves.GetSize() - 1);
            delete curve;
        }
        return status;
    }

    unsigned long GetSize() const { return m_curves.GetSize(); }
    IwCurve& Curve(unsigned long i) const { return *m_curves[i]; }
    void Touch(unsigned long i) { m_touched[i] = 1; }
    // The curves touched (or not), in seam order.
    long Select(int touched, IwTA<IwCurve*>& curves) const {
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            if (m_touched[i] == touched)
                if (const long status = curves.Add(m_curves[i]); status != 1000)
                    return status;
        return 1000;
    }

private:
    IwTA<IwCurve*> m_curves;
    IwTA<int> m_touched;
};

long AddSeams(const IwContext& context, const IwSurface& surface, double tolerance,
              int splitAtMiddle, SeamCurves& seams) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    const IwVector2d middle = domain.Evaluate(0.5, 0.5);
    for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        if (surface.IsClosed(domain, direction, nullptr) == 0)
            continue;
        const bool inU = direction == IW_SP_U;
        const IwVector2d low = domain.GetMin();
        if (const long status =
                seams.Add(context, surface, direction, inU ? low.x : low.y, tolerance);
            status != 1000)
            return status;
        if (splitAtMiddle)
            if (const long status =
                    seams.Add(context, surface, direction, inU ? middle.x : middle.y, tolerance);
                status != 1000)
                return status;
    }
    return 1000;
}

// The loop of face that holds an interval end: the loop of the edge's first use for an end on
// an edge, of the first upward use starting at the vertex for an end on a vertex; null for
// other ends and for owner chains that lead to no loop.
IwLoop* LoopAt(const IwFace& face, const IwCurveIntervalEnd& end) {
    if (end.code == IW_PC_ON_EDGE && end.edge) {
        IwTA<IwEdgeuse*> uses;
        end.edge->GetEdgeuses(uses);
        const IwLoopuse* loopuse = uses.IsEmpty() ? nullptr : uses[0]->GetLoopuse();
        return loopuse ? loopuse->GetLoop() : nullptr;
    }
    if (end.code != IW_PC_ON_VERTEX || !end.vertex)
        return nullptr;
    IwTA<IwLoopuse*> loopuses;
    face.GetUpwardLoopuses(loopuses);
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        loopuses[l]->GetEdgeuses(uses);
        for (unsigned long u = 0; u < uses.GetSize(); ++u)
            if (uses[u]->GetStartVertex() == end.vertex)
                return loopuses[l]->GetLoop();
    }
    return nullptr;
}

// Classifies each seam against the face's vertices and edges; the last loop a seam touches
// becomes outer, and each touching seam is flagged.
long ClassifySeams(IwFace& face, double tolerance, SeamCurves& seams, IwLoop*& outer) {
    IwTA<IwVertex*> vertices;
    IwTA<IwEdge*> edges;
    vertices.SetCapacity(kVertexRoom);
    edges.SetCapacity(kEdgeRoom);
    long status = face.GetVertices(vertices);
    if (status == 1000)
        status = face.GetEdges(edges);
    if (status != 1000)
        return status;
    face.NewMark2();
    for (unsigned long i = 0; i < seams.GetSize(); ++i) {
        const IwCurve& curve = seams.Curve(i);
        IwCurveClass classes(curve, curve.GetNaturalInterval(), tolerance, kIntervalRoom);
        status = classes.IntersectVertices(vertices, face.GetSurface(), 1);
        if (status == 1000)
            status = classes.IntersectEdges(edges, 1);
        if (status != 1000)
            return status;
        const IwTA<IwCurveInterval>& intervals = classes.GetIntervals();
        for (unsigned long k = 0; k < intervals.GetSize(); ++k)
            for (const IwCurveIntervalEnd* end : {&intervals[k].start, &intervals[k].end})
                if (IwLoop* loop = LoopAt(face, *end)) {
                    loop->Mark2();
                    outer = loop;
                    seams.Touch(i);
                }
    }
    return 1000;
}

// The surface's natural boundary as a loop of face: made on a temporary face over a copy of
// the surface, moved over, and the temporary face deleted.
long InsertNaturalLoop(const IwContext& context, IwFace& face, IwLoop*& outer) {
    IwBrep* brep = face.GetBrep();
    IwSurface* copy = nullptr;
    if (const long status = face.GetSurface()->Copy(context, copy); status != 1000)
        return status;
    IwFace* temporary = nullptr;
    if (const long status =
            brep->CreateFaceFromSurface(copy, copy->GetNaturalUVDomain(), temporary);
        status != 1000) {
        delete copy;
        return status;
    }
    IwTA<IwLoop*> loops;
    long status = temporary->GetLoops(loops);
    IwLoop* natural = status == 1000 && !loops.IsEmpty() ? loops[0] : nullptr;
    if (status == 1000)
        status = natural ? temporary->RemoveLoop(natural) : 1001;
    if (status == 1000) {
        status = face.InsertLoop(natural);
        if (status != 1000)
            temporary->InsertLoop(natural);
    }
    const CvTSLibForcedBrepOptions local(brep, false);
    const long deleted = brep->DeleteFace(temporary);
    if (status != 1000)
        return status;
    outer = natural;
    return deleted;
}

// Chooses the outer loop when no seam touched one: 1000 with outer null when the face needs no
// split.
long ChooseUntouchedOuter(const IwContext& context, IwFace& face, IwLoop*& outer) {
    IwTA<IwLoop*> loops;
    loops.SetCapacity(kLoopRoom);
    if (const long status = face.GetLoops(loops); status != 1000)
        return status;
    unsigned long open = 0;
    for (unsigned long i = 0; i < loops.GetSize(); ++i) {
        IwOrTy orientation = IW_OT_UNSET;
        if (const long status = face.ComputeLoopOrientation(*loops[i], orientation, nullptr, 1);
            status != 1000)
            return status;
        if (orientation == IW_OT_SAME)
            return 1000;
        open += orientation == IW_OT_UNSET;
    }
    if (open == 1)
        return 1000;
    return InsertNaturalLoop(context, face, outer);
}

// Gives the outer loop's uses the outer role and puts it first: every other loop gets the inner
// role and goes to the end.
long ArrangeLoops(IwFace& face, IwLoop& outer) {
    IwTA<IwLoop*> loops;
    loops.SetCapacity(kLoopRoom);
    if (const long status = face.GetLoops(loops); status != 1000)
        return status;
    for (unsigned long i = 0; i < loops.GetSize(); ++i) {
        IwTA<IwLoopuse*> uses;
        loops[i]->GetLoopuses(uses);
        const bool isOuter = loops[i] == &outer;
        for (unsigned long u = 0; u < uses.GetSize(); ++u)
            uses[u]->SetOrientation(isOuter ? IW_OT_SAME : IW_OT_OPPOSITE);
        if (isOuter)
            continue;
        long status = face.RemoveLoop(loops[i]);
        if (status == 1000)
            status = face.InsertLoop(loops[i]);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Imprints the touching seams, then the others, on the face's surface.
long MergeSeams(IwFace& face, double tolerance, const SeamCurves& seams, IwTA<IwFace*>& newFaces) {
    IwBrep* brep = face.GetBrep();
    IwTA<IwCurve*> touching;
    IwTA<IwCurve*> others;
    IwTA<IwEdge*> edges;
    IwTA<IwFace*> faces;
    long status = seams.Select(1, touching);
    if (status == 1000)
        status = seams.Select(0, others);
    const CvTSLibForcedBrepOptions forced(brep, true);
    if (status == 1000)
        status =
            brep->MergeCurvesOnSurface(face.GetSurface(), tolerance, touching, newFaces, edges, 0);
    if (status == 1000)
        status = brep->MergeCurvesOnSurface(face.GetSurface(), tolerance, others, faces, edges, 1);
    for (unsigned long i = 0; status == 1000 && i < faces.GetSize(); ++i)
        status = newFaces.Add(faces[i]);
    if (status != 1000)
        return status;
    CvTSLibTrimmingTools::CreateUVTrimCurves(&face);
    for (unsigned long i = 0; i < newFaces.GetSize(); ++i)
        CvTSLibTrimmingTools::CreateUVTrimCurves(newFaces[i]);
    return 1000;
}

} // namespace

long CvTSLibSplittableFaces(const IwBrep* brep, IwTA<IwFace*>& faces) {
    if (!brep)
        return 1001;
    if (const long status = brep->GetFaces(faces); status != 1000)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i)
        if (!faces[i]->GetSurface() || !faces[i]->GetSurface()->GetOwner())
            return 1001;
    return 1000;
}

long CvTSLibTrimmingTools::SplitAtSeams(const IwContext& context, double tolerance, IwBrep* brep,
                                        IwTA<IwFace*>& newFaces, int splitAtMiddle) {
    IwTA<IwFace*> faces;
    if (const long status = CvTSLibSplittableFaces(brep, faces); status != 1000)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        IwTA<IwFace*> made;
        long status = SplitAtSeamsInternal(context, tolerance, faces[i], made, splitAtMiddle);
        for (unsigned long k = 0; status == 1000 && k < made.GetSize(); ++k)
            status = newFaces.Add(made[k]);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvTSLibTrimmingTools::SplitAtSeams(const IwContext& context, double tolerance, IwFace* face,
                                        IwTA<IwFace*>& newFaces, int splitAtMiddle) {
    return SplitAtSeamsInternal(context, tolerance, face, newFaces, splitAtMiddle);
}

long CvTSLibTrimmingTools::SplitAtSeamsInternal(const IwContext& context, double tolerance,
                                                IwFace* face, IwTA<IwFace*>& newFaces,
                                                int splitAtMiddle) {
    if (!face || !face->GetSurface() || !face->GetBrep())
        return 1001;
    const double working = tolerance > face->GetTolerance() ? tolerance : face->GetTolerance();
    SeamCurves seams;
    if (const long status = AddSeams(context, *face->GetSurface(), working, splitAtMiddle, seams);
        status != 1000)
        return status;
    // A surface without seams leaves the face, and the trim curves it has, as they are.
    if (seams.GetSize() == 0)
        return 1000;
    ClearUVTrimCurves(face);
    IwLoop* outer = nullptr;
    if (const long status = ClassifySeams(*face, working, seams, outer); status != 1000)
        return status;
    if (!outer) {
        if (const long status = ChooseUntouchedOuter(context, *face, outer); status != 1000)
            return status;
        if (!outer)
            return 1000;
    }
    if (const long status = ArrangeLoops(*face, *outer); status != 1000)
        return status;
    return MergeSeams(*face, working, seams, newFaces);
}
