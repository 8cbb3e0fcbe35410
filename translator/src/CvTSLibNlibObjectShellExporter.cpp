#include "CvTSLibShellExporter.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvStdSet.h"
#include "CvTSLibShared.h"
#include "CvTSLibToNlibObject.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwRegion.h"
#include "IwShell.h"

namespace {

long FaceusesOf(const IwShell* shell, IwTA<IwFaceuse*>& faceuses) {
    return shell->GetFaceuses(faceuses) == IW_SUCCESS
               ? 1000
               : ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// Face-use shells hold nothing but their face uses.
bool HaveEqualFaceuseCounts(const IwShell* a, const IwShell* b) {
    return a->GetNumChildren() == b->GetNumChildren();
}

} // namespace

CvTSLibShellExporter::CvTSLibShellExporter(const IwContext&, CvTSLibToNlibObject& converter)
    : m_converter(converter) {}

CvTSLibShellExporter::Found::~Found() {
    for (unsigned long i = 0; i < breps.GetSize(); ++i)
        delete breps[i];
    for (unsigned long i = 0; i < shells.GetSize(); ++i)
        delete shells[i];
}

long CvTSLibShellExporter::Found::Add(CvNlibBrep* brep) {
    if (breps.Add(brep) == IW_SUCCESS)
        return 1000;
    delete brep;
    return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

long CvTSLibShellExporter::Found::Add(CvNlibShell* shell) {
    if (shells.Add(shell) == IW_SUCCESS)
        return 1000;
    delete shell;
    return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

long CvTSLibShellExporter::ConvertBrep(const IwBrep* brep, CvNlibAbstractSolid*& out) {
    out = nullptr;
    if (!brep)
        return 1001;
    if (!m_components.HasStore())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    Found found;
    long status = SortThroughVoidRegion(brep->GetInfiniteRegion(), nullptr, found);
    if (status != 1000)
        return status;
    if (found.breps.IsEmpty() && found.shells.IsEmpty())
        return 1001;

    CvStdAutoPtr<CvNlibAbstractSolid> result;
    if (found.breps.GetSize() == 1 && found.shells.IsEmpty()) {
        result.reset(found.breps[0]);
        found.breps.RemoveAll();
    } else if ((status = MakeNMTBrep(found, result)) != 1000) {
        return status;
    }
    if ((status = m_converter.ConvertIwAttributes(brep, result.get())) != 1000)
        return status;
    if (m_converter.RequiresSyncedUVCurves() && CvTSLibTrimmingTools::AreUVCurvesPresent(brep) &&
        ((status = m_components.FixUVHoles()) != 1000 ||
         (status = m_components.FixUVParameterization()) != 1000))
        return status;
    out = result.release();
    return 1000;
}

long CvTSLibShellExporter::MakeNMTBrep(const Found& found, CvStdAutoPtr<CvNlibAbstractSolid>& out) {
    // The body keeps copies of what it is given.
    CvStdVector<CvNlibBrep*> breps;
    for (unsigned long i = 0; i < found.breps.GetSize(); ++i)
        breps.push_back(found.breps[i]);
    CvNlibShellPairs shells;
    for (unsigned long i = 0; i < found.shells.GetSize(); ++i)
        shells.push_back({found.shells[i], false});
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

long CvTSLibShellExporter::SortThroughVoidRegion(const IwRegion* region, const IwShell* excluded,
                                                 Found& found) {
    IwTA<IwShell*> regionShells;
    if (region->GetAll(regionShells) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    CvStdAutoPtr<CvNlibBrep> sheets(new CvNlibBrep(m_components));
    if (!sheets.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    for (unsigned long i = 0; i < regionShells.GetSize(); ++i) {
        const IwShell* shell = regionShells[i];
        if (shell == excluded || !shell->IsFaceuseShell())
            continue;
        bool sheet = false;
        long status = IsSheetShell(shell, sheet);
        if (status != 1000)
            return status;
        if (!sheet) {
            if ((status = ProcessClosedShellInVoidRegion(shell, found)) != 1000 ||
                (status = ProcessNMTFaces(shell, found)) != 1000)
                return status;
            continue;
        }
        ShellPointer open;
        if ((status = ConvertShell(shell, ShellSide::Upward, open)) != 1000)
            return status;
        status = open->IsManifold() ? sheets->AddOpenShell(open.release(), false)
                                    : ConvertNMTShellToManifoldShells(*open, found);
        if (status != 1000)
            return status;
    }
    if (sheets->GetOpenShells().size() == 0)
        return 1000;
    return found.Add(sheets.release());
}

long CvTSLibShellExporter::WalkThroughShellToFlipRegion(const IwShell* shell,
                                                        IwTA<IwRegion*>& regions,
                                                        IwTA<IwShell*>& shells) {
    if (!shell->IsFaceuseShell())
        return 1001;
    CvStdSet<const IwShell*> seen;
    seen.insert(shell);
    long status = seen.IsOkay();
    IwTA<IwFaceuse*> faceuses;
    if (status == 1000)
        status = FaceusesOf(shell, faceuses);
    for (unsigned long i = 0; status == 1000 && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* other = faceuses[i]->GetOtherFaceuse();
        IwShell* beyond = other ? other->GetShell() : nullptr;
        IwRegion* region = beyond ? beyond->GetRegion() : nullptr;
        status = cv_assert2(region != nullptr, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        if (status != 1000 || seen.find(beyond) != seen.end())
            continue;
        seen.insert(beyond);
        if ((status = seen.IsOkay()) != 1000)
            break;
        if (regions.Add(region) != IW_SUCCESS || shells.Add(beyond) != IW_SUCCESS)
            status = ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    }
    if (status == 1000 && regions.GetSize() != shells.GetSize())
        status = cv_assert2(false, kTSLibNlibObjectSourceFile, __LINE__, 1005);
    return status;
}

long CvTSLibShellExporter::ProcessClosedShellInVoidRegion(const IwShell* shell, Found& found) {
    IwTA<IwRegion*> innerRegions;
    IwTA<IwShell*> innerShells;
    long status = WalkThroughShellToFlipRegion(shell, innerRegions, innerShells);
    for (unsigned long i = 0; status == 1000 && i < innerRegions.GetSize(); ++i) {
        const IwShell* inner = innerShells[i];
        ShellPointer outer;
        if ((status = ConvertShell(inner, ShellSide::All, outer)) != 1000)
            return status;
        CvStdAutoPtr<CvNlibBrep> solid(new CvNlibBrep(m_components));
        if (!solid.get())
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        if ((status = solid->Create(outer.release(), false, false)) != 1000)
            return status;

        IwTA<IwShell*> boundaries;
        if (innerRegions[i]->GetAll(boundaries) != IW_SUCCESS)
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        for (unsigned long b = 0; status == 1000 && b < boundaries.GetSize(); ++b) {
            const IwShell* boundary = boundaries[b];
            if (boundary == inner)
                continue;
            IwTA<IwRegion*> beyondRegions;
            IwTA<IwShell*> beyondShells;
            if ((status = WalkThroughShellToFlipRegion(boundary, beyondRegions, beyondShells)) !=
                1000)
                return status;
            if (beyondRegions.GetSize() == 1 && HaveEqualFaceuseCounts(boundary, beyondShells[0])) {
                ShellPointer cavity;
                if ((status = ConvertShell(beyondShells[0], ShellSide::All, cavity)) != 1000 ||
                    (status = solid->AddVoidShell(cavity.release(), true, false)) != 1000)
                    return status;
            } else {
                ShellPointer leftover;
                if ((status = ConvertShell(boundary, ShellSide::NotYetConverted, leftover)) != 1000)
                    return status;
                if (leftover.get() && (status = found.Add(leftover.release())) != 1000)
                    return status;
            }
            for (unsigned long r = 0; status == 1000 && r < beyondRegions.GetSize(); ++r)
                status = SortThroughVoidRegion(beyondRegions[r], beyondShells[r], found);
        }
        if (status == 1000)
            status = found.Add(solid.release());
    }
    return status;
}

long CvTSLibShellExporter::ProcessNMTFaces(const IwShell* shell, Found& found) {
    IwTA<IwFaceuse*> faceuses;
    long status = FaceusesOf(shell, faceuses);
    for (unsigned long i = 0; status == 1000 && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* use = faceuses[i];
        const IwFaceuse* other = use->GetOtherFaceuse();
        if (!other || other->GetShell() != shell || use->GetOrientation() == 2)
            continue;
        unsigned face = 0;
        if ((status = ConvertFace(use->GetFace(), face)) == 1000)
            status = MakeSingleFaceBrep(face, use->GetOrientation() == 1, found);
    }
    return status;
}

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

long CvTSLibShellExporter::ConvertNMTShellToManifoldShells(const CvNlibShell& shell, Found& found) {
    long status = 1000;
    for (const auto& face : shell.GetFaces()) {
        if ((status = MakeSingleFaceBrep(face.first, face.second, found)) != 1000)
            break;
    }
    return status;
}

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

long CvTSLibShellExporter::ConvertShell(const IwShell* shell, ShellSide side, ShellPointer& out) {
    IwTA<IwFaceuse*> faceuses;
    long status = FaceusesOf(shell, faceuses);
    CvNlibShellFaces faces;
    for (unsigned long i = 0; status == 1000 && i < faceuses.GetSize(); ++i) {
        const IwFaceuse* use = faceuses[i];
        const bool upward = use->GetOrientation() == 1;
        if ((side == ShellSide::Upward && !upward) ||
            (side == ShellSide::NotYetConverted && m_faces.find(use->GetFace()) != m_faces.end()))
            continue;
        unsigned face = 0;
        if ((status = ConvertFace(use->GetFace(), face)) != 1000)
            break;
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
    if (status != 1000)
        out.reset(nullptr);
    return status;
}
