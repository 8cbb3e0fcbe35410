/*
 * Turns IGES vertex lists, edge lists, loops, faces, shells and solids into B-rep data. The
 * handlers for 502, 504, 508 and 510 register their parts in the shared context under directory
 * numbers, and those for 514 and 186 look the parts up again to build shells and solids. Status
 * 1000 means success and 1002 means out of memory. A shell or solid that fails with another status
 * is read a second time, as an open shell B-rep made of one-face shells. That second reading
 * starts from the raw parameters, so it does not depend on how far the first one got.
 */
#include "CvAbstractMessageLogger.h"
#include "CvGTIgesIdentifier.h"
#include "CvIgesCountedGroup.h"
#include "CvIgesParameterValues.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvNlibObjectAttributes.h"
#include "CvPointerVectorGuard.h"
#include "CvProgressTracker.h"
#include "CvStdAutoPtr.h"

#include <cstdio>

namespace {

// Marks a loop bad unless it was read to its end, so that faces using a loop that could not be
// read completely fail.
class CvLoopCompletionGuard {
public:
    CvLoopCompletionGuard(CvNlibIges& context, unsigned loopDe)
        : m_context(context), m_loopDe(loopDe) {}
    // A copy would carry its own completion flag, and its destructor could mark bad a loop that
    // the original had completed.
    CvLoopCompletionGuard(const CvLoopCompletionGuard&) = delete;
    CvLoopCompletionGuard& operator=(const CvLoopCompletionGuard&) = delete;
    ~CvLoopCompletionGuard() {
        if (!m_complete)
            m_context.MarkLoopBad(m_loopDe);
    }
    void Complete() { m_complete = true; }

private:
    CvNlibIges& m_context;
    unsigned m_loopDe;
    bool m_complete = false;
};

// Takes the value before stepping, because the step moves the iterator to the next parameter. The
// returned status is that of the step.
long ReadLogical(CvFFDIterator& it, bool& value) {
    value = it.GetLogical(false);
    return it++;
}

} // namespace

// Checks a count against the record before a caller loops on it. The product is formed in 64 bits:
// 5 values each and a count of 1,000,000,000 give 5,000,000,000, which 32 bits would wrap to
// 705,032,704 and might let through. It leaves out the count itself and the values before it, so
// it is a coarse bound.
long CvNlibIgesProcessor::ReadCount(CvFFDIterator& it, unsigned valuesEach, unsigned& count) {
    const long status = ReadUnsigned(it, count);
    if (status != 1000)
        return status;
    return ParametersHold(static_cast<unsigned long long>(valuesEach) * count)
               ? 1000
               : Refuse("Topology entity refused: the record holds fewer values than it counts");
}

// Vertices are numbered from 1, since an edge names its ends by vertex list and by position
// counted from 1. The attributes follow the last point, so they can be read only once the iterator
// has passed all the points.
long CvNlibIgesProcessor::Process502() {
    CvFFDIterator it = ParameterIterator();
    unsigned count = 0;
    long status = ReadCount(it, 3, count);
    for (unsigned k = 1; k <= count && status == 1000; ++k) {
        point p{};
        if ((status = ReadPoint(it, p)) == 1000)
            status = m_context->AddVertex(m_de, k, p);
    }
    return status != 1000 ? status : ReadAssociatedAttributes(it);
}

long CvNlibIgesProcessor::Process504() {
    CvFFDIterator it = ParameterIterator();
    unsigned count = 0;
    long status = ReadCount(it, 5, count);
    for (unsigned k = 1; k <= count && status == 1000; ++k) {
        unsigned v[5];
        // An edge is a curve pointer followed by two pairs of vertex list and position, so the
        // even places 0, 2 and 4 are pointers and the odd places 1 and 3 are plain numbers.
        for (unsigned i = 0; i < 5 && status == 1000; ++i)
            status = i % 2 == 0 ? ReadPointer(it, v[i]) : ReadUnsigned(it, v[i]);
        if (status != 1000)
            break;
        const long added = m_context->AddEdge(m_de, k, v[0], v[1], v[2], v[3], v[4]);
        if (added == 1002)
            return added;
        // An edge that cannot be added is only logged, and the loop goes on if the logger returns
        // 1000. The later edges keep their own positions k, by which loops refer to them.
        if (added != 1000) {
            char text[64];
            std::snprintf(text, sizeof text, "Could not create %u curve %u", m_de, k);
            status = m_context->GetLogger().SendWithReason(CvSeverityError, text, added);
        }
    }
    return status != 1000 ? status : ReadAssociatedAttributes(it);
}

long CvNlibIgesProcessor::Process508() {
    CvFFDIterator it = ParameterIterator();
    unsigned loop = 0;
    long status = m_context->AddLoop(m_de, loop);
    if (status != 1000)
        return status;
    // Created only after AddLoop has succeeded, so there is a loop to mark. From here on, a return
    // that does not pass Complete marks the loop bad, including a failure in the trailing
    // attributes.
    CvLoopCompletionGuard guard(*m_context, m_de);
    unsigned count = 0;
    status = ReadCount(it, 5, count);
    for (unsigned use = 0; use < count && status == 1000; ++use) {
        int type = 0;
        unsigned list = 0;
        unsigned position = 0;
        bool orientation = false;
        CvStdVector<unsigned> curves;
        if ((status = ReadInteger(it, type)) != 1000 || (status = ReadPointer(it, list)) != 1000 ||
            (status = ReadUnsigned(it, position)) != 1000 ||
            (status = ReadLogical(it, orientation)) != 1000 ||
            (status = ReadCountedGroup(it, curves, [](CvFFDIterator& at) {
                 // Each parameter-space curve comes after its isoparametric flag.
                 at++;
                 return PointerValue(at);
             })) != 1000)
            break;
        // Type 0 is a use of an edge and other types are uses of a vertex. The list and position
        // then name an entry of an edge list or of a vertex list.
        status = m_context->AddLoopEdge(loop, type == 0, list, position, orientation, curves);
    }
    if (status == 1000 && (status = ReadAssociatedAttributes(it)) == 1000)
        guard.Complete();
    return status;
}

// Registers a face from its surface pointer and its loop pointers, in record order. That order
// matters when outerFirst is set, because the first loop is then the outer one.
long CvNlibIgesProcessor::Process510() {
    CvFFDIterator it = ParameterIterator();
    unsigned surfaceDe = 0;
    unsigned count = 0;
    bool outerFirst = false;
    CvStdVector<unsigned> loops;
    long status = ReadPointer(it, surfaceDe);
    if (status != 1000 || (status = ReadCount(it, 1, count)) != 1000 ||
        (status = ReadLogical(it, outerFirst)) != 1000)
        return status;
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        unsigned loop = 0;
        if ((status = ReadPointer(it, loop)) == 1000) {
            loops.push_back(loop);
            status = loops.IsOkay();
        }
    }
    CvNlibAttribute* chain = nullptr;
    CvNlibAttribute* directory = nullptr;
    if (status != 1000 || (status = ReadAssociatedAttributes(it, chain)) != 1000)
        return status;
    // The chain has no other owner until it is handed to AddFace, so it has to be deleted if the
    // directory attributes fail.
    if ((status = MakeAttributesFromDirectory(*m_entry, directory)) != 1000) {
        delete chain;
        return status;
    }
    // AddFace takes a single chain, so the directory's attributes are hung on the record's own, or
    // stand alone when the record has none.
    if (!chain)
        chain = directory;
    else if (directory)
        chain->AddAttribute(directory);
    if ((status = m_context->AddFace(m_de, surfaceDe, outerFirst, loops, chain)) != 1000)
        return status;
    // The heartbeat's answer becomes the status of the entity, so a tracker can stop the reading
    // after a face. Without a tracker the face simply succeeds.
    CvProgressTrackerInterface* tracker = m_context->GetTracker();
    return tracker ? tracker->Heartbeat() : 1000;
}

// Does nothing, and reports success, when an object is already stored for this entity or no face
// was registered for it. Clearing the lowest bit of the subordinate switch turns 1 into 0 and 3
// into 2, which drops physical dependence and keeps logical dependence.
long CvNlibIgesProcessor::StoreUnusedFace() {
    unsigned face = 0;
    if (m_context->IsObjectPresent(m_de) || m_context->FindSolidComponent(m_de, 0, face) != 1000)
        return 1000;
    CvNlibTrimmedSurface* made = nullptr;
    long status = m_context->GetSolidComponents().MakeFace(face, made);
    CvStdAutoPtr<CvNlibTrimmedSurface> trimmed(made);
    if (status != 1000)
        return status;
    char text[96];
    std::snprintf(text, sizeof text, "Face %u is used by no shell: it is read as a trimmed surface",
                  m_de);
    if ((status = m_context->GetLogger().Send(CvSeverityWarning, text)) != 1000)
        return status;
    // Passed on its own, as the file's independent entities are.
    m_context->GetDirectory(m_de).subordinateEntitySwitch &= ~1;
    return TransformAndStore(trimmed.release());
}

// Appends pairs of face index and orientation for the faces a shell record lists, leaving the
// iterator just after the last one. With skipMissing a face that was never registered (1001) is
// passed over; without it that face ends the reading. Other failures end it in both cases.
long CvNlibIgesProcessor::GetShellFaces(CvFFDIterator& it, CvNlibShellFaces& faces,
                                        bool skipMissing, bool turnLoops) {
    unsigned count = 0;
    long status = ReadUnsigned(it, count);
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        // The record may be another entity's: its end bounds the count.
        if (it.AtEnd())
            return Refuse("Shell refused: the record holds fewer faces than it counts");
        unsigned faceDe = 0;
        bool orientation = false;
        unsigned face = 0;
        if ((status = ReadPointer(it, faceDe)) != 1000 ||
            (status = ReadLogical(it, orientation)) != 1000)
            break;
        status = m_context->LookupSolidComponent(faceDe, 0, face);
        if (status == 1001 && skipMissing) {
            status = 1000;
            continue;
        }
        if (status != 1000 || (status = OrientFace(face, orientation, turnLoops)) != 1000)
            break;
        faces.push_back(CvStdPair<unsigned, bool>(face, orientation));
        status = faces.IsOkay();
    }
    return status;
}

// Changes both arguments in place. When surfaces alone orient the faces, a face listed with
// orientation false comes back as the index of a new face on the inverted surface, with
// orientation true. In the other cases the pair stays as it was.
long CvNlibIgesProcessor::OrientFace(unsigned& face, bool& orientation, bool turnLoops) {
    // Senders that orient faces by their surfaces alone use a reversed face as a face on the
    // inverted surface.
    if (orientation || !m_context->IsFaceOrientationSurfaceOnly())
        return 1000;
    orientation = true;
    return m_context->AddInvertedSurfaceFace(face, face, turnLoops);
}

// Reads the faces a second time with turnLoops off and compares the result with the shell already
// built. The iterator is taken by value, so the caller's position does not move.
long CvNlibIgesProcessor::KeepLoopsThatCloseTheShell(CvFFDIterator it, CvNlibShell& shell) {
    if (!m_context->IsFaceOrientationSurfaceOnly() || (shell.IsManifold() && shell.IsClosed()))
        return 1000;
    CvNlibShellFaces kept;
    bool manifold = false;
    bool closed = false;
    long status = GetShellFaces(it, kept, false, false);
    if (status == 1000)
        status = CalculateShellStatus(kept, m_context->GetSolidComponents(), manifold, closed);
    // Only running out of memory ends the shell: otherwise it stays as read unless the loops as
    // written make it manifold where it is not, or closed where it is not.
    if (status != 1000)
        return status == 1002 ? status : 1000;
    // The second reading has to be manifold to win. It then replaces a shell that is not manifold
    // even if it is open itself, but replaces a manifold open shell only if it is closed.
    const bool better = manifold && (!shell.IsManifold() || (closed && !shell.IsClosed()));
    return better ? shell.SetFaces(kept) : 1000;
}

// Tries the shell as one piece first and falls back to separate faces on a failure other than lack
// of memory, where a second attempt would need still more.
long CvNlibIgesProcessor::Process514() {
    const long status = Process514Internal();
    if (status == 1000 || status == 1002)
        return status;
    // The vector is declared before its guard, so the guard is destroyed first, while the vector
    // still exists.
    CvStdVector<CvNlibShell*> shells;
    CvPointerVectorGuard<CvNlibShell> guard(shells);
    long result = ReportFallback(status);
    if (result == 1000)
        result = GetFaceShells(m_de, shells);
    return result != 1000 ? result : StoreExploded(shells, nullptr);
}

long CvNlibIgesProcessor::Process514Internal() {
    // The start is kept because KeepLoopsThatCloseTheShell reads the faces again, while the other
    // iterator moves on to the attributes behind them.
    const CvFFDIterator start = ParameterIterator();
    CvFFDIterator it = start;
    CvNlibShellFaces faces;
    CvNlibShell* shell = nullptr;
    long status = GetShellFaces(it, faces);
    if (status != 1000 || (status = m_context->MakeBlankShell(shell)) != 1000)
        return status;
    // SetFaces has to come first, since the next call judges the shell by whether those faces make
    // it manifold and closed.
    if ((status = shell->SetFaces(faces)) != 1000 ||
        (status = KeepLoopsThatCloseTheShell(start, *shell)) != 1000) {
        delete shell;
        return status;
    }
    // The shell is stored as it stands: a shell has no transformation of its own.
    status = AttachAttributes(shell, it);
    return status != 1000 ? status : m_context->AddObject(m_de, shell);
}

long CvNlibIgesProcessor::ReportFallback(long status) {
    const CvGTIgesIdentifier id(m_de);
    CvAbstractMessageLogger& logger = m_context->GetLogger();
    CvMessageEntityIdentifierWrapper scope(logger, CvEntityBrep, id);
    long result = logger.SendEntityNotCreated(status);
    if (result == 1000)
        result = logger.Send(CvSeverityInfo,
                             "Creating open shell B-rep using as many of its faces as possible");
    return result;
}

// Appends one shell for each face of the given shell entity that can be found, leaving out the
// missing ones. The entity may differ from the one being processed, so its own parameters are
// opened here and their first value is stepped over to reach the face count.
long CvNlibIgesProcessor::GetFaceShells(unsigned shellDe, CvStdVector<CvNlibShell*>& shells) {
    if (!m_context->ParametersPresent(shellDe))
        return 1001;
    CvFFDIterator it(m_context->GetParameters(shellDe));
    it++;
    // Shells from earlier calls may already be in the vector. If an outer shell left 6 and this
    // call adds 4, only entries 6 to 9 get attributes here, and entry 6 alone gets the record's
    // chain.
    const unsigned first = shells.size();
    CvNlibShellFaces faces;
    long status = GetShellFaces(it, faces, true);
    for (unsigned i = 0; status == 1000 && i < faces.size(); ++i)
        status = AddFaceShell(faces[i].first, faces[i].second, shells);
    if (status != 1000)
        return status;
    CvNlibAttribute* chain = nullptr;
    if ((status = ReadAssociatedAttributes(it, chain)) != 1000)
        return status;
    for (unsigned i = first; i < shells.size(); ++i) {
        if (i == first && chain) {
            shells[i]->AddAttribute(chain);
            chain = nullptr;
        }
        if ((status = AddAttributesFromDirectory(shells[i])) != 1000)
            break;
    }
    // Still set only when no shell was added to take it over; after a hand-over it is null and the
    // delete does nothing.
    delete chain;
    return status;
}

long CvNlibIgesProcessor::AddFaceShell(unsigned face, bool orientation,
                                       CvStdVector<CvNlibShell*>& shells) {
    CvNlibShellFaces single;
    single.push_back(CvStdPair<unsigned, bool>(face, orientation));
    CvNlibShell* shell = nullptr;
    long status = single.IsOkay();
    if (status != 1000 || (status = m_context->MakeBlankShell(shell)) != 1000)
        return status;
    if ((status = shell->SetFaces(single)) == 1000) {
        // Once the push has succeeded the vector holds the shell. If the push fails, the shell is
        // in no list and is deleted below.
        shells.push_back(shell);
        if ((status = shells.IsOkay()) == 1000)
            return 1000;
    }
    delete shell;
    return status;
}

// Joins the one-face shells into one B-rep marked with the exploded property. A null iterator
// means a shell entity, stored directly; otherwise the iterator must stand behind the last void
// shell, where the attributes of the solid begin.
long CvNlibIgesProcessor::StoreExploded(const CvStdVector<CvNlibShell*>& shells,
                                        CvFFDIterator* it) {
    if (shells.size() == 0)
        return Refuse("Open shell B-rep refused: none of its faces could be found");
    CvNlibBrep* brep = nullptr;
    long status = m_context->MakeBlankBrep(brep);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibBrep> owned(brep);
    if ((status = brep->CreateOpenShell(shells, true)) != 1000)
        return status;
    auto* exploded = new CvNlibExplodedProperty;
    if ((status = CvIgesMade(exploded)) != 1000)
        return status;
    brep->AddAttribute(exploded);
    // A shell entity is stored as it stands; a solid is placed by its transformation.
    if (!it) {
        status = AddAttributesFromDirectory(brep);
        return status != 1000 ? status : m_context->AddObject(m_de, owned.release());
    }
    return FinishAndStore(owned.release(), *it);
}

// Reads the solid as written first. The fallback starts again at the first parameter and gathers
// the faces of the outer shell and of every void shell into one list, skipping the sense flags,
// which an open shell of loose faces does not use.
long CvNlibIgesProcessor::Process186() {
    const long status = Process186Internal();
    if (status == 1000 || status == 1002)
        return status;
    CvFFDIterator it = ParameterIterator();
    CvStdVector<CvNlibShell*> shells;
    CvPointerVectorGuard<CvNlibShell> guard(shells);
    unsigned outer = 0;
    unsigned voids = 0;
    long result = ReportFallback(status);
    if (result != 1000 || (result = ReadPointer(it, outer)) != 1000 ||
        (result = SkipValues(it, 1)) != 1000 || (result = GetFaceShells(outer, shells)) != 1000 ||
        (result = ReadCount(it, 2, voids)) != 1000)
        return result;
    for (unsigned i = 0; i < voids && result == 1000; ++i) {
        unsigned shell = 0;
        if ((result = ReadPointer(it, shell)) == 1000 && (result = SkipValues(it, 1)) == 1000)
            result = GetFaceShells(shell, shells);
    }
    return result != 1000 ? result : StoreExploded(shells, &it);
}

long CvNlibIgesProcessor::Process186Internal() {
    CvFFDIterator it = ParameterIterator();
    unsigned outerDe = 0;
    bool outerSense = false;
    unsigned count = 0;
    CvNlibShell* outer = nullptr;
    long status = ReadPointer(it, outerDe);
    if (status != 1000 || (status = ReadLogical(it, outerSense)) != 1000 ||
        (status = m_context->GetShell(outerDe, outer)) != 1000 ||
        (status = ReadCount(it, 2, count)) != 1000)
        return status;
    CvNlibShellPairs voids;
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        unsigned voidDe = 0;
        bool sense = false;
        if ((status = ReadPointer(it, voidDe)) == 1000 && (status = ReadLogical(it, sense)) == 1000)
            status = AddVoidShell(voidDe, sense, voids);
    }
    // Made only after all shells have been read, so the failures before this point have no B-rep
    // to delete.
    CvNlibBrep* brep = nullptr;
    if (status != 1000 || (status = m_context->MakeBlankBrep(brep)) != 1000)
        return status;
    if ((status = brep->Create(*outer, outerSense, voids)) != 1000) {
        delete brep;
        return status;
    }
    return FinishAndStore(brep, it);
}

// Adds a usable void shell, or drops a harmless one with two warnings and still lets the solid
// succeed. A manifold closed shell is added and a manifold open one is dropped. One that is not
// manifold returns 1001, which sends the whole solid to the fallback.
long CvNlibIgesProcessor::AddVoidShell(unsigned voidDe, bool sense, CvNlibShellPairs& voids) {
    CvNlibShell* shell = nullptr;
    const long found = m_context->GetShell(voidDe, shell);
    const char* reason = nullptr;
    if (found == 1000) {
        if (!shell->IsManifold())
            return 1001;
        if (shell->IsClosed()) {
            voids.push_back(CvStdPair<CvNlibShell*, bool>(shell, sense));
            return voids.IsOkay();
        }
        reason = "Shell %u is not closed, and so cannot be used in a manifold B-rep.";
    } else {
        bool ignorable = false;
        const long status = IsVoidShellIgnorable(voidDe, ignorable);
        if (status != 1000)
            return status;
        // The status of the lookup is returned, not that of the check, so the fallback reports why
        // the shell itself failed.
        if (!ignorable)
            return found;
        reason = "Shell %u is not connected, and so cannot be used in a manifold B-rep.";
    }
    char text[96];
    std::snprintf(text, sizeof text, reason, voidDe);
    long status = m_context->GetLogger().Send(CvSeverityWarning, text);
    if (status == 1000) {
        std::snprintf(text, sizeof text, "Skipping open shell %u.", voidDe);
        status = m_context->GetLogger().Send(CvSeverityWarning, text);
    }
    return status;
}

// Decides whether a void shell that could not be made may be left out. It sorts the faces into
// pieces and looks at the status of each.
long CvNlibIgesProcessor::IsVoidShellIgnorable(unsigned shellDe, bool& ignorable) {
    ignorable = false;
    if (!m_context->ParametersPresent(shellDe))
        return 1001;
    CvFFDIterator it(m_context->GetParameters(shellDe));
    it++;
    CvNlibShellFaces faces;
    long status = GetShellFaces(it, faces);
    if (status != 1000)
        return status;
    CvStdVector<CvNlibShellStatus> pieces;
    status = CalculateManifoldStatus(m_context->GetSolidComponents(), faces, pieces);
    // A shell without faces has no piece that could enclose anything.
    if (status == 1001 && faces.size() == 0) {
        ignorable = true;
        return 1000;
    }
    if (status != 1000)
        return status;
    // Starts true and stays so only while each piece has its first flag set and its second clear.
    // One piece that differs makes the shell matter, and the solid then fails.
    ignorable = true;
    for (const CvNlibShellStatus& piece : pieces)
        ignorable = ignorable && piece.first && !piece.second;
    return 1000;
}
