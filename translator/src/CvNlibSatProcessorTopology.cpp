// The walk from a SAT body record to the object model's topology: vertices, edges, loops and
// faces in one shared store per body, shells, B-reps, non-manifold B-reps, curves of wires, and
// assemblies when a body yields more than one object. A body that cannot be built whole is
// delivered as an exploded open-shell B-rep of the faces that could be built.

#include "CvAbstractMessageLogger.h"
#include "CvHashMap.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionSorting.h"
#include "CvNlibCurve.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibSatProcessorShared.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointerVectorGuard.h"
#include "CvProgressTracker.h"
#include "CvSatEntityBody.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityFace.h"
#include "CvSatEntityLoop.h"
#include "CvSatEntityLump.h"
#include "CvSatEntityShell.h"
#include "CvSatEntitySurface.h"
#include "CvSatEntityUnreadable.h"
#include "CvSatEntityVertex.h"
#include "CvSatEntityWire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The working state of one body: the store that receives its topology, and which edge and
// vertex records are in it already, so that each is converted once per body.
class CvSatSolidComponentInfo {
public:
    // The indices in faceLoops, in both maps and in the shell entries point into this store, and
    // BuildSolid makes its shells and B-reps on it. They mean nothing for another body's store.
    CvNlibSolidComponents components;
    // Why the face being made failed, when the step that failed knows more than its status
    // says; empty otherwise. The face's report takes it and empties it.
    CvStdString failure;
    // The loops of the face being made; one list for every face, so that its room is reused.
    CvStdVector<unsigned> faceLoops;
    // The pcurves left out for lying elsewhere than their coedges: those whose ends miss the
    // coedge's, with the largest miss, and those whose ends lie beyond the surface's domain.
    unsigned missingPcurves = 0;
    double largestPcurveMiss = 0.0;
    unsigned offSurfacePcurves = 0;

    // The store index of an edge or vertex record already converted; false when it is not.
    bool FindEdge(unsigned record, unsigned& index) const {
        // Returns false for a record whose conversion failed, since ProcessEdge sets the index
        // after the store has taken the edge; the next coedge that uses the record tries again.
        return m_edgeIndices.Find(record, index);
    }
    bool FindVertex(unsigned record, unsigned& index) const {
        return m_vertexIndices.Find(record, index);
    }
    long SetEdgeIndex(unsigned record, unsigned index) { return m_edgeIndices.Set(record, index); }
    long SetVertexIndex(unsigned record, unsigned index) {
        return m_vertexIndices.Set(record, index);
    }

private:
    // Keyed by the SAT record index, with the store index as value. The two numberings differ:
    // edge record 40 may be edge 0 of the store.
    CvHashMap<unsigned> m_edgeIndices;
    CvHashMap<unsigned> m_vertexIndices;
};

namespace {

// The records of a chain from first along next, in order, after the check that the chain ends:
// visit gets each index and its record; the walk ends at -1, at a return to first, or at an
// index that is not a Record (1001 there instead when strict).
template <class Record, class Visit>
long WalkChain(const CvSatFile& file, int first, int Record::*next, bool strict, Visit visit) {
    // A short chain (the coedges of a loop, the loops of a face) is looked up once, into a list
    // that is visited once the chain is seen to end; a longer one is checked first, then walked.
    constexpr unsigned kShort = 16;
    // Holds the chain until its end is seen, so that nothing is visited on the way to finding a
    // loop.
    int indices[kShort];
    const Record* records[kShort];
    unsigned count = 0;
    // Leaves by the return inside when the chain ends within 16 records. A chain of 16 or more
    // fills the arrays and falls through to the checked walk, as does a -> b -> c -> b, whose
    // records repeat until the arrays are full. Nothing has been visited by then, so no record is
    // visited twice.
    for (int index = first; count < kShort;) {
        // An empty chain, whose first is -1, ends here at once with 1000 and no visits, strict or
        // not.
        const Record* record = index == -1 ? nullptr : Record::Get(file, index);
        if (!record) {
            long status = 1000;
            for (unsigned i = 0; status == 1000 && i < count; ++i)
                status = visit(indices[i], records[i]);
            // The index tells the two ends apart: -1 is a regular end, anything else is an index
            // that gave no Record. In the strict case the records before it have been visited
            // already when 1001 is returned.
            return status == 1000 && index != -1 && strict ? 1001 : status;
        }
        indices[count] = index;
        records[count++] = record;
        // A return to first is turned into -1, so closed rings and open lists end the same way.
        index = record->*next == first ? -1 : record->*next;
    }
    // Must come before the walk below, which stops at -1, at first or at a missing record and
    // would circle for ever in a loop that bypasses first.
    long status = CvSatCheckChainEnds(file, first, next);
    for (int index = first; status == 1000 && index != -1;) {
        const Record* record = Record::Get(file, index);
        if (!record)
            return strict ? 1001 : 1000;
        // A status other than 1000 from visit stops the walk and becomes its result.
        status = visit(index, record);
        index = record->*next == first ? -1 : record->*next;
    }
    return status;
}

// Reports with reason that the record of the kind at index could not be made, with what the
// info's failure says of why; empties the failure.
long ReportUnmade(CvAbstractMessageLogger& logger, const char* kind, int index,
                  CvSatSolidComponentInfo& info, long reason) {
    // The string's own status is checked first, because a string that failed to allocate has no
    // text worth printing.
    const bool detailed = info.failure.IsOkay() == 1000 && info.failure.length() > 0;
    char text[320];
    // With kind "face", index 7 and a failure text for a missing surface this gives "Unable to
    // make face #7: the surface, record #12, is not in the file". Without a failure text the line
    // ends after the number. The 280 limit leaves room in the buffer for the words before it.
    std::snprintf(text, sizeof text, "Unable to make %s #%d%s%.280s", kind, index,
                  detailed ? ": " : "", detailed ? info.failure.c_str() : "");
    // Without this the next face that fails for another reason would be reported with this one's
    // text.
    info.failure = CvStdString();
    // The result is the logger's status and not reason, so a caller that returns it from a walk
    // goes on to the next record when the message was sent.
    return logger.SendWithReason(CvSeverityError, text, reason);
}

// One warning for the body of info when pcurves of it were left out for lying elsewhere than
// their coedges.
long ReportDroppedPcurves(CvAbstractMessageLogger& logger, const CvSatSolidComponentInfo& info) {
    const unsigned dropped = info.missingPcurves + info.offSurfacePcurves;
    if (dropped == 0)
        return 1000;
    const bool one = dropped == 1;
    char text[320];
    // One pcurve that misses by 0.002 gives "without 1 parameter-space curve that ends off its
    // coedge's ends: 1 by up to 0.002, 0 beyond the surface's domain; its edge on the surface
    // stands for it". The small strings switch each word between singular and plural, so their
    // order must follow the format.
    std::snprintf(text, sizeof text,
                  "A B-rep is read without %u parameter-space curve%s that end%s off %s coedge%s "
                  "ends: %u by up to %.6g, %u beyond the surface's domain; %s edge%s on the "
                  "surface stand%s for %s",
                  dropped, one ? "" : "s", one ? "s" : "", one ? "its" : "their", one ? "'s" : "s'",
                  info.missingPcurves, info.largestPcurveMiss, info.offSurfacePcurves,
                  one ? "its" : "their", one ? "" : "s", one ? "s" : "", one ? "it" : "them");
    return logger.Send(CvSeverityWarning, text);
}

// The object an owning entry holds, which the entry gives up.
template <class T> T* Take(T*& entry) {
    // The null left behind marks the entry as given up. ProcessLump relies on it to skip the outer
    // shell when it adds the others.
    T* taken = entry;
    entry = nullptr;
    return taken;
}

// Appends object to list, which owns it from now on; on failure it is deleted.
template <class T> long Append(CvStdVector<T*>& list, T* object) {
    // The list reports a failed growth through IsOkay, so the status is read after the push. The
    // caller must not touch object after a failure, as it is deleted by then.
    list.push_back(object);
    const long status = list.IsOkay();
    if (status != 1000)
        delete object;
    return status;
}

// A new solid made on the body's store by build; deleted when build fails.
template <class Solid, class Build>
long BuildSolid(const CvSatSolidComponentInfo& info, Build build, Solid*& made) {
    // The solid is made on the shared store, so the face indices that build passes to it are the
    // store's own.
    auto* solid = new Solid(info.components);
    long status = CvSatProcessorAllocated(solid, __LINE__);
    if (status == 1000 && (status = build(*solid)) != 1000)
        delete solid;
    // On failure made keeps its value. Callers start it at null and can therefore hand it to a
    // smart pointer without looking at the status.
    if (status == 1000)
        made = solid;
    return status;
}

// The comparisons include equality, so a box holds itself and two equal boxes hold each other.
bool BoxHolds(const minmaxbox& outer, const minmaxbox& inner) {
    return outer.xmin <= inner.xmin && outer.ymin <= inner.ymin && outer.zmin <= inner.zmin &&
           outer.xmax >= inner.xmax && outer.ymax >= inner.ymax && outer.zmax >= inner.zmax;
}

// The shell of a lump's closed shells whose box holds the boxes of all others, which makes it
// the lump's outer shell (the writers need to know it); shells.size() when no box does.
long FindOuterShell(const CvStdVector<CvNlibShell*>& shells, unsigned& outer) {
    // A lone shell holds itself; its box, which takes all its faces' geometry, tells nothing.
    outer = shells.size() == 1 ? 0 : shells.size();
    // Also taken for an empty list, whose size of 0 is at the same time the answer for no outer
    // shell.
    if (outer == 0)
        return 1000;
    CvStdVector<minmaxbox> boxes;
    for (const CvNlibShell* shell : shells) {
        minmaxbox box{};
        const long status = shell->GetMinMaxBox(box);
        if (status != 1000)
            return status;
        boxes.push_back(box);
    }
    long status = boxes.IsOkay();
    // While outer equals shells.size() no shell has been found, so the search stops at the first
    // that fits, also among equal boxes. Of three shells where the box of shell 1 holds the other
    // two, outer becomes 1; for two separate boxes it stays 2.
    for (unsigned i = 0; status == 1000 && outer == shells.size() && i < boxes.size(); ++i) {
        bool holdsAll = true;
        // Shell i is compared with itself too, which is harmless because a box holds itself.
        for (unsigned j = 0; holdsAll && j < boxes.size(); ++j)
            holdsAll = BoxHolds(boxes[i], boxes[j]);
        if (holdsAll)
            outer = i;
    }
    return status;
}

// Why record index cannot serve as the role ("curve of edge #9"): it is not in the file, it could
// not be read, or it is a record of another kind.
long DescribeUnusableRecord(const CvSatFile& file, int index, const char* role, CvStdString& text) {
    // Presence is asked first, so that an index outside the file gives null here and one of the
    // first two texts below.
    const CvSatEntityBase* record = file.EntityPresent(index) ? file.GetEntity(index) : nullptr;
    char line[240];
    if (index < 0)
        std::snprintf(line, sizeof line, "the %s is missing", role);
    else if (!record)
        std::snprintf(line, sizeof line, "the %s, record #%d, is not in the file", role, index);
    else if (dynamic_cast<const CvSatEntityUnreadable*>(record))
        std::snprintf(line, sizeof line, "the %s, record #%d (%.100s), could not be read", role,
                      index, record->GetTypeName());
    else
        std::snprintf(line, sizeof line, "the %s, record #%d, is a %.100s record", role, index,
                      record->GetTypeName());
    // The order of the tests matters: an unreadable record is also a record of another kind, so it
    // has to be recognised before the last text, which would name the wrong reason.
    text = line;
    return text.IsOkay();
}

} // namespace

bool CvNlibSatProcessor::CoedgeReversed(const CvSatEntityCoedge* coedge) const {
    // The sense is in a different field before version 202. A version 201 coedge with a
    // legacySense of 1 is reversed whatever its reversed field holds; from 202 on legacySense is
    // ignored.
    return Version() >= 202 ? coedge->reversed : coedge->legacySense != 0;
}

// Tries the regular build first and falls back on the faces left in the store when that fails.
// Both ways meet at the end, where the transform and the record's id are applied. The result is
// set as the last step, so a failure leaves it as it was.
long CvNlibSatProcessor::ProcessBody(int index, const CvSatEntityBody* body,
                                     CvStdAutoPtr<CvNlibObject>& result) {
    CvSatSolidComponentInfo info;
    rmatrix* matrix = nullptr;
    long status = 1000;
    if (body->transform >= 0 && (status = MakeTransform(body->transform, matrix)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibObject> made;
    // The info outlives this call on purpose: when the build fails, its store still holds the
    // faces that were made, and the fallback below needs them.
    const long built = ProcessBodyInternal(index, body, info, made);
    // Running out of memory ends the read; any other failure is reported here.
    if (built == 1002)
        return built;
    // Sent before the failure is looked at, so the warning is given for an exploded body as well.
    if ((status = ReportDroppedPcurves(m_logger, info)) != 1000)
        return status;
    if (built != 1000) {
        if ((status = m_logger.SendWithReason(CvSeverityError, "Unable to create brep", built)) !=
            1000)
            return status;
        // A body of which nothing could be made is not created, so that it is counted as such.
        if (info.components.GetNumberFaces() == 0) {
            status = m_logger.Send(CvSeverityInfo, "No faces successfully created");
            return status == 1000 ? built : status;
        }
        if ((status = m_logger.Send(
                 CvSeverityInfo, "Creating exploded open shell B-rep from working faces")) != 1000)
            return status;
        CvNlibBrep* exploded = nullptr;
        // Takes the faces straight from the store by index, including those whose shell or lump
        // was given up. With 12 faces in a body and one that failed, the other 11 end up here.
        status = BuildSolid(
            info,
            [&](CvNlibBrep& brep) {
                long added = 1000;
                for (unsigned face = 0; added == 1000 && face < info.components.GetNumberFaces();
                     ++face)
                    added = brep.AddOpenFace(face, true);
                return added;
            },
            exploded);
        if (status != 1000)
            return status;
        // From here on the smart pointer owns the B-rep, so the returns below need no delete.
        made.reset(exploded);
        // Marks the object as a substitute, so that it can be told from a body that was built
        // whole.
        auto* property = new CvNlibExplodedProperty;
        if ((status = CvSatProcessorAllocated(property, __LINE__)) != 1000)
            return status;
        exploded->AddAttribute(property);
        // ProcessBodyInternal attaches the body's attributes to its own object as its last step,
        // which was not delivered in this case.
        if ((status = ProcessAttributes(body, exploded)) != 1000)
            return status;
    }
    // The topology is built in the body's own coordinates and moved once as a whole. The matrix
    // stays null for a body without a transform.
    if (matrix && (status = made->Transform(matrix)) != 1000)
        return status;
    if ((status = AddSatIdProperty(static_cast<unsigned>(index), made.get())) != 1000)
        return status;
    result.reset(made.release());
    return 1000;
}

// Collects the results of all lumps and wires in three lists, then decides by their number whether
// the body is a single object or an assembly. Returns 1001 when a lump failed or nothing came out.
long CvNlibSatProcessor::ProcessBodyInternal(int, const CvSatEntityBody* body,
                                             CvSatSolidComponentInfo& info,
                                             CvStdAutoPtr<CvNlibObject>& result) {
    CvStdVector<CvNlibBrep*> breps;
    CvStdVector<CvNlibShell*> shells;
    CvStdVector<CvNlibCurve*> curves;
    // The guards own what is still in the lists on an early return. Objects that leave a list go
    // through Take, which nulls the entry, so they are not deleted a second time.
    CvPointerVectorGuard<CvNlibBrep> brepsGuard(breps);
    CvPointerVectorGuard<CvNlibShell> shellsGuard(shells);
    CvPointerVectorGuard<CvNlibCurve> curvesGuard(curves);
    bool anyFailed = false;
    long status = WalkChain(m_file, body->lump, &CvSatEntityLump::nextLump, false,
                            [&](int lumpIndex, const CvSatEntityLump* lump) {
                                bool failed = false;
                                const long processed = ProcessLump(lumpIndex, lump, info, failed,
                                                                   breps, shells, curves);
                                // A failed lump does not end the walk. The later lumps must still
                                // be converted, so that their faces are in the store for the
                                // exploded B-rep.
                                anyFailed = anyFailed || failed;
                                return processed;
                            });
    if (status != 1000)
        return status;
    // Every lump has been tried, so the store holds every face that could be made.
    if (anyFailed)
        return 1001;
    // Appends to the same list as the wires met inside shells, so all loose curves of the body
    // come out together.
    if ((status = ProcessWires(body->wire, info, curves)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibObject> object;
    // The list holds the shells of lumps that were not closed throughout; lumps of closed shells
    // have already become B-reps.
    if (shells.size() > 0 && (status = SortShellsIntoObject(info, shells, object)) != 1000)
        return status;
    // Two closed lumps and a wire of one edge give 2 + 1 + 0 = 3 and so an assembly; all shells
    // sorted into object count as one.
    const unsigned count = breps.size() + curves.size() + (object.get() ? 1 : 0);
    if (count == 0)
        return 1001;
    CvStdAutoPtr<CvNlibObject> made;
    if (count > 1) {
        CvStdVector<CvNlibObject*> members;
        CvPointerVectorGuard<CvNlibObject> membersGuard(members);
        // The order of members decides their ids in the assembly, which are numbered from 1:
        // curves first, then B-reps, then the object sorted from the shells.
        for (CvNlibCurve*& curve : curves) {
            if ((status = Append<CvNlibObject>(members, Take(curve))) != 1000)
                return status;
        }
        for (CvNlibBrep*& brep : breps) {
            if ((status = Append<CvNlibObject>(members, Take(brep))) != 1000)
                return status;
        }
        if (object.get() && (status = Append(members, object.release())) != 1000)
            return status;
        // MakeAssemblyInstance puts its own guard on the list, and two armed guards would delete
        // the same members twice.
        membersGuard.Disarm();
        if ((status = MakeAssemblyInstance(members, made)) != 1000)
            return status;
    } else if (curves.size() == 1) {
        made.reset(Take(curves[0]));
    } else if (object.get()) {
        made.reset(object.release());
    } else {
        // With a count of 1 and neither a curve nor an object, the one result must be a B-rep.
        made.reset(Take(breps[0]));
    }
    if ((status = ProcessAttributes(body, made.get())) != 1000)
        return status;
    result.reset(made.release());
    return 1000;
}

// A lump whose shells are all closed and manifold becomes one B-rep with an outer shell and voids.
// Otherwise its shells go to the body's list, to be sorted together with those of other lumps.
long CvNlibSatProcessor::ProcessLump(int index, const CvSatEntityLump* lump,
                                     CvSatSolidComponentInfo& info, bool& failed,
                                     CvStdVector<CvNlibBrep*>& breps,
                                     CvStdVector<CvNlibShell*>& shells,
                                     CvStdVector<CvNlibCurve*>& curves) {
    // Shells are gathered per lump first, because the choice between the two ways needs all of
    // them. Curves go to the body's list directly.
    CvStdVector<CvNlibShell*> local;
    CvPointerVectorGuard<CvNlibShell> localGuard(local);
    long status = ProcessLumpInternal(index, lump, info, failed, local, curves);
    // The shells of a failed lump are dropped with the guard; their faces remain in the store.
    if (status != 1000 || failed || local.size() == 0)
        return status;
    bool allClosed = true;
    for (const CvNlibShell* shell : local)
        allClosed = allClosed && shell->IsManifold() && shell->IsClosed();
    // A single open shell sends all shells of the lump this way: two closed and one open give
    // three entries in the body's list.
    if (!allClosed) {
        for (CvNlibShell*& shell : local) {
            if ((status = Append(shells, Take(shell))) != 1000)
                return status;
        }
        return 1000;
    }
    unsigned outer = local.size();
    if ((status = FindOuterShell(local, outer)) != 1000)
        return status;
    CvNlibBrep* brep = nullptr;
    status = BuildSolid(
        info,
        [&](CvNlibBrep& made) {
            // The outer shell is taken first, which nulls its entry, and the loop then adds the
            // rest as voids. If no outer shell was found, Create is not called and each shell goes
            // through AddVoidShell.
            long added = 1000;
            if (outer < local.size())
                added = made.Create(Take(local[outer]), true, false);
            for (CvNlibShell*& shell : local) {
                // Taken even after a failure, so that each shell is either handed to the B-rep or
                // deleted here.
                CvNlibShell* taken = Take(shell);
                if (!taken)
                    continue;
                if (added == 1000)
                    added = made.AddVoidShell(taken, true, false);
                else
                    delete taken;
            }
            return added;
        },
        brep);
    return status == 1000 ? Append(breps, brep) : status;
}

// Turns the failure of a shell into the failed flag and goes on, so that later shells still put
// their faces in the store. Running out of memory is passed on and ends the walk.
long CvNlibSatProcessor::ProcessLumpInternal(int, const CvSatEntityLump* lump,
                                             CvSatSolidComponentInfo& info, bool& failed,
                                             CvStdVector<CvNlibShell*>& shells,
                                             CvStdVector<CvNlibCurve*>& curves) {
    failed = false;
    const long status = WalkChain(m_file, lump->shell, &CvSatEntityShell::nextShell, false,
                                  [&](int shellIndex, const CvSatEntityShell* record) {
                                      CvNlibShell* shell = nullptr;
                                      bool shellFailed = false;
                                      const long processed = ProcessShell(
                                          shellIndex, record, info, shellFailed, shell, curves);
                                      if (processed == 1002)
                                          return processed;
                                      if (processed != 1000 || shellFailed) {
                                          // The shell may be null here, when a face failed and
                                          // ProcessShell built nothing.
                                          delete shell;
                                          failed = true;
                                          return 1000L;
                                      }
                                      // A shell without faces, such as one that holds wires alone,
                                      // comes back as null with 1000. It is skipped and does not
                                      // fail the lump.
                                      return shell ? Append(shells, shell) : 1000L;
                                  });
    // A shell chain that runs in a loop fails the lump like a shell that fails.
    if (status == 1001) {
        failed = true;
        return 1000;
    }
    return status;
}

// Success is told by three values together: a status of 1000 with failed set means that a face
// could not be made, and 1000 with a null result and failed clear means that there were no faces.
long CvNlibSatProcessor::ProcessShell(int, const CvSatEntityShell* shell,
                                      CvSatSolidComponentInfo& info, bool& failed,
                                      CvNlibShell*& result, CvStdVector<CvNlibCurve*>& curves) {
    failed = false;
    result = nullptr;
    CvNlibShellFaces entries;
    long status = WalkChain(m_file, shell->face, &CvSatEntityFace::nextFace, false,
                            [&](int faceIndex, const CvSatEntityFace* face) {
                                unsigned made = 0;
                                bool flag = false;
                                const long processed =
                                    ProcessFace(faceIndex, face, info, made, flag);
                                if (processed == 1000) {
                                    // Entries keep the order of the face chain: the face's store
                                    // index and the flag that says whether the shell uses it in
                                    // its own direction.
                                    entries.push_back(CvStdPair<unsigned, bool>(made, flag));
                                    return entries.IsOkay();
                                }
                                if (processed == 1002)
                                    return processed;
                                // The walk goes on after a failed face, since each further face
                                // that works is one more for the exploded B-rep.
                                failed = true;
                                return ReportUnmade(m_logger, "face", faceIndex, info, processed);
                            });
    if (status != 1000)
        return status;
    if (shell->wire != -1 && (status = ProcessWires(shell->wire, info, curves)) != 1000)
        return status;
    // The test comes after the wires, so their curves are collected for a shell without faces too.
    if (entries.size() == 0 || failed)
        return 1000;
    CvNlibShell* made = nullptr;
    status = BuildSolid(
        info, [&](CvNlibShell& built) { return built.SetFaces(entries); }, made);
    if (status == 1000)
        result = made;
    return status;
}

// Converts the loops first, with their edges and vertices, then the surface, and adds the face to
// the store once all of it is there.
long CvNlibSatProcessor::ProcessFace(int, const CvSatEntityFace* face,
                                     CvSatSolidComponentInfo& info, unsigned& faceIndex,
                                     bool& flag) {
    CvStdVector<unsigned>& loops = info.faceLoops;
    // Emptied by resizing because the list is shared by the faces of the body; indices left from
    // the face before would become loops of this one.
    loops.resize(0);
    if (loops.IsOkay() != 1000)
        return 1002;
    long status = WalkChain(m_file, face->loop, &CvSatEntityLoop::nextLoop, false,
                            [&](int loopIndex, const CvSatEntityLoop* loop) {
                                unsigned made = 0;
                                const long processed = ProcessLoop(loopIndex, loop, info, made);
                                // One failed loop fails the face. The edges already converted stay
                                // in the store and are found again by the neighbouring faces.
                                if (processed != 1000)
                                    return processed;
                                loops.push_back(made);
                                return loops.IsOkay();
                            });
    CvStdAutoPtr<CvNlibSurface> surface;
    if (status != 1000)
        return status;
    if ((status = Process(face->surface, surface)) != 1000) {
        // The extra text is made just for an index that gives no surface record. A real surface
        // that fails to convert is reported by its status.
        if (!CvSatEntitySurface::Get(m_file, face->surface)) {
            const long described =
                DescribeUnusableRecord(m_file, face->surface, "surface", info.failure);
            if (described != 1000)
                return described;
        }
        return status;
    }
    // The flag is true for reversed faces as well, because the surface itself is inverted below.
    // The face then agrees with its surface, and the shell needs no reversal.
    flag = true;
    if (face->reversed &&
        (status = CvNlibInvertedSurface::MakeInvertedSurface(surface.get(), surface)) != 1000)
        return status;
    // Has to be asked before release below, which leaves the smart pointer empty.
    const bool infinite = surface->IsInfinite();
    CvNlibAttribute* chain = nullptr;
    if ((status = ProcessAttributes(face, chain)) != 1000)
        return status;
    const double tolerance =
        FaceSurfaceTolerance(m_file.GetTolerance3d(), m_file.GetEntity(face->surface), Version());
    // Binding an infinite face comes second, as it needs the index that AddNewFace gives out.
    if ((status = info.components.AddNewFace(surface.release(), true, false, loops, tolerance,
                                             chain, faceIndex)) != 1000 ||
        (infinite && (status = info.components.BindInfiniteFace(faceIndex)) != 1000))
        return status;
    // A status other than 1000 from the heartbeat becomes the status of the face, although the
    // face is in the store by now.
    return m_tracker ? m_tracker->Heartbeat() : 1000;
}

long CvNlibSatProcessor::ProcessLoop(int, const CvSatEntityLoop* loop,
                                     CvSatSolidComponentInfo& info, unsigned& loopIndex) {
    // The loop is opened empty, because each coedge is appended to it by its index.
    const long status = info.components.AddLoop(loopIndex);
    if (status != 1000)
        return status;
    // The walk is strict here, unlike those over lumps, shells and faces: a coedge chain that
    // breaks off would give a loop with a gap, so it fails the loop with 1001.
    return WalkChain(m_file, loop->coedge, &CvSatEntityCoedge::nextCoedge, true,
                     [&](int coedgeIndex, const CvSatEntityCoedge* coedge) {
                         return ProcessCoedge(coedgeIndex, coedge, loopIndex, info);
                     });
}

long CvNlibSatProcessor::ProcessCoedge(int coedgeIndex, const CvSatEntityCoedge* coedge,
                                       unsigned loopIndex, CvSatSolidComponentInfo& info) {
    const CvSatEntityEdge* edge = CvSatEntityEdge::Get(m_file, coedge->edge);
    if (!edge) {
        char role[48];
        std::snprintf(role, sizeof role, "edge of coedge #%d", coedgeIndex);
        const long described = DescribeUnusableRecord(m_file, coedge->edge, role, info.failure);
        // Describing the record succeeded, which must not be taken for success of the coedge.
        return described == 1000 ? 1001 : described;
    }
    unsigned index = 0;
    long status = 1000;
    if (edge->curve == -1) {
        // An edge without a curve: the loop records its vertex.
        if ((status = ProcessVertex(edge->startVertex, info, index)) != 1000)
            return status;
        // The false says that the index is a vertex and not an edge. The start vertex stands for
        // the whole edge.
        return info.components.AddLoopEdge(loopIndex, false, index, true);
    }
    // The neighbouring face's coedge names the same edge record and gets the same store index,
    // which is what joins the two faces.
    if ((status = ProcessEdge(coedge->edge, edge, info, index)) != 1000)
        return status;
    const bool forward = !CoedgeReversed(coedge);
    const CvNlibSolidEdge& made = info.components.GetEdge(index);
    // The ends are swapped for a reversed coedge, so that they are in the order in which the loop
    // runs. For an edge from vertex 4 to vertex 7 a reversed coedge starts at 7 and ends at 4.
    const point start = info.components.GetVertex(forward ? made.startVertex : made.endVertex);
    const point end = info.components.GetVertex(forward ? made.endVertex : made.startVertex);
    CvStdVector<CvNlibCurve*> curves;
    // Carries the verdict on the pcurve: it stays negative when there is nothing to count, is
    // infinite for ends beyond the surface's domain, and is otherwise the distance by which the
    // ends miss.
    double miss = -1.0;
    if ((status = MakeCoedgePcurve(*coedge, start, end, made.tolerance, curves, miss)) != 1000)
        return status;
    // Tested before the other case, because infinity is also at least 0 and would become the
    // largest miss in the warning.
    if (std::isinf(miss)) {
        ++info.offSurfacePcurves;
    } else if (miss >= 0.0) {
        ++info.missingPcurves;
        info.largestPcurveMiss = std::max(info.largestPcurveMiss, miss);
    }
    // The edge joins the loop even if its pcurve was left out; curves may be empty then.
    return info.components.AddLoopEdge(loopIndex, true, index, forward, curves, true);
}

long CvNlibSatProcessor::ProcessVertex(int index, CvSatSolidComponentInfo& info,
                                       unsigned& vertexIndex) {
    // The sign is tested before the cast, which would turn -1 into a huge key.
    if (index >= 0 && info.FindVertex(static_cast<unsigned>(index), vertexIndex))
        return 1000;
    const CvSatEntityVertex* vertex = CvSatEntityVertex::Get(m_file, index);
    if (!vertex)
        return 1001;
    CvStdAutoPtr<CvNlibPoint> position;
    long status = Process(vertex->point, position);
    if (status != 1000 ||
        (status = info.components.AddVertex(position->GetPoint(), vertexIndex)) != 1000)
        return status;
    // Set after the store has accepted the point, so a failed vertex leaves no index behind.
    return info.SetVertexIndex(static_cast<unsigned>(index), vertexIndex);
}

// Converts the two vertices, then the curve between them, and records the edge for later coedges
// and wires. The store owns the curve afterwards.
long CvNlibSatProcessor::ProcessEdge(int index, const CvSatEntityEdge* edge,
                                     CvSatSolidComponentInfo& info, unsigned& edgeIndex) {
    long status = cv_assert2(index >= 0, kCvNlibSatProcessorSource, __LINE__, 1005);
    if (status != 1000)
        return status;
    if (info.FindEdge(static_cast<unsigned>(index), edgeIndex))
        return 1000;
    unsigned start = 0;
    unsigned end = 0;
    // The vertices come first because the curve is trimmed to their positions. On a closed edge
    // both fields name the same record, so the second call finds the first one's index and start
    // equals end.
    if ((status = ProcessVertex(edge->startVertex, info, start)) != 1000 ||
        (status = ProcessVertex(edge->endVertex, info, end)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibCurve> curve;
    double tolerance = 0.0;
    if (edge->GetType() == CvSatTagEntityTEdge) {
        // This kind of edge supplies its curve and its tolerance itself, without the curve record
        // lookup below.
        status = GetCurveFromTEdge(static_cast<const CvSatEntityTEdge*>(edge), curve, tolerance);
    } else {
        const CvSatEntityCurve* record = CvSatEntityCurve::Get(m_file, edge->curve);
        const CvSatCurveBase* definition = nullptr;
        // The type tag is compared before each cast, since static_cast checks nothing. Any other
        // kind leaves definition null and fails the edge with a description.
        if (record && record->GetType() == CvSatTagEntityStraight)
            definition = &static_cast<const CvSatEntityStraight*>(record)->straight;
        else if (record && record->GetType() == CvSatTagEntityEllipse)
            definition = &static_cast<const CvSatEntityEllipse*>(record)->ellipse;
        else if (record && record->GetType() == CvSatTagEntityIntcurve)
            definition = &static_cast<const CvSatEntityIntcurve*>(record)->intcurve;
        if (!definition) {
            char role[48];
            std::snprintf(role, sizeof role, "curve of edge #%d", index);
            const long described = DescribeUnusableRecord(m_file, edge->curve, role, info.failure);
            return described == 1000 ? 1001 : described;
        }
        // The curve runs from the start vertex to the end vertex; the edge's own parameters are
        // not used.
        const point p0 = info.components.GetVertex(start);
        const point p1 = info.components.GetVertex(end);
        // The two 0.0 are placeholders for the end parameters, and the true before each point
        // selects the point as the limit.
        status = CreateAndTrimCurveProcessEdge(definition, true, p0, 0.0, true, p1, 0.0,
                                               edge->reversed, curve, tolerance);
    }
    if (status != 1000 || (status = info.components.AddEdge(start, curve.release(), true, end,
                                                            tolerance, edgeIndex)) != 1000)
        return status;
    // Has to follow AddEdge, which gives out the index.
    return info.SetEdgeIndex(static_cast<unsigned>(index), edgeIndex);
}

long CvNlibSatProcessor::ProcessLoneEdge(int index, const CvSatEntityEdge* edge,
                                         CvStdAutoPtr<CvNlibObject>& result) {
    // A store of its own, as no body is being read. It ends with this method, which is why the
    // curve is copied out of it below.
    CvSatSolidComponentInfo info;
    unsigned edgeIndex = 0;
    long status = ProcessEdge(index, edge, info, edgeIndex);
    // Running out of memory is passed on without a message, as in ProcessBody. Other failures are
    // reported and their status is still returned, so that the caller knows that no curve was
    // made.
    if (status != 1000 && status != 1002) {
        const long sent = ReportUnmade(m_logger, "edge", index, info, status);
        return sent == 1000 ? status : sent;
    }
    if (status != 1000)
        return status;
    CvNlibCurve* copy = nullptr;
    if ((status = info.components.GetEdge(edgeIndex).curve->MakeCopy(copy)) != 1000)
        return status;
    result.reset(copy);
    return AddSatIdProperty(static_cast<unsigned>(index), copy);
}

long CvNlibSatProcessor::ProcessWires(int firstWire, CvSatSolidComponentInfo& info,
                                      CvStdVector<CvNlibCurve*>& curves) {
    return WalkChain(m_file, firstWire, &CvSatEntityWire::nextWire, false,
                     [&](int wireIndex, const CvSatEntityWire* wire) {
                         return ProcessWire(wireIndex, wire, info, curves);
                     });
}

long CvNlibSatProcessor::ProcessWire(int index, const CvSatEntityWire* wire,
                                     CvSatSolidComponentInfo& info,
                                     CvStdVector<CvNlibCurve*>& curves) {
    // Not strict, unlike the loop of a face: a wire's curves stand alone, so those before a break
    // in the chain are kept.
    return WalkChain(
        m_file, wire->coedge, &CvSatEntityCoedge::nextCoedge, false,
        [&](int, const CvSatEntityCoedge* coedge) {
            const CvSatEntityEdge* edge = CvSatEntityEdge::Get(m_file, coedge->edge);
            if (!edge)
                return 1001L;
            // An edge without a curve adds nothing to a wire, whereas in a face's loop it is
            // recorded by its vertex.
            if (edge->curve <= 0)
                return 1000L;
            unsigned edgeIndex = 0;
            long status = ProcessEdge(coedge->edge, edge, info, edgeIndex);
            if (status != 1000 ||
                (status = cv_assert2(edgeIndex < info.components.GetNumberEdges(),
                                     kCvNlibSatProcessorSource, __LINE__, 1005)) != 1000)
                return status;
            // The store keeps its curve, which a face or another wire may share, and the list gets
            // a copy that it can own.
            const CvNlibCurve* stored = info.components.GetEdge(edgeIndex).curve;
            CvNlibCurve* copy = nullptr;
            // A reversed coedge needs a curve that runs the other way, since a loose curve has no
            // flag beside it to say so.
            status =
                CoedgeReversed(coedge) ? stored->MakeReversedCopy(copy) : stored->MakeCopy(copy);
            if (status != 1000)
                return status;
            // The id is that of the wire and not of the edge, so the curves of one wire share it.
            if ((status = AddSatIdProperty(static_cast<unsigned>(index), copy)) != 1000) {
                delete copy;
                return status;
            }
            return Append(curves, copy);
        });
}

// Makes one object when the shells are all of one class, apart from several closed ones, and an
// assembly otherwise. One closed and two open shells give an assembly of three B-reps, while the
// two open shells alone give a single B-rep.
long CvNlibSatProcessor::SortShellsIntoObject(CvSatSolidComponentInfo& info,
                                              CvStdVector<CvNlibShell*>& shells,
                                              CvStdAutoPtr<CvNlibObject>& result) {
    CvStdVector<CvNlibShell*> closed;
    CvStdVector<CvNlibShell*> open;
    CvNlibShellPairs notManifold;
    long status = SortShellsIntoClasses(shells, closed, open, notManifold);
    if (status != 1000)
        return status;
    const CvNlibShellPairs noVoids;
    // The shell is passed by reference here, whereas ProcessLump hands its shells over by pointer.
    // Nothing in this method deletes the shells, which stay with the caller's list.
    const auto closedBrep = [&](CvNlibShell* shell, CvNlibBrep*& made) {
        return BuildSolid(
            info, [&](CvNlibBrep& brep) { return brep.Create(*shell, true, noVoids); }, made);
    };
    const auto nonManifoldBrep = [&](CvNlibNMTBrep*& made) {
        const CvStdVector<CvNlibBrep*> none;
        return BuildSolid(
            info, [&](CvNlibNMTBrep& brep) { return brep.Create(none, notManifold); }, made);
    };
    const unsigned c = closed.size();
    const unsigned o = open.size();
    const unsigned n = notManifold.size();
    if (c == 1 && o == 0 && n == 0) {
        CvNlibBrep* made = nullptr;
        status = closedBrep(closed[0], made);
        // When the build failed this sets null, and the status returned next to it tells the
        // caller.
        result.reset(made);
        return status;
    }
    if (o > 0 && c == 0 && n == 0) {
        CvNlibBrep* made = nullptr;
        // All open shells go into one B-rep here; in the assembly below each gets its own.
        status = BuildSolid(
            info, [&](CvNlibBrep& brep) { return brep.CreateOpenShell(open, true); }, made);
        result.reset(made);
        return status;
    }
    if (n > 0 && c == 0 && o == 0) {
        CvNlibNMTBrep* made = nullptr;
        status = nonManifoldBrep(made);
        result.reset(made);
        return status;
    }
    CvStdVector<CvNlibObject*> members;
    CvPointerVectorGuard<CvNlibObject> membersGuard(members);
    for (unsigned i = 0; status == 1000 && i < c; ++i) {
        CvNlibBrep* made = nullptr;
        if ((status = closedBrep(closed[i], made)) == 1000)
            status = Append<CvNlibObject>(members, made);
    }
    for (unsigned i = 0; status == 1000 && i < o; ++i) {
        CvNlibBrep* made = nullptr;
        const CvNlibShell& shell = *open[i];
        status = BuildSolid(
            info, [&](CvNlibBrep& brep) { return brep.CreateOpenShell(shell); }, made);
        if (status == 1000)
            status = Append<CvNlibObject>(members, made);
    }
    // The non-manifold pairs are not split up: together they make one member, whatever their
    // number.
    if (status == 1000 && n > 0) {
        CvNlibNMTBrep* made = nullptr;
        if ((status = nonManifoldBrep(made)) == 1000)
            status = Append<CvNlibObject>(members, made);
    }
    if (status != 1000)
        return status;
    // The members now belong to MakeAssemblyInstance, which deletes them itself if it fails.
    membersGuard.Disarm();
    return MakeAssemblyInstance(members, result);
}

// Takes over the members whether it succeeds or not. The caller must have disarmed its own guard
// before the call.
long CvNlibSatProcessor::MakeAssemblyInstance(CvStdVector<CvNlibObject*>& members,
                                              CvStdAutoPtr<CvNlibObject>& result) {
    CvPointerVectorGuard<CvNlibObject> membersGuard(members);
    auto* assembly = new CvNlibAssembly;
    long status = CvSatProcessorAllocated(assembly, __LINE__);
    for (unsigned i = 0; status == 1000 && i < members.size(); ++i) {
        // Taken out of the list before anything can fail, so that the guard cannot delete a member
        // that the assembly has received.
        CvNlibObject* member = Take(members[i]);
        // Members are numbered from 1 in list order, so the third gets id 3. These ids are
        // positions in the assembly and not record indices.
        if ((status = AddSatIdProperty(i + 1, member)) == 1000)
            status = assembly->AddObject(member);
        else
            delete member;
    }
    if (status != 1000) {
        delete assembly;
        return status;
    }
    auto* made = new CvNlibAssemblyInstance(assembly);
    if ((status = CvSatProcessorAllocated(made, __LINE__)) != 1000) {
        // No instance exists yet to hold the assembly, so it is deleted by hand. After this point
        // no path here deletes it directly.
        delete assembly;
        return status;
    }
    CvStdAutoPtr<CvNlibObject> instance(made);
    // The processor keeps a copy in m_assemblyInstances and the caller gets the original, so each
    // has an instance of its own to delete. If the copy cannot be stored, Append deletes it and
    // the smart pointer deletes the original.
    CvNlibAssemblyInstance* copy = nullptr;
    if ((status = made->MakeCopy(copy)) != 1000 ||
        (status = Append(m_assemblyInstances, copy)) != 1000)
        return status;
    result.reset(instance.release());
    return 1000;
}
