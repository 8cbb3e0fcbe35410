// CvLoopTree: nesting closed XY loops by containment.

#include "CvTSLibTrimLoopTree.h"

#include "CvTSLibShared.h"
#include "CvTSLibTrimmingTools.h"
#include "CvXYLoopSupport.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwContext.h"
#include "IwFace.h"
#include "IwSolution.h"
#include "iwos_ErrorMessage.h"

#include <iostream>
#include <string>
#include <utility>

namespace {

// Serial numbers of the nodes made, for PrintTree; trees live on one thread.
unsigned g_nextSerial = 0;

// Given to the assertions and error messages below as the place they report.
constexpr char kSourceFile[] = "CvTSLibTrimLoopTree.cpp";

// Whether a curve of one loop meets a curve of the other within tolerance.
long LoopsMeet(const IwTA<IwBSplineCurve*>& one, const IwTA<IwBSplineCurve*>& other,
               double tolerance, bool& meet) {
    meet = false;
    for (unsigned long i = 0; i < one.GetSize(); ++i)
        for (unsigned long j = 0; j < other.GetSize(); ++j) {
            IwTA<IwCurveCurveSolution> meetings;
            // In the worst case each curve of one loop is intersected with each curve of the
            // other, so SimpleContainmentCheck asks this last, once its cheaper tests have passed.
            if (long status = one[i]->GlobalCurveIntersect(one[i]->GetNaturalInterval(), *other[j],
                                                           other[j]->GetNaturalInterval(),
                                                           tolerance, meetings);
                status != 1000)
                return status;
            if (meetings.GetSize() > 0) {
                meet = true;
                return 1000;
            }
        }
    return 1000;
}

} // namespace

// The root stands for no loop: it has no curves, counts as containing any other node and is passed
// over when loops are projected.
CvLoopTree::CvLoopTree(IwContext& context, double tolerance)
    : m_root(true), m_context(context), m_tolerance(tolerance), m_serial(g_nextSerial++) {}

// Takes over the curves from first up to but not including end. They stay listed in the caller's
// array, but the destructor deletes them, so the caller must not.
CvLoopTree::CvLoopTree(IwContext& context, double tolerance, IwTA<IwBSplineCurve*>& curves,
                       unsigned first, unsigned end)
    : m_root(false), m_context(context), m_tolerance(tolerance), m_serial(g_nextSerial++) {
    cv_assert(first < end && end <= curves.GetSize(), kSourceFile, __LINE__);
    cv_assert(m_curves.SetCapacity(end - first) == IW_SUCCESS, kSourceFile, __LINE__);
    for (unsigned i = first; i < end; ++i)
        m_curves.Add(curves[i]);
}

// Frees the whole subtree. Curves given away by ReleaseLoops are no longer in m_curves and so
// survive. m_face is not deleted, since it is a face of m_brep.
CvLoopTree::~CvLoopTree() {
    for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
        delete m_curves[i];
    if (m_children.IsOkay() == 1000)
        for (CvLoopTree* child : m_children)
            delete child;
    delete m_brep;
}

// The child belongs to this node from here on and is deleted with it.
long CvLoopTree::AddChild(CvLoopTree* child) {
    m_children.push_back(child);
    return m_children.IsOkay();
}

// Rebuilds the nesting from scratch: flattens everything below this node, keeps as children the
// loops that no other contains, then does the same within each child. A loop may first land under
// a container that is not its closest one, and the recursion moves it down. If A holds B and B
// holds C, C may start beside B under A; sorting A's children then puts C under B.
long CvLoopTree::SortChildren() {
    CvStdVector<CvLoopTree*> all;
    long status = ReleaseAllChildren(all);
    if (status == 1000)
        status = FindOuterLoops(all, m_children);
    if (status != 1000)
        return status;
    for (CvLoopTree* child : m_children)
        if (status = child->SortChildren(); status != 1000)
            return status;
    return 1000;
}

// Descendants come out before their parent, each with its own child list emptied. For A holding B
// holding C the order is C, B, A.
long CvLoopTree::ReleaseAllChildren(CvStdVector<CvLoopTree*>& released) {
    while (m_children.size() > 0) {
        CvLoopTree* child = m_children.back();
        if (long status = child->ReleaseAllChildren(released); status != 1000)
            return status;
        released.push_back(child);
        if (long status = released.IsOkay(); status != 1000)
            return status;
        // The child leaves this node only after released has safely taken it, so a failed append
        // does not lose it.
        m_children.pop_back();
        if (long status = m_children.IsOkay(); status != 1000)
            return status;
    }
    return 1000;
}

long CvLoopTree::FindOuterLoops(const CvStdVector<CvLoopTree*>& loops,
                                CvStdVector<CvLoopTree*>& outers) {
    long status = 1000;
    for (unsigned i = 0; i < loops.size(); ++i) {
        CvLoopTree* loop = loops[i];
        bool placed = false;
        // The search covers the full list, so a loop that already has a parent can still serve as
        // a container. It stops at the first container found, which need not be the innermost.
        for (unsigned j = 0; status == 1000 && !placed && j < loops.size(); ++j) {
            if (j == i)
                continue;
            bool contained = false;
            status = loops[j]->SimpleContainmentCheck(loop, contained);
            if (status == 1000 && contained) {
                status = loops[j]->AddChild(loop);
                placed = status == 1000;
            }
        }
        if (placed)
            continue;
        // Reached by loops without a container and, after a failed check, by all the remaining
        // ones too. Each loop thus keeps an owner even when the sort fails, and the failure is
        // returned at the end.
        outers.push_back(loop);
        if (long kept = outers.IsOkay(); kept != 1000)
            return kept;
    }
    return status;
}

// Call this on an outer loop after sorting: its children are then holes and their children
// islands, which are outer loops in their own right. Each island is detached together with its
// holes and passes to the caller. On the root, whose children are outer loops, holes would be
// taken for islands.
long CvLoopTree::ExtractContainedOuterLoops(CvStdVector<CvLoopTree*>& extracted) {
    for (CvLoopTree* hole : m_children) {
        while (hole->m_children.size() > 0) {
            CvLoopTree* island = hole->m_children.back();
            // Deeper islands are taken out first, so an island is handed over with holes as its
            // only descendants.
            if (long status = island->ExtractContainedOuterLoops(extracted); status != 1000)
                return status;
            extracted.push_back(island);
            if (long status = extracted.IsOkay(); status != 1000)
                return status;
            hole->m_children.pop_back();
            if (long status = hole->m_children.IsOkay(); status != 1000)
                return status;
        }
    }
    return 1000;
}

// Hands the curves of this loop and of all its descendants to the arrays, this loop under kind and
// everything below it under 2. Islands therefore have to be extracted beforehand, or they would be
// recorded as holes. loopSizes and loopKinds run in step, one entry a loop.
long CvLoopTree::ReleaseLoops(IwTA<IwBSplineCurve*>& curves, IwTA<unsigned long>& loopSizes,
                              IwTA<unsigned long>& loopKinds, unsigned kind) {
    // Room is made before anything changes hands, so that the curves of one loop move together.
    long status = curves.SetCapacity(curves.GetSize() + m_curves.GetSize());
    if (status == 1000)
        status = loopSizes.Add(m_curves.GetSize());
    if (status == 1000)
        status = loopKinds.Add(kind);
    if (status != 1000)
        return status;
    for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
        curves.Add(m_curves[i]);
    // Emptying the list gives up ownership; otherwise the destructor would delete curves that the
    // caller now holds.
    m_curves.RemoveAll();
    for (CvLoopTree* child : m_children)
        if (status = child->ReleaseLoops(curves, loopSizes, loopKinds, 2); status != 1000)
            return status;
    return 1000;
}

// The outer loop goes first and its direct children follow as holes. Anything nested deeper is not
// projected, so islands need to be extracted and projected by themselves.
long CvLoopTree::XYProjectLoopsToSurface(IwBSplineSurface* surface, bool farthest,
                                         IwTA<IwCurve*>& curves, IwTA<unsigned long>& loopSizes) {
    if (long status = XYProjectToSurface(surface, farthest, true, curves, loopSizes);
        status != 1000)
        return status;
    for (CvLoopTree* hole : m_children)
        if (long status = hole->XYProjectToSurface(surface, farthest, false, curves, loopSizes);
            status != 1000)
            return status;
    return 1000;
}

long CvLoopTree::XYProjectToSurface(IwBSplineSurface* surface, bool farthest, bool isOuter,
                                    IwTA<IwCurve*>& curves, IwTA<unsigned long>& loopSizes) {
    if (m_root)
        return 1000;
    const unsigned long count = m_curves.GetSize();
    IwTA<IwCurve*> loop;
    for (unsigned long i = 0; i < count; ++i)
        if (long status = loop.Add(m_curves[i]); status != 1000)
            return status;
    IwOrTy orientation = IW_OT_SAME;
    // No directions are passed, so each curve is read as running forward, the way Reverse leaves
    // them.
    if (long status = CvTSLibTrimmingTools::ComputeLoopOrientation(loop, IwTA<IwOrTy>(), 0, count,
                                                                   orientation);
        status != 1000)
        return status;
    IwVector3d start;
    IwVector3d end;
    if (long status = CvTSLibCurveEnds(*m_curves[0], start, end); status != 1000)
        return status;
    // The surface's side is read at one point only, below or above the start of the first curve,
    // and is taken to hold for the whole loop.
    bool facesUp = true;
    if (long status = CvXYLoopSupport::GetSurfaceOrientation(
            surface, IwVector3d(start.x, start.y, 0.0), m_tolerance, farthest, facesUp);
        status != 1000)
        return status;
    // Seen from below the surface a loop turns the other way.
    if (!facesUp)
        orientation = orientation == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME;
    // An outer loop has to read 1 and a hole 2 after the side is allowed for. An outer loop that
    // reads 1 in XY over a surface facing down becomes 2 and is reversed, while a hole that reads
    // 1 there becomes 2 and stays. The reversal changes the node's own curves, but a later
    // projection reads their direction afresh.
    if ((orientation == IW_OT_SAME) != isOuter)
        if (long status = Reverse(); status != 1000)
            return status;
    CvStdVector<IwBSplineCurve*> lifted;
    long status = 1000;
    for (unsigned long i = 0; status == 1000 && i < count; ++i)
        status = CvXYLoopSupport::LiftXYCurveToSurface(m_context, surface, m_curves[i], m_tolerance,
                                                       farthest, lifted, nullptr);
    // One XY curve can give several lifted pieces, so the size recorded is that of lifted and not
    // count.
    if (status == 1000)
        status = curves.SetCapacity(curves.GetSize() + lifted.size());
    if (status == 1000)
        status = loopSizes.Add(lifted.size());
    if (status != 1000) {
        // The pieces still belong to this method until they are added to curves, so a failure
        // deletes them here.
        for (IwBSplineCurve* piece : lifted)
            delete piece;
        return status;
    }
    for (IwBSplineCurve* piece : lifted)
        curves.Add(piece);
    return 1000;
}

// Runs the loop the other way: its curves in reverse order, each reversed.
long CvLoopTree::Reverse() {
    // Swapping the order is not enough: each curve has to run backwards as well, or the end of one
    // would no longer meet the start of the next. With three curves only the first and last swap
    // places, and all three are reversed.
    const unsigned long count = m_curves.GetSize();
    for (unsigned long i = 0; i < count / 2; ++i)
        std::swap(m_curves[i], m_curves[count - 1 - i]);
    for (unsigned long i = 0; i < count; ++i) {
        IwExtent1d reversed;
        if (long status =
                m_curves[i]->ReverseParameterization(m_curves[i]->GetNaturalInterval(), reversed);
            status != 1000)
            return status;
    }
    return 1000;
}

void CvLoopTree::PrintTree(unsigned depth) const {
    // Two spaces for each level. The number tells when the node was made, counted over all trees
    // and not just this one.
    std::cout << std::string(2 * depth, ' ') << m_serial << '\n';
    for (const CvLoopTree* child : m_children)
        child->PrintTree(depth + 1);
}

// Tests a single point of other, its first curve's start, against a trimmed face built from this
// loop. One point is enough because loops that meet are refused at the end, so an accepted loop
// lies wholly on one side.
long CvLoopTree::SimpleContainmentCheck(const CvLoopTree* other, bool& contained) {
    contained = m_root;
    // A root on either side needs no geometry: as the container it holds everything, while as
    // other it lies in no loop.
    if (m_root || other->m_root)
        return 1000;
    IwFace* face = nullptr;
    if (long status = GetFace(face); status != 1000)
        return status;
    if (long status = cv_assert2(other->m_curves.GetSize() > 0, kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    IwVector3d point;
    IwVector3d end;
    if (long status = CvTSLibCurveEnds(*other->m_curves[0], point, end); status != 1000)
        return status;
    const IwSurface* surface = face->GetSurface();
    // Bounds how far the point may be from the flat patch, and so also how far apart in height
    // nested loops may lie. With a tolerance of 0.001 the reach is 0.1.
    const double reach = 100.0 * m_tolerance;
    IwTA<IwSurfaceSolution> feet;
    if (long status =
            surface->GlobalPointSolve(surface->GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                      point, m_tolerance, &reach, IW_SR_NEAREST, feet);
        status != 1000)
        return status;
    // With no foot in reach the point is off the patch, and contained is still false from the
    // start.
    if (feet.GetSize() == 0)
        return 1000;
    long code = IW_PC_OUTSIDE;
    if (long status = face->Point3DClassify(point, m_tolerance, 0, code); status != 1000)
        return status;
    // A point on the outline itself counts as inside here; the intersection test below then
    // decides whether the loops touch.
    contained = code != IW_PC_OUTSIDE;
    if (!contained)
        return 1000;
    // Nesting holds only for loops apart from each other: outlines that cross are neither
    // inside nor outside one another.
    bool meet = false;
    if (long status = LoopsMeet(m_curves, other->m_curves, m_tolerance, meet); status != 1000)
        return status;
    // FindOuterLoops looks at the status before it looks at contained, so loops that meet stop the
    // sort instead of being nested.
    return meet ? 1001 : 1000;
}

// The face is built on first use and kept, since one loop is tested against many others. It still
// belongs to m_brep, so callers must not delete it.
long CvLoopTree::GetFace(IwFace*& face) {
    if (long status = cv_assert2(!m_root, kSourceFile, __LINE__, 1005); status != 1000)
        return status;
    if (m_face == nullptr)
        if (long status = BuildFace(); status != 1000)
            return status;
    face = m_face;
    return 1000;
}

// A bilinear patch in the plane of the loop's first point over the loop's XY box, trimmed by
// copies of the loop's curves.
long CvLoopTree::BuildFace() {
    IwVector3d start;
    IwVector3d end;
    if (long status = CvTSLibCurveEnds(*m_curves[0], start, end); status != 1000)
        return status;
    IwTA<IwCurve*> copies;
    IwTA<IwOrTy> orientations;
    IwTA<unsigned long> sizes;
    // The box starts inside out, so that the first union simply takes on the first curve's box.
    IwExtent3d box(IwVector3d(1e20, 1e20, 1e20), IwVector3d(-1e20, -1e20, -1e20));
    long status = sizes.Add(m_curves.GetSize());
    for (unsigned long i = 0; status == 1000 && i < m_curves.GetSize(); ++i) {
        IwExtent3d curveBox;
        status = m_curves[i]->CalculateBoundingBox(m_curves[i]->GetNaturalInterval(), curveBox);
        if (status != 1000)
            break;
        box = box.Union(curveBox);
        // Copies are trimmed with because the node keeps its own curves for ReleaseLoops and the
        // projection, and deletes them itself.
        auto* copy = new (m_context) IwBSplineCurve(*m_curves[i]);
        if (copy == nullptr) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            status = 1002;
        } else if (status = copies.Add(copy); status != 1000) {
            // This copy did not get into copies, so the clean-up further down would miss it.
            delete copy;
        } else {
            status = orientations.Add(IW_OT_SAME);
        }
    }
    IwBSplineSurface* patch = nullptr;
    if (status == 1000) {
        const IwVector3d& low = box.GetMin();
        const IwVector3d& high = box.GetMax();
        // The corners vary in y first, then in x: a box from (0, 0) to (4, 2) gives (0, 0), (0,
        // 2), (4, 0) and (4, 2), all at the height of the loop's start.
        status = IwBSplineSurface::CreateBilinearSurface(
            m_context, IwVector3d(low.x, low.y, start.z), IwVector3d(low.x, high.y, start.z),
            IwVector3d(high.x, low.y, start.z), IwVector3d(high.x, high.y, start.z), patch);
    }
    if (status != 1000) {
        for (unsigned long i = 0; i < copies.GetSize(); ++i)
            delete copies[i];
        return status;
    }
    // A B-rep left from an earlier attempt that failed is replaced.
    delete m_brep;
    // Cleared at once, so that a failure in the trimming below cannot leave the destructor a
    // pointer to a B-rep already deleted.
    m_brep = nullptr;
    const IwExtent2d domain = patch->GetNaturalUVDomain();
    if (status = CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
            m_context, m_tolerance, sizes, copies, orientations, IwTA<IwVector3d>(), patch, domain,
            IW_OT_SAME, 1, 0, 0, m_brep);
        status != 1000)
        return status;
    IwTA<IwFace*> faces;
    if (status = m_brep->GetFaces(faces); status != 1000)
        return status;
    if (faces.GetSize() != 1)
        return 1001;
    // Set only after every step has succeeded. GetFace takes a null m_face to mean not yet built,
    // so after a failure the next call tries again.
    m_face = faces[0];
    return 1000;
}
