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

#include <array>
#include <optional>

namespace {

// The working sizes of a split: ordinary faces fit without the lists growing.
constexpr unsigned long kVertexRoom = 30;
constexpr unsigned long kEdgeRoom = 30;
constexpr unsigned long kLoopRoom = 16;
constexpr unsigned long kIntervalRoom = 20;
constexpr unsigned long kSeamRoom = 4;

// The seam (and middle) iso-lines of a split, each with its touch flag: 1 once a piece of it
// starts or ends on a vertex or an edge of the face, and its classification against the face.
// The curves die with the list. Most faces lie on surfaces without seams: the lists take their
// room with the first seam.
class SeamCurves {
public:
    SeamCurves() = default;
    SeamCurves(const SeamCurves&) = delete;
    SeamCurves& operator=(const SeamCurves&) = delete;
    ~SeamCurves() {
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            delete m_curves[i];
    }

    // The iso-line at value of direction, reversed over its natural interval.
    long Add(const IwContext& context, const IwSurface& surface, IwSurfParamType direction,
             double value, double tolerance) {
        if (m_curves.IsEmpty()) {
            m_curves.SetCapacity(kSeamRoom);
            m_lines.SetCapacity(kSeamRoom);
        }
        IwBSplineCurve* curve = nullptr;
        long status = surface.CreateIsoParametricCurve(context, direction, value, tolerance, curve);
        if (status != 1000)
            return status;
        IwExtent1d interval = curve->GetNaturalInterval();
        status = curve->ReverseParameterization(interval, interval);
        if (status == 1000)
            status = m_curves.Add(curve);
        if (status == 1000)
            status = m_lines.Add(Line{direction, value, interval, 0});
        if (status != 1000) {
            if (m_curves.GetSize() > m_lines.GetSize())
                m_curves.RemoveAt(m_curves.GetSize() - 1);
            delete curve;
        }
        return status;
    }

    unsigned long GetSize() const { return m_curves.GetSize(); }
    IwCurve& Curve(unsigned long i) const { return *m_curves[i]; }
    void Touch(unsigned long i) { m_lines[i].touched = 1; }
    // A new classification of seam i over its curve's natural interval, kept with the seam.
    IwCurveClass& NewClasses(unsigned long i, double tolerance) {
        IwCurve& curve = Curve(i);
        return m_classes[i].emplace(curve, curve.GetNaturalInterval(), tolerance, kIntervalRoom);
    }
    // The classification of the first touched seam, when one was made.
    const IwCurveClass* FirstTouchedClasses() const {
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            if (m_lines[i].touched == 1)
                return m_classes[i] ? &*m_classes[i] : nullptr;
        return nullptr;
    }
    // The curves touched (or not), in seam order.
    long Select(int touched, IwTA<IwCurve*>& curves) const {
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            if (m_lines[i].touched == touched)
                if (const long status = curves.Add(m_curves[i]); status != 1000)
                    return status;
        return 1000;
    }
    // The direction of seam i and, at its curve's parameter t, the surface parameter across it:
    // the iso-line runs with that parameter until it is reversed.
    IwSurfParamType Direction(unsigned long i) const { return m_lines[i].direction; }
    double Across(unsigned long i, double t) const {
        return m_lines[i].interval.GetMin() + m_lines[i].interval.GetMax() - t;
    }
    IwVector2d ParameterPoint(unsigned long i, double t) const {
        const Line& line = m_lines[i];
        return line.direction == IW_SP_U ? IwVector2d(line.value, Across(i, t))
                                         : IwVector2d(Across(i, t), line.value);
    }

private:
    struct Line {
        IwSurfParamType direction;
        double value;
        IwExtent1d interval;
        int touched;
    };
    IwTA<IwCurve*> m_curves;
    IwTA<Line> m_lines;
    std::array<std::optional<IwCurveClass>, kSeamRoom> m_classes;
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

// The parameter box of face's trim curves when every use holds a B-spline one, its own or its
// mate's, whose control polygon lies in the surface's domain: the face then lies in one period
// of the parameter plane. False otherwise.
bool TrimCurvesBoxInDomain(const IwFace& face, IwExtent2d& box) {
    const IwExtent2d domain = face.GetSurface()->GetNaturalUVDomain();
    const double slack = 1e-9 * (1.0 + domain.GetMax().DistanceBetween(domain.GetMin()));
    IwTA<IwLoopuse*> loopuses;
    if (face.GetUpwardLoopuses(loopuses) != 1000)
        return false;
    box = IwExtent2d();
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        if (loopuses[l]->GetEdgeuses(uses) != 1000)
            return false;
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            const IwEdgeuse* mate = uses[u]->GetMate();
            const IwCurve* curve = uses[u]->GetUVTrimCurvePointer();
            if (!curve && mate)
                curve = mate->GetUVTrimCurvePointer();
            if (!curve || !curve->IsKindOf(IW_BSPLINE_CURVE_TYPE))
                return false;
            IwTA<IwVector3d> polygon;
            const IwBSplineCurve& spline = *static_cast<const IwBSplineCurve*>(curve);
            if (spline.GetPolygon(spline.GetNaturalInterval(), polygon) != 1000)
                return false;
            for (unsigned long i = 0; i < polygon.GetSize(); ++i) {
                const IwVector2d at(polygon[i].x, polygon[i].y);
                if (!domain.Contains(at, slack))
                    return false;
                box.AddPoint2d(at);
            }
        }
    }
    return !box.IsEmpty();
}

// What tells whether imprinting the seams would leave a face, whose trim curves lie in one period,
// as it is: the box of its trim curves and whether one of its loops closes counterclockwise in
// the plane (asked once, when first needed), so that the face lies within the box.
struct ImprintCheck {
    bool leaves = false;
    IwExtent2d box;
    int bounded = -1;
};

long IsBounded(const IwFace& face, ImprintCheck& check) {
    check.bounded = 0;
    IwTA<IwLoop*> loops;
    if (const long status = face.GetLoops(loops); status != 1000)
        return status;
    for (unsigned long i = 0; check.bounded == 0 && i < loops.GetSize(); ++i) {
        IwOrTy orientation = IW_OT_UNSET;
        if (const long status = face.ComputeLoopOrientation(*loops[i], orientation, nullptr, 1);
            status != 1000)
            return status;
        check.bounded = orientation == IW_OT_SAME;
    }
    return 1000;
}

// Keeps check.leaves only when the imprint would leave face as it is after the classified seam
// i: each piece of it runs along an edge, meets the boundary at neither end, or lies across the
// seam beyond the box of a face bounded by a loop.
long CheckImprint(const IwFace& face, double tolerance, const SeamCurves& seams, unsigned long i,
                  const IwTA<IwCurveInterval>& intervals, ImprintCheck& check) {
    const IwExtent2d domain = face.GetSurface()->GetNaturalUVDomain();
    const double margin = 1e-6 * (1.0 + domain.GetMax().DistanceBetween(domain.GetMin()));
    const IwExtent1d across =
        seams.Direction(i) == IW_SP_U ? check.box.GetVInterval() : check.box.GetUInterval();
    for (unsigned long k = 0; check.leaves && k < intervals.GetSize(); ++k) {
        const IwCurveInterval& piece = intervals[k];
        if (piece.along || (piece.start.code == IW_PC_FREE && piece.end.code == IW_PC_FREE))
            continue;
        if (check.bounded < 0)
            if (const long status = IsBounded(face, check); status != 1000)
                return status;
        const double t = piece.interval.Evaluate(0.5);
        IwVector3d onSeam;
        IwVector3d onSurface;
        if (const long status = seams.Curve(i).EvaluatePoint(t, onSeam); status != 1000)
            return status;
        if (const long status =
                face.GetSurface()->EvaluatePoint(seams.ParameterPoint(i, t), onSurface);
            status != 1000)
            return status;
        check.leaves = check.bounded == 1 && onSurface.DistanceBetween(onSeam) <= tolerance &&
                       !across.Contains(seams.Across(i, t), margin);
    }
    return 1000;
}

// Classifies each seam against the face's vertices and edges; the last loop a seam touches
// becomes outer, and each touching seam is flagged. While check.leaves is true it is kept true
// only when imprinting the seams would leave the face as it is.
long ClassifySeams(IwFace& face, double tolerance, SeamCurves& seams, IwLoop*& outer,
                   ImprintCheck& check) {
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
        IwCurveClass& classes = seams.NewClasses(i, tolerance);
        status = classes.IntersectVertices(vertices, face.GetSurface(), 1);
        if (status == 1000)
            status = classes.IntersectEdges(edges, 1);
        if (status != 1000)
            return status;
        const IwTA<IwCurveInterval>& intervals = classes.GetIntervals();
        if (status = CheckImprint(face, tolerance, seams, i, intervals, check); status != 1000)
            return status;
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

// Whether a face no seam touched lacks an outer boundary in the parameter plane: none of its
// loops closes counterclockwise, and not exactly one of them fails to close. Such a face is split
// under the surface's natural boundary; any other needs no split.
long LacksOuterBoundary(const IwFace& face, bool& lacks) {
    lacks = false;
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
    lacks = open != 1;
    return 1000;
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

// Imprints the touching seams, then the others, on the face's surface. The first touching seam's
// classification stands for classifying it again where the face's vertices and edges are still
// those it was made against.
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
        status = brep->MergeCurvesOnSurface(face.GetSurface(), tolerance, touching, newFaces, edges,
                                            0, seams.FirstTouchedClasses());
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
                                        IwTA<IwFace*>& newFaces, int splitAtMiddle,
                                        bool keepTrimCurves) {
    IwTA<IwFace*> faces;
    if (const long status = CvTSLibSplittableFaces(brep, faces); status != 1000)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        IwTA<IwFace*> made;
        long status =
            SplitAtSeamsInternal(context, tolerance, faces[i], made, splitAtMiddle, keepTrimCurves);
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
                                                int splitAtMiddle, bool keepTrimCurves) {
    if (!face || !face->GetSurface() || !face->GetBrep())
        return 1001;
    const double working = tolerance > face->GetTolerance() ? tolerance : face->GetTolerance();
    // The face's trim curves go, whether the split changes the face or not; the caller makes
    // them again. One that vouches for them keeps them where the face stays as it is.
    if (!keepTrimCurves)
        ClearUVTrimCurves(face);
    SeamCurves seams;
    if (const long status = AddSeams(context, *face->GetSurface(), working, splitAtMiddle, seams);
        status != 1000)
        return status;
    if (seams.GetSize() == 0)
        return 1000;
    // Trim curves that run along their edges in one period are what a new drop would give: the
    // decisions below may read them, and a face the split leaves as it is keeps them.
    ImprintCheck check;
    const bool keeps = keepTrimCurves && TrimCurvesBoxInDomain(*face, check.box);
    if (keepTrimCurves && !keeps)
        ClearUVTrimCurves(face);
    IwLoop* outer = nullptr;
    check.leaves = keeps;
    if (const long status = ClassifySeams(*face, working, seams, outer, check); status != 1000)
        return status;
    bool lacksOuter = false;
    if (!outer) {
        if (const long status = LacksOuterBoundary(*face, lacksOuter); status != 1000)
            return status;
        if (!lacksOuter)
            return 1000;
    }
    if (outer && check.leaves)
        return ArrangeLoops(*face, *outer);
    if (keeps)
        ClearUVTrimCurves(face);
    if (lacksOuter)
        if (const long status = InsertNaturalLoop(context, *face, outer); status != 1000)
            return status;
    if (const long status = ArrangeLoops(*face, *outer); status != 1000)
        return status;
    return MergeSeams(*face, working, seams, newFaces);
}
