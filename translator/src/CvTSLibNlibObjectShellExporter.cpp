/*
 * Turns a kit B-rep into one Nlib body by walking outward-in from its infinite region. Void
 * regions and solids alternate on the way down: a void region's shells are sorted into sheets,
 * solids and loose faces, and a solid's further boundaries lead on to the regions beyond them. The
 * walk runs from a list of pending steps instead of by recursion, and finished pieces gather in a
 * Found. A single B-rep found is handed out as it is; more pieces, or a loose shell, are combined
 * in a non-manifold body. Functions return 1000 on success, whereas kit calls are compared with
 * IW_SUCCESS.
 */
#include "CvTSLibShellExporter.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvSatHeader.h"
#include "CvStdSet.h"
#include "CvTSLibShared.h"
#include "CvTSLibToNlibObject.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "iwos_ErrorMessage.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns a failure of the kit's call into the reported out-of-memory code, so that callers need
// test only for 1000.
long FaceusesOf(const IwShell* shell, IwTA<IwFaceuse*>& faceuses) {
    return shell->GetFaceuses(faceuses) == IW_SUCCESS
               ? 1000
               : ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// Face-use shells hold nothing but their face uses.
bool HaveEqualFaceuseCounts(const IwShell* a, const IwShell* b) {
    // ProcessSolidBoundary takes equal counts, together with a single shell beyond, to mean that
    // the two shells are the two sides of the same faces. A cavity wall of 6 faces has 6 uses on
    // each side; a fin standing on the far side adds 2 there, and 8 against 6 is no match.
    return a->GetNumChildren() == b->GetNumChildren();
}

// "Entity definition is recursive".
constexpr long kRegionCycle = 2325;

// Reports that the walk reaches region a second time, naming it by its place among its B-rep's
// regions (the infinite region first); kRegionCycle.
long ReportRegionCycle(const IwRegion* region) {
    // The region's place is only wanted for the message: when there is no B-rep, or the list or
    // the region's place in it cannot be had, the text without a number is used and the same code
    // is returned.
    IwTA<IwRegion*> regions;
    const IwBrep* brep = region->GetBrep();
    unsigned long index = 0;
    char text[160];
    if (brep && brep->GetRegions(regions) == IW_SUCCESS &&
        regions.FindElement(const_cast<IwRegion*>(region), index))
        std::snprintf(text, sizeof text,
                      "Region %lu of the B-rep is reached again through its shells: its shells "
                      "and regions form a cycle",
                      index);
    else
        std::snprintf(text, sizeof text,
                      "A region of the B-rep is reached again through its shells: its shells and "
                      "regions form a cycle");
    iwos_ErrorMessage(kRegionCycle, kTSLibNlibObjectSourceFile, __LINE__, text);
    return kRegionCycle;
}

} // namespace

// One piece of the walk. A Keep step owns its B-rep until it runs.
struct CvTSLibShellExporter::Step {
    enum class Kind {
        SortRegion,    // region, shell: the excluded shell or null
        SortShell,     // shell, brep: the region's sheets
        ClosedShell,   // shell
        NMTFaces,      // shell
        Solid,         // region, shell: the solid's shell in it
        SolidBoundary, // shell, brep: the solid
        KeepSolid,     // brep
        KeepSheets,    // brep, kept when it holds a sheet
    };

    Kind kind;
    const IwRegion* region = nullptr;
    const IwShell* shell = nullptr;
    // SortShell and SolidBoundary steps borrow the B-rep that a Keep step lower in the list owns.
    // The pointer stays good because the list runs last in, first out: the Keep step cannot run
    // before the steps pushed above it are done.
    CvNlibBrep* brep = nullptr;

    // Step has no destructor of its own and is copied freely, so ownership goes by position: the
    // list owns the B-reps of its Keep steps, and whoever pops such a step must take its B-rep
    // over.
    bool OwnsBrep() const { return kind == Kind::KeepSolid || kind == Kind::KeepSheets; }
};

// The steps still to run, last pushed first, and the regions sorted so far. A step that opens
// more work pushes the step that finishes it, then the new work in reverse order, so that the
// steps run in the order of a depth-first descent.
class CvTSLibShellExporter::Steps {
public:
    Steps() = default;
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    // Steps are left here only when the walk stopped on an error. The borrowing steps are passed
    // over, or a B-rep they share with their Keep step would be deleted twice.
    ~Steps() {
        for (unsigned long i = 0; i < m_steps.GetSize(); ++i)
            if (m_steps[i].OwnsBrep())
                delete m_steps[i].brep;
    }

    // A Keep step takes its B-rep over: it is deleted when the step cannot be pushed.
    long Push(const Step& step) {
        if (m_steps.Add(step) == IW_SUCCESS)
            return 1000;
        if (step.OwnsBrep())
            delete step.brep;
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    }
    // Takes the last step off, with its B-rep when it owns one; false when none is left.
    bool Pop(Step& step) {
        if (m_steps.IsEmpty())
            return false;
        // The step is copied out before its place is removed, so its B-rep pointer outlives the
        // entry and the destructor no longer sees it.
        step = m_steps[m_steps.GetSize() - 1];
        m_steps.RemoveAt(m_steps.GetSize() - 1);
        return true;
    }
    // Notes region as sorted; kRegionCycle (reported) when it was sorted before.
    long EnterRegion(const IwRegion* region) {
        if (m_sorted.find(region) != m_sorted.end())
            return ReportRegionCycle(region);
        // The insertion itself returns no status here; a set that could not grow shows up in
        // IsOkay.
        m_sorted.insert(region);
        return m_sorted.IsOkay();
    }

private:
    IwTA<Step> m_steps;
    CvStdSet<const IwRegion*> m_sorted;
};

CvTSLibShellExporter::CvTSLibShellExporter(const IwContext&, CvTSLibToNlibObject& converter)
    : m_converter(converter) {}

// Frees the pieces still held, both after an error and after MakeNMTBrep, whose body works from
// copies. ConvertBrep empties the list first when it hands a piece out.
CvTSLibShellExporter::Found::~Found() {
    for (unsigned long i = 0; i < breps.GetSize(); ++i)
        delete breps[i];
    for (unsigned long i = 0; i < shells.GetSize(); ++i)
        delete shells[i];
}

// Takes the B-rep over whatever the outcome: it is either listed or deleted, so callers can pass a
// released pointer and just return the status.
long CvTSLibShellExporter::Found::Add(CvNlibBrep* brep) {
    if (breps.Add(brep) == IW_SUCCESS)
        return 1000;
    delete brep;
    return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// Same ownership rule as for B-reps: the shell is the caller's no longer, even on failure.
long CvTSLibShellExporter::Found::Add(CvNlibShell* shell) {
    if (shells.Add(shell) == IW_SUCCESS)
        return 1000;
    delete shell;
    return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// The result is held locally until its attributes are converted, so out stays null on every
// failure. A null B-rep, one without an infinite region and one in which the walk finds no piece
// give 1001.
long CvTSLibShellExporter::ConvertBrep(const IwBrep* brep, CvNlibAbstractSolid*& out) {
    out = nullptr;
    if (!brep)
        return 1001;
    if (!m_components.HasStore())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // Each face's parameter-space loops are repaired as soon as the face is converted, while
    // its curves are fresh in memory.
    m_repairUV =
        m_converter.RequiresSyncedUVCurves() && CvTSLibTrimmingTools::AreUVCurvesPresent(brep);
    // Gaps whose ends move no farther than the B-rep's tolerance, or the resolution of the SAT
    // file that asks for the repair, whichever is less, are met without a count: the file
    // written tells no such move apart.
    m_converter.GetGapsMet().resolution = std::min(brep->GetTolerance(), CvSatHeader().resabs);
    Found found;
    long status = Walk(brep, found);
    if (status != 1000)
        return status;
    if (found.breps.IsEmpty() && found.shells.IsEmpty())
        return 1001;

    CvStdAutoPtr<CvNlibAbstractSolid> result;
    // One loose shell beside a single B-rep is enough to need the non-manifold body: 1 B-rep and 0
    // shells goes out directly, 1 B-rep and 1 shell does not.
    if (found.breps.GetSize() == 1 && found.shells.IsEmpty()) {
        result.reset(found.breps[0]);
        // The result owns this B-rep now; were it left in the list, Found would delete it a second
        // time on return.
        found.breps.RemoveAll();
    } else if ((status = MakeNMTBrep(found, result)) != 1000) {
        return status;
    }
    if ((status = m_converter.ConvertIwAttributes(brep, result.get())) != 1000)
        return status;
    out = result.release();
    return 1000;
}

// The two vectors only borrow the pieces, which stay with found. On failure out holds no half-made
// body.
long CvTSLibShellExporter::MakeNMTBrep(const Found& found, CvStdAutoPtr<CvNlibAbstractSolid>& out) {
    // The body keeps copies of what it is given.
    CvStdVector<CvNlibBrep*> breps;
    for (unsigned long i = 0; i < found.breps.GetSize(); ++i)
        breps.push_back(found.breps[i]);
    CvNlibShellPairs shells;
    for (unsigned long i = 0; i < found.shells.GetSize(); ++i)
        shells.push_back({found.shells[i], false});
    // The push_back calls report nothing themselves, so both vectors are checked once here, before
    // a list that lost entries could reach Create.
    if (breps.IsOkay() != 1000 || shells.IsOkay() != 1000)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    auto* body = new CvNlibNMTBrep(m_components);
    if (!body)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    out.reset(body);
    const long status = body->Create(breps, shells);
    if (status != 1000)
        out.reset(nullptr);
    return status;
}

// Runs steps until none is left or one fails. On failure the destructor of Steps frees the B-reps
// still waiting, while those already finished stay in found for the caller.
long CvTSLibShellExporter::Walk(const IwBrep* brep, Found& found) {
    const IwRegion* infinite = brep->GetInfiniteRegion();
    if (!infinite)
        return 1001;
    Steps steps;
    long status = steps.Push({Step::Kind::SortRegion, infinite});
    // Only a place for Pop to write to; this value is not run.
    Step step{Step::Kind::SortRegion};
    // The status is tested before Pop, so a step once taken off is sure to run. The other order
    // could take off a Keep step after a failure and lose its B-rep.
    while (status == 1000 && steps.Pop(step))
        status = RunStep(step, found, steps);
    return status;
}

long CvTSLibShellExporter::RunStep(const Step& step, Found& found, Steps& steps) {
    switch (step.kind) {
    case Step::Kind::SortRegion:
        return SortThroughVoidRegion(step.region, step.shell, steps);
    case Step::Kind::SortShell:
        return SortShell(step.shell, *step.brep, found, steps);
    case Step::Kind::ClosedShell:
        return ProcessClosedShellInVoidRegion(step.shell, steps);
    case Step::Kind::NMTFaces:
        return ProcessNMTFaces(step.shell, found);
    case Step::Kind::Solid:
        return ProcessSolid(step.region, step.shell, steps, found);
    case Step::Kind::SolidBoundary:
        return ProcessSolidBoundary(step.shell, *step.brep, found, steps);
    case Step::Kind::KeepSolid:
        return found.Add(step.brep);
    case Step::Kind::KeepSheets:
        // The sheets' B-rep is made before it is known whether the region has any sheet. By now
        // the region's shells have been sorted, so an empty one can be dropped.
        if (step.brep->GetOpenShells().size() != 0)
            return found.Add(step.brep);
        delete step.brep;
        return 1000;
    }
    return cv_assert2(false, kTSLibNlibObjectSourceFile, __LINE__, 1005);
}

// Opens the sorting of one void region. The excluded shell is the one on the far side of the
// boundary the walk came through; its faces were dealt with there. It is null for the infinite
// region, where the walk starts.
long CvTSLibShellExporter::SortThroughVoidRegion(const IwRegion* region, const IwShell* excluded,
                                                 Steps& steps) {
    long status = steps.EnterRegion(region);
    if (status != 1000)
        return status;
    IwTA<IwShell*> regionShells;
    if (region->GetAll(regionShells) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    auto* sheets = new CvNlibBrep(m_components);
    if (!sheets)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // Goes in first so that it runs last, after the shells have added their sheets. If this push
    // fails, sheets is already deleted, and the status test in the loop keeps the dangling pointer
    // out of further steps.
    status = steps.Push({Step::Kind::KeepSheets, nullptr, nullptr, sheets});
    // Counts down so that the steps come off in the region's order. With shells A and B, i is 1
    // and then 0: B is pushed, then A, and A runs with everything it opens before B does.
    for (unsigned long i = regionShells.GetSize(); status == 1000 && i-- > 0;) {
        const IwShell* shell = regionShells[i];
        if (shell != excluded && shell->IsFaceuseShell())
            status = steps.Push({Step::Kind::SortShell, nullptr, shell, sheets});
    }
    return status;
}

// Sorts one shell of a void region three ways: a shell with solids beyond it is passed on as two
// further steps, a sheet that closes up becomes a solid, and another sheet joins the region's
// sheets or, when not manifold, is split into single faces.
long CvTSLibShellExporter::SortShell(const IwShell* shell, CvNlibBrep& sheets, Found& found,
                                     Steps& steps) {
    bool sheet = false;
    long status = IsSheetShell(shell, sheet);
    if (status != 1000)
        return status;
    // Pushed in reverse: ClosedShell comes off first, and the solids it opens are finished, with
    // what lies inside them, before the shell's loose faces are collected.
    if (!sheet) {
        if ((status = steps.Push({Step::Kind::NMTFaces, nullptr, shell})) != 1000)
            return status;
        return steps.Push({Step::Kind::ClosedShell, nullptr, shell});
    }
    // Both uses of a sheet's faces lie in this one shell. Taking the upward ones alone enters a
    // face once instead of twice with opposite senses.
    ShellPointer open;
    if ((status = ConvertShell(shell, ShellSide::Upward, open)) != 1000)
        return status;
    // The kit holds both sides of a sheet's faces. Where they close up round what they enclose
    // (a whole sphere, each seam edge used once each way) the upward side bounds a solid.
    if (open->IsClosed() && open->IsManifold()) {
        CvStdAutoPtr<CvNlibBrep> solid(new CvNlibBrep(m_components));
        if (!solid.get())
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        if ((status = solid->Create(open.release(), false, false)) != 1000)
            return status;
        return found.Add(solid.release());
    }
    return open->IsManifold() ? sheets.AddOpenShell(open.release(), false)
                              : ConvertNMTShellToManifoldShells(*open, found);
}

// Lists the shells on the other side of this shell's faces, with their regions at the same index.
// Two boxes sharing a face have an outer shell of 10 uses, which gives 2 entries. Entries are told
// apart by shell, so a region reached through two of its shells is listed twice. Results are
// appended, so callers pass empty lists.
long CvTSLibShellExporter::WalkThroughShellToFlipRegion(const IwShell* shell,
                                                        IwTA<IwRegion*>& regions,
                                                        IwTA<IwShell*>& shells) {
    if (!shell->IsFaceuseShell())
        return 1001;
    CvStdSet<const IwShell*> seen;
    // The shell counts as seen from the start, so a face with both sides in it, such as a fin,
    // does not lead back to the shell itself.
    seen.insert(shell);
    long status = seen.IsOkay();
    IwTA<IwFaceuse*> faceuses;
    if (status == 1000)
        status = FaceusesOf(shell, faceuses);
    for (unsigned long i = 0; status == 1000 && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* other = faceuses[i]->GetOtherFaceuse();
        IwShell* beyond = other ? other->GetShell() : nullptr;
        IwRegion* region = beyond ? beyond->GetRegion() : nullptr;
        // A face use without an opposite use, shell or region breaks the topology the walk relies
        // on and ends it with 1005.
        status = cv_assert2(region != nullptr, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        if (status != 1000 || seen.find(beyond) != seen.end())
            continue;
        seen.insert(beyond);
        if ((status = seen.IsOkay()) != 1000)
            break;
        if (regions.Add(region) != IW_SUCCESS || shells.Add(beyond) != IW_SUCCESS)
            status = ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    }
    // Callers index shells by a position in regions, so the lists must be of one length.
    if (status == 1000 && regions.GetSize() != shells.GetSize())
        status = cv_assert2(false, kTSLibNlibObjectSourceFile, __LINE__, 1005);
    return status;
}

long CvTSLibShellExporter::ProcessClosedShellInVoidRegion(const IwShell* shell, Steps& steps) {
    IwTA<IwRegion*> innerRegions;
    IwTA<IwShell*> innerShells;
    long status = WalkThroughShellToFlipRegion(shell, innerRegions, innerShells);
    for (unsigned long i = innerRegions.GetSize(); status == 1000 && i-- > 0;)
        status = steps.Push({Step::Kind::Solid, innerRegions[i], innerShells[i]});
    return status;
}

// Builds the solid filling region, starting from inner, the shell through which the walk entered.
// That shell becomes the solid's first shell; the region's other boundaries are left to
// SolidBoundary steps, which add to the same B-rep.
long CvTSLibShellExporter::ProcessSolid(const IwRegion* region, const IwShell* inner, Steps& steps,
                                        Found& found) {
    // The counter runs on over the whole export, so its value is noted before the shell is
    // converted: only a rise from here on belongs to this shell.
    const unsigned open = m_converter.GetGapsMet().open;
    ShellPointer outer;
    long status = ConvertShell(inner, ShellSide::All, outer);
    if (status != 1000)
        return status;
    IwTA<IwShell*> boundaries;
    if (region->GetAll(boundaries) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    CvStdAutoPtr<CvNlibBrep> made(new CvNlibBrep(m_components));
    if (!made.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // A solid of one boundary that faces were left out of is the open shell of the rest.
    if (m_converter.GetGapsMet().open > open && boundaries.GetSize() == 1) {
        // The shell is passed by reference here and stays with outer, unlike the release in the
        // Create call below. The piece is complete, so it goes straight to found without a Keep
        // step.
        if ((status = made->CreateOpenShell(*outer)) != 1000)
            return status;
        return found.Add(made.release());
    }
    if ((status = made->Create(outer.release(), false, false)) != 1000)
        return status;
    // From here the Keep step owns the solid, and Push deletes it on failure, so no guard may hold
    // it as well. The boundary steps pushed above it run first, and the solid reaches found with
    // its voids in place.
    CvNlibBrep* solid = made.release();
    status = steps.Push({Step::Kind::KeepSolid, nullptr, nullptr, solid});
    for (unsigned long b = boundaries.GetSize(); status == 1000 && b-- > 0;) {
        if (boundaries[b] != inner)
            status = steps.Push({Step::Kind::SolidBoundary, nullptr, boundaries[b], solid});
    }
    return status;
}

// Handles a boundary of the solid other than the one it was entered through, then sends the walk
// on into the regions behind it. A part lying loose in a cavity is found that way: the cavity's
// region is sorted, and the part's shell is one of its shells.
long CvTSLibShellExporter::ProcessSolidBoundary(const IwShell* boundary, CvNlibBrep& solid,
                                                Found& found, Steps& steps) {
    IwTA<IwRegion*> beyondRegions;
    IwTA<IwShell*> beyondShells;
    long status = WalkThroughShellToFlipRegion(boundary, beyondRegions, beyondShells);
    if (status != 1000)
        return status;
    // One shell beyond with as many uses is the cavity seen from within, and it is that far side
    // that is converted and added as a void. Otherwise only those faces of the boundary not
    // converted so far are kept, as a shell of their own in found.
    if (beyondRegions.GetSize() == 1 && HaveEqualFaceuseCounts(boundary, beyondShells[0])) {
        ShellPointer cavity;
        if ((status = ConvertShell(beyondShells[0], ShellSide::All, cavity)) != 1000 ||
            (status = solid.AddVoidShell(cavity.release(), true, false)) != 1000)
            return status;
    } else {
        ShellPointer leftover;
        if ((status = ConvertShell(boundary, ShellSide::NotYetConverted, leftover)) != 1000)
            return status;
        // A null leftover is no error: it means that ConvertShell had no face left to put in it.
        if (leftover.get() && (status = found.Add(leftover.release())) != 1000)
            return status;
    }
    for (unsigned long r = beyondRegions.GetSize(); status == 1000 && r-- > 0;)
        status = steps.Push({Step::Kind::SortRegion, beyondRegions[r], beyondShells[r]});
    return status;
}

// Collects the faces of a mixed shell that have the same shell on both sides and so bound no
// solid. For a box with a fin the shell has 6 + 2 uses: the box's 6 have their other use in
// another shell, and of the fin's 2 the one of orientation 2 is skipped, which leaves one
// single-face B-rep.
long CvTSLibShellExporter::ProcessNMTFaces(const IwShell* shell, Found& found) {
    IwTA<IwFaceuse*> faceuses;
    long status = FaceusesOf(shell, faceuses);
    for (unsigned long i = 0; status == 1000 && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* use = faceuses[i];
        const IwFaceuse* other = use->GetOtherFaceuse();
        if (!other || other->GetShell() != shell || use->GetOrientation() == 2)
            continue;
        unsigned face = 0;
        bool made = false;
        // A face can come back without being made though the status is 1000; it then gets no
        // B-rep.
        if ((status = ConvertFace(use->GetFace(), face, made)) == 1000 && made)
            status = MakeSingleFaceBrep(face, use->GetOrientation() == 1, found);
    }
    return status;
}

// Wraps one converted face as an open B-rep. The shell is a local that CreateOpenShell takes by
// reference, so nothing is released to it.
long CvTSLibShellExporter::MakeSingleFaceBrep(unsigned face, bool sense, Found& found) {
    CvNlibShellFaces faces;
    faces.push_back({face, sense});
    long status = faces.IsOkay();
    if (status != 1000)
        return status;
    CvNlibShell shell(m_components);
    if ((status = shell.SetFaces(faces)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibBrep> brep(new CvNlibBrep(m_components));
    if (!brep.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    if ((status = brep->CreateOpenShell(shell)) != 1000)
        return status;
    return found.Add(brep.release());
}

// Splits a sheet that is not manifold into one open B-rep per face, keeping the senses: three
// faces meeting in one edge come out as three B-reps. Those added before a failure stay in found,
// which frees them.
long CvTSLibShellExporter::ConvertNMTShellToManifoldShells(const CvNlibShell& shell, Found& found) {
    long status = 1000;
    for (const auto& face : shell.GetFaces()) {
        if ((status = MakeSingleFaceBrep(face.first, face.second, found)) != 1000)
            break;
    }
    return status;
}

// A sheet has the opposite use of its faces in the same shell. The first use without one there
// settles the answer and ends the loop; a shell with no uses counts as a sheet.
long CvTSLibShellExporter::IsSheetShell(const IwShell* shell, bool& sheet) const {
    long status = cv_assert2(shell->IsFaceuseShell(), kTSLibNlibObjectSourceFile, __LINE__, 1005);
    IwTA<IwFaceuse*> faceuses;
    if (status == 1000)
        status = FaceusesOf(shell, faceuses);
    sheet = true;
    for (unsigned long i = 0; status == 1000 && sheet && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* other = faceuses[i]->GetOtherFaceuse();
        sheet = other && other->GetShell() == faceuses[i]->GetShell();
    }
    return status;
}

// Converts the uses of a shell that side selects, with orientation 1 as the forward sense and
// anything else as reversed. With All, a face used from both sides is entered twice, once per
// sense. With NotYetConverted, out is left untouched when no face remains, so callers must test it
// as well as the status.
long CvTSLibShellExporter::ConvertShell(const IwShell* shell, ShellSide side, ShellPointer& out) {
    IwTA<IwFaceuse*> faceuses;
    long status = FaceusesOf(shell, faceuses);
    CvNlibShellFaces faces;
    for (unsigned long i = 0; status == 1000 && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* use = faceuses[i];
        const bool upward = use->GetOrientation() == 1;
        unsigned converted = 0;
        // The lookup comes before ConvertFace, which would otherwise be asked for faces that
        // earlier pieces already hold.
        if ((side == ShellSide::Upward && !upward) ||
            (side == ShellSide::NotYetConverted && m_faces.Find(use->GetFace(), converted)))
            continue;
        unsigned face = 0;
        bool made = false;
        if ((status = ConvertFace(use->GetFace(), face, made)) != 1000)
            break;
        // A face that was not made is left out and the shell goes on without it; ProcessSolid
        // checks for such gaps through the converter's count.
        if (!made)
            continue;
        faces.push_back({face, upward});
        status = faces.IsOkay();
    }
    if (status != 1000 || (side == ShellSide::NotYetConverted && faces.size() == 0))
        return status;
    auto* made = new CvNlibShell(m_components);
    if (!made)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    out.reset(made);
    status = made->SetFaces(faces);
    // A shell whose faces could not be set is dropped, so a failed call does not leave a partial
    // shell in out.
    if (status != 1000)
        out.reset(nullptr);
    return status;
}
