/*
 * Keeps a base surface together with the loops that trim it, and edits, copies and checks them as
 * one unit. One flag covers the ownership of the surface and its loops, so they are owned or
 * borrowed together, and a change may first replace borrowed parts by copies. A changed loop list
 * is prepared separately and swapped in at the end, so a failure leaves the old list in place. Two
 * further flags record that the loops count as ordered and that the natural boundary serves as the
 * outer loop.
 */
#include "CvNlibCollectionTrimmedSurface.h"

#include "CvBoxFunctions.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

// Model-space points closer than this share of their size (plus one) are one point.
constexpr double kSamePointShare = 1e-6;

// Whether the parameter-space curve of loop, open in the parameter plane, closes across a side of
// surface that collapses to one point (a pole): its ends lie on one iso-line whose ends and middle
// all are one point in model space. Senders leave out the curve along such a side, which adds
// nothing in model space.
bool ClosesAcrossCollapsedSide(const CvNlibTrimLoop& loop, const CvNlibSurface* surface) {
    const CvNlibCurve* uv = loop.GetParameterSpaceLoop();
    point start{};
    point end{};
    if (!uv || !surface || !surface->CanEvaluate() || uv->GetEndPoints(start, end) != 1000)
        return false;
    // The ends must share one parameter, up to rounding: from (0, 1) to (6, 1) the differences are
    // 6 and 0, which passes, while (0, 1) to (6, 1.1) fails because 0.1 exceeds 7e-9.
    const double along = std::max(std::fabs(start.x - end.x), std::fabs(start.y - end.y));
    if (std::min(std::fabs(start.x - end.x), std::fabs(start.y - end.y)) > 1e-9 * (1.0 + along))
        return false;
    // Coinciding ends alone are not enough, as a full circle round a cylinder has them too; its
    // middle lies on the far side, while that of a pole stays in place.
    point ends[3]{};
    if (surface->Evaluate(start.x, start.y, ends[0]) != 1000 ||
        surface->Evaluate(end.x, end.y, ends[1]) != 1000 ||
        surface->Evaluate((start.x + end.x) / 2, (start.y + end.y) / 2, ends[2]) != 1000)
        return false;
    // The allowance grows with the coordinates: at (1000, 0, 0) it is 1001 * 1e-6, about 0.001.
    const double size =
        1.0 + std::max({std::fabs(ends[0].x), std::fabs(ends[0].y), std::fabs(ends[0].z)});
    return Distance(ends[0], ends[1]) <= kSamePointShare * size &&
           Distance(ends[0], ends[2]) <= kSamePointShare * size;
}

// Deletes the loops of a list that a failed step made (free slots are null).
void DeleteLoops(CvStdVector<CvNlibTrimLoop*>& list) {
    for (CvNlibTrimLoop* loop : list)
        delete loop;
}

} // namespace

CvNlibTrimmedSurface::~CvNlibTrimmedSurface() {
    if (!m_ownsComponents)
        return;
    if (m_loops.IsOkay() == 1000)
        DeleteLoops(m_loops);
    delete m_surface;
}

long CvNlibTrimmedSurface::MakeTrimmedSurface(CvNlibSurface* base, bool ownsComponents,
                                              CvNlibTrimmedSurface*& out) {
    out = new CvNlibTrimmedSurface(base, ownsComponents);
    return out ? 1000 : ReportCollectionOutOfMemory(__LINE__);
}

// Builds a replacement for m_loops, holding the same pointers or, with copies set, new loops. With
// three loops and a front slot it has four entries: null at 0 and the old loops at 1 to 3.
long CvNlibTrimmedSurface::MakeLoopList(bool copies, FreeSlot slot,
                                        CvStdVector<CvNlibTrimLoop*>& list) const {
    const unsigned count = m_loops.size();
    const unsigned first = slot == FreeSlot::Front ? 1 : 0;
    // All room is taken before any copy is made, so that a failing growth loses no copy.
    list.resize(count + (slot == FreeSlot::None ? 0 : 1));
    if (list.IsOkay() != 1000)
        return 1002;
    // Null in each slot lets DeleteLoops run over a partly filled list.
    for (unsigned i = 0; i < list.size(); ++i)
        list[i] = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        if (!copies) {
            list[first + i] = m_loops[i];
            continue;
        }
        const long status = m_loops[i]->MakeCopy(list[first + i]);
        if (status != 1000) {
            DeleteLoops(list);
            list.clear();
            return status;
        }
    }
    return 1000;
}

long CvNlibTrimmedSurface::TakeComponentOwnership() {
    // The parts must still be borrowed: they are replaced below without a delete, so owned ones
    // would leak.
    long status = cv_assert2(!m_ownsComponents, kCollectionSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    CvStdVector<CvNlibTrimLoop*> loops;
    status = MakeLoopList(true, FreeSlot::None, loops);
    if (status != 1000)
        return status;
    CvNlibSurface* base = nullptr;
    if (m_surface) {
        status = m_surface->MakeCopy(base);
        if (status != 1000) {
            DeleteLoops(loops);
            return status;
        }
    }
    m_surface = base;
    m_loops.CvSwap(loops);
    m_loops.IsOkay();
    m_ownsComponents = true;
    return 1000;
}

// Ownership must stay uniform once the loop is in. If both sides agree, the pointer is stored as
// it is. An owned loop joining borrowed parts makes this object copy those parts and own
// everything; a borrowed loop joining owned parts is itself copied.
long CvNlibTrimmedSurface::AddLoop(CvNlibTrimLoop* loop, bool giveOwnership, bool outer) {
    if (!loop)
        return 1001;
    const bool takeOwnership = giveOwnership && !m_ownsComponents;
    CvStdVector<CvNlibTrimLoop*> loops;
    long status = MakeLoopList(takeOwnership, outer ? FreeSlot::Front : FreeSlot::Back, loops);
    if (status != 1000)
        return status;
    CvNlibSurface* base = m_surface;
    if (takeOwnership && m_surface) {
        status = m_surface->MakeCopy(base);
        if (status != 1000) {
            DeleteLoops(loops);
            return status;
        }
    }
    CvNlibTrimLoop* kept = loop;
    if (!giveOwnership && m_ownsComponents) {
        // No cleanup is needed on failure: takeOwnership is false in this branch, so the list
        // holds only null and pointers that m_loops still has.
        status = loop->MakeCopy(kept);
        if (status != 1000)
            return status;
    }
    loops[outer ? 0 : loops.size() - 1] = kept;
    if (takeOwnership) {
        m_surface = base;
        m_ownsComponents = true;
    }
    m_loops.CvSwap(loops);
    m_loops.IsOkay();
    // An outer loop sits in slot 0, which settles the order, and it replaces the natural boundary.
    // Adding a loop at the back leaves both flags alone.
    if (outer) {
        m_ordered = true;
        m_natural = false;
    }
    return 1000;
}

long CvNlibTrimmedSurface::AddOuterTrimLoop(CvNlibTrimLoop* loop, bool giveOwnership) {
    return AddLoop(loop, giveOwnership, true);
}

long CvNlibTrimmedSurface::AddTrimLoop(CvNlibTrimLoop* loop, bool giveOwnership) {
    return AddLoop(loop, giveOwnership, false);
}

long CvNlibTrimmedSurface::NaturalOuterTrimLoop() {
    // No loop is built; the flags alone stand for the boundary.
    m_natural = true;
    m_ordered = true;
    return 1000;
}

bool CvNlibTrimmedSurface::AreTrimLoopsCorrectlyOrdered() const {
    if (m_ordered || m_natural || m_loops.size() == 0)
        return true;
    if (m_loops.size() > 1 || !m_surface)
        return false;
    // A lone unmarked loop counts as the outer one only if the surface is closed in neither
    // direction; a failing IsClosed gives false.
    bool closedU = false;
    bool closedV = false;
    return m_surface->IsClosed(closedU, closedV) == 1000 && !closedU && !closedV;
}

bool CvNlibTrimmedSurface::IsParamaterSpaceCorrect() const {
    return m_surface && m_surface->NurbsParameterizationCorrect();
}

bool CvNlibTrimmedSurface::IsSurfaceInfinite() const {
    return m_surface && m_surface->IsInfinite();
}

bool CvNlibTrimmedSurface::HasModelSpaceLoops() const {
    return std::all_of(m_loops.begin(), m_loops.end(),
                       [](const CvNlibTrimLoop* loop) { return loop->GetModelSpaceLoop(); });
}

bool CvNlibTrimmedSurface::HasParameterSpaceLoops() const {
    return std::all_of(m_loops.begin(), m_loops.end(),
                       [](const CvNlibTrimLoop* loop) { return loop->GetParameterSpaceLoop(); });
}

bool CvNlibTrimmedSurface::DoParameterSpaceLoopsLookOkay() const {
    return std::all_of(m_loops.begin(), m_loops.end(), [this](const CvNlibTrimLoop* loop) {
        return loop->DoesParameterSpaceLoopLookOkay() ||
               ClosesAcrossCollapsedSide(*loop, m_surface);
    });
}

bool CvNlibTrimmedSurface::DoAllLoopsPreferParameterSpace() const {
    // Without loops there is no preference to go by, so this check refuses an empty list, which
    // the other checks over all loops accept.
    return m_loops.size() != 0 &&
           std::all_of(m_loops.begin(), m_loops.end(), [](const CvNlibTrimLoop* loop) {
               return loop->GetPreference() == CvNlibTrimLoopPreferenceParameterSpace;
           });
}

bool CvNlibTrimmedSurface::AreAllParameterCurvesIsoCurves() const {
    return std::all_of(m_loops.begin(), m_loops.end(), [](const CvNlibTrimLoop* loop) {
        return loop->AreAllParameterCurvesIsoCurves();
    });
}

long CvNlibTrimmedSurface::MakeCopy(CvNlibTrimmedSurface*& copy) const {
    copy = nullptr;
    long status = SurfaceStatus();
    if (status != 1000)
        return status;
    CvNlibSurface* base = nullptr;
    status = m_surface->MakeCopy(base);
    if (status != 1000)
        return status;
    CvNlibTrimmedSurface* made = new CvNlibTrimmedSurface(base, true);
    if (!made) {
        delete base;
        return ReportCollectionOutOfMemory(__LINE__);
    }
    // From here on the new object owns base, so deleting it is enough to clean up when copying the
    // loops fails.
    made->m_ordered = m_ordered;
    made->m_natural = m_natural;
    made->m_oriented = m_oriented;
    status = MakeLoopList(true, FreeSlot::None, made->m_loops);
    if (status != 1000) {
        delete made;
        return status;
    }
    return FinishCopy(made, copy);
}

long CvNlibTrimmedSurface::Transform(const rmatrix* m) {
    long status = OwnComponents();
    if (status == 1000)
        status = SurfaceStatus();
    if (status == 1000)
        status = m_surface->Transform(m);
    for (unsigned i = 0; i < m_loops.size() && status == 1000; ++i)
        status = m_loops[i]->Transform(m);
    return status;
}

long CvNlibTrimmedSurface::BindInfiniteSurface() {
    long status = OwnComponents();
    if (status == 1000)
        status = SurfaceStatus();
    if (status != 1000)
        return status;
    status = cv_assert2(m_surface->IsInfinite(), kCollectionSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    // The extent of the bounded surface comes from the loops alone, so there must be at least one,
    // and each needs a model-space curve.
    if (m_loops.size() == 0)
        return 1001;
    minmaxbox box{};
    for (unsigned i = 0; i < m_loops.size(); ++i) {
        const CvNlibCurve* modelSpace = m_loops[i]->GetModelSpaceLoop();
        if (!modelSpace)
            return 1001;
        minmaxbox loopBox{};
        status = modelSpace->GetMinMaxBox(loopBox);
        if (status != 1000)
            return status;
        // The first box is taken over, not merged, since the zero box would pull the origin in: x
        // ranges 5 to 8 and 7 to 12 give 5 to 12, not 0 to 12.
        if (i == 0)
            box = loopBox;
        else
            AccumlateBoxes(box, loopBox);
    }
    return m_surface->BoundInfinite(&box);
}

long CvNlibTrimmedSurface::Invert() {
    long status = OwnComponents();
    if (status == 1000)
        status = SurfaceStatus();
    if (status != 1000)
        return status;
    CvNlibInvertedSurface* inverted = new CvNlibInvertedSurface;
    if (!inverted)
        return ReportCollectionOutOfMemory(__LINE__);
    status = inverted->SetBaseSurface(m_surface);
    if (status != 1000) {
        delete inverted;
        return status;
    }
    // The old surface goes only after SetBaseSurface has succeeded, so a failure above leaves it
    // in use. The loops are reversed along with it only when m_oriented is set.
    delete m_surface;
    m_surface = inverted;
    if (!m_oriented)
        return 1000;
    for (unsigned i = 0; i < m_loops.size() && status == 1000; ++i)
        status = m_loops[i]->Invert();
    return status;
}

long CvNlibTrimmedSurface::IsOkay() const {
    long status = SurfaceStatus();
    if (status == 1000)
        status = m_surface->IsOkay();
    for (unsigned i = 0; i < m_loops.size() && status == 1000; ++i)
        status = m_loops[i]->IsOkay();
    return status;
}

// The box is that of the untrimmed base surface, so it can be larger than the part the loops
// enclose.
long CvNlibTrimmedSurface::GetMinMaxBox(minmaxbox& box) const {
    const long status = SurfaceStatus();
    return status == 1000 ? m_surface->GetMinMaxBox(box) : status;
}
