/*
 * Reads an IGES file into a file model, has a context turn that model into objects, and hands the
 * objects to an importer. The CvNlibIgesRead overloads all lead to ReadInternal, which passes the
 * header, the entity counts and the tolerance before any object. CvNlibIgesTransferer then walks
 * the stored objects, chooses which top-level ones go out on their own, and opens collections
 * recursively while keeping the path of DE numbers. CvNlibIgesCount runs the same walk against a
 * counting importer. Status 1000 means success; any other value ends the work and goes back to the
 * caller.
 */
#include "CvNlibIgesRead.h"

#include "CvAbstractMessageLogger.h"
#include "CvGTIgesIdentifier.h"
#include "CvHeaderInfo.h"
#include "CvIgesAITEPA.h"
#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvLargePageHeap.h"
#include "CvMessageLogger.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvProgressTracker.h"
#include "CvStdAutoPtr.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibIges";

// 1002 is both the message number and the status given back, so a caller can report and leave in
// one statement.
long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kSourceFile, line, nullptr);
    return 1002;
}

// Sends prefix followed by the file name.
long SendStage(CvAbstractMessageLogger& logger, const char* prefix, const CvStdString& fileName) {
    CvStdString text(prefix);
    text += fileName;
    // Checked before sending, so a text that could not be built ends the stage with its own status
    // instead of reaching the logger.
    const long status = text.IsOkay();
    return status != 1000 ? status : logger.Send(CvSeverityBanner, text);
}

// Why a top-level object that no other entity used was not passed, one count each; the four
// entity uses come in their order.
enum CvIgesSkipReason : unsigned {
    // CountSkipped reaches the first four values by arithmetic, adding use - 3 to this one: entity
    // use 5 gives 0 + 2, kSkippedParametric. Moving or inserting a value among them would put
    // counts under the wrong text.
    kSkippedOtherUse,
    kSkippedLogical,
    kSkippedParametric,
    kSkippedConstruction,
    kSkippedUnknownUse,
    kSkippedDependent,
    kSkippedDefinition,
    kSkippedTrimming,
    // The number of reasons, not a reason itself. It sizes both kSkipTexts and the counts, so a
    // new reason goes in before it and needs its text at the same position in kSkipTexts; a
    // missing text would leave a null format for ReportSkipped.
    kSkipReasons
};

// The message of each reason, with the count in front.
constexpr const char* kSkipTexts[kSkipReasons] = {
    "Not transferred: %u entities of entity use 3 (other)",
    "Not transferred: %u logical or positional entities (entity use 4)",
    "Not transferred: %u 2D parametric entities (entity use 5)",
    "Not transferred: %u construction entities (entity use 6)",
    "Not transferred: %u entities of an unknown entity use",
    "Not transferred: %u dependent entities that no other entity uses",
    "Not transferred: %u subfigure definitions that no instance places",
    "Not transferred: %u trimming curves that bound no surface",
};

// One transfer of stored objects to an importer: the switches, the path of owning DE numbers and
// the countdown of the read. With a logger, the top-level objects that were left out are counted
// by reason and reported at the end, one warning per reason.
class CvNlibIgesTransferer {
public:
    // The context and the importer are held by reference, the countdown and the logger by plain
    // pointer, so they must outlive the transfer. A null countdown means no ticks and a null
    // logger no report.
    CvNlibIgesTransferer(const CvNlibIges& context, CvNlibImporterInterface& importer,
                         bool skipDependentCurves, bool skipDependentSurfaces,
                         CvProgressTrackerCountdownWrapper* countdown,
                         CvAbstractMessageLogger* logger = nullptr)
        : m_context(context), m_importer(importer), m_skipDependentCurves(skipDependentCurves),
          m_skipDependentSurfaces(skipDependentSurfaces), m_countdown(countdown), m_logger(logger) {
    }

    // Every stored object, at the top level.
    long TransferAll() {
        const CvNlibIgesCollection& objects = m_context.GetObjects();
        const long status = TransferRange(objects.Begin(), objects.End(), true);
        // The report follows a complete walk only; a failure part way returns its own status and
        // the counts so far are not sent.
        return status != 1000 ? status : ReportSkipped();
    }

private:
    using Pair = CvNlibIgesCollection::Member;

    long ReportSkipped() const {
        // Without a logger the condition fails at once and the result is 1000.
        for (unsigned reason = 0; m_logger && reason < kSkipReasons; ++reason) {
            if (m_skipped[reason] == 0)
                continue;
            // The longest text stays under 70 characters and a 32-bit count takes at most ten
            // digits, so a message fits. A longer text would be cut by snprintf, not written past
            // the end.
            char text[96];
            std::snprintf(text, sizeof text, kSkipTexts[reason], m_skipped[reason]);
            const long status = m_logger->Send(CvSeverityWarning, text);
            if (status != 1000)
                return status;
        }
        return 1000;
    }

    // Counts a top-level object left out, unless another entity used it (it then arrives
    // through that one) or it is of a kind that is never passed on its own.
    void CountSkipped(unsigned de, const CvNlibObject& object) {
        if (m_context.EntityUsedAsComponent(de))
            return;
        const CvNlibObjectMajorType type = object.GetMajorType();
        if (type == CvNlibMajorTransformedObject)
            return;
        // Where Wanted agrees, it was the kind alone that held the loop back. A loop that Wanted
        // refuses falls through and is counted below by its definition, dependence or entity use.
        if (type == CvNlibMajorTrimLoop && Wanted(de, object)) {
            ++m_skipped[kSkippedTrimming];
            return;
        }
        // Tested before dependence, so a definition that is also dependent is counted once, as a
        // definition.
        if (m_context.DefinitionEntity(de)) {
            ++m_skipped[kSkippedDefinition];
            return;
        }
        if (!m_context.IndependentEntity(de)) {
            ++m_skipped[kSkippedDependent];
            return;
        }
        // Entity uses 3 to 6 have a reason each, in that order.
        const int use =
            m_context.DirectoryPresent(de) ? m_context.GetDirectory(de).entityUseFlag : 0;
        // Entity use 4 gives slot 0 + 1, kSkippedLogical. A use outside 3 to 6, including the 0
        // that stands in for an absent directory entry, is counted as unknown.
        ++m_skipped[use >= 3 && use <= 6 ? kSkippedOtherUse + (use - 3) : kSkippedUnknownUse];
    }

    // Calls TransferOne, which comes back here through TransferMembers when it meets a collection,
    // so nesting is followed to its full depth. The first failing object ends the walk at all
    // levels.
    long TransferRange(const Pair* first, const Pair* last, bool topLevel) {
        for (const Pair* pair = first; pair != last; ++pair) {
            const long status = TransferOne(pair->first, pair->second, topLevel);
            if (status != 1000)
                return status;
        }
        return 1000;
    }

    long TransferOne(unsigned de, const CvNlibObject* object, bool topLevel) {
        // An empty slot is no failure: it is passed over without a tick and without being counted
        // as skipped.
        if (!object)
            return 1000;
        // Collections leave before the filter below, because they have their own test in
        // TransferMembers. They take no tick themselves; their members do.
        if (object->GetMajorType() == CvNlibMajorIgesCollection)
            return TransferMembers(de, static_cast<const CvNlibIgesCollection&>(*object), topLevel);
        // Below the top level this is true for any object, since the members of an opened
        // collection belong to it whatever their entities say. Pass still drops the kinds that
        // have no form for an importer.
        const bool passed = !topLevel || (Wanted(de, *object) && Passable(*object));
        if (topLevel && !passed)
            CountSkipped(de, *object);
        long status = passed ? Pass(de, *object) : 1000;
        // The tick comes for objects left out as well as for those passed, so progress follows the
        // objects visited. A status other than 1000 from Tick ends the transfer like any other
        // failure.
        if (status == 1000 && m_countdown)
            status = m_countdown->Tick();
        return status;
    }

    // The members of a collection, all of them whatever their entities, with its DE on the path.
    long TransferMembers(unsigned de, const CvNlibIgesCollection& collection, bool topLevel) {
        // These flags keep a collection closed at the top level only. One nested in an opened
        // collection is opened regardless.
        if (topLevel && (!m_context.IndependentEntity(de) || m_context.DefinitionEntity(de)))
            return 1000;
        // Identifiers made in Pass take in this path, so the DE has to be on it before the members
        // are visited. For object 7 in collection 5 in collection 3, the path is 3, 5 and the
        // identifier's own DE is 7.
        m_path.push_back(de);
        long status = m_path.IsOkay();
        if (status == 1000)
            status = TransferRange(collection.Begin(), collection.End(), false);
        // Runs after a failed member too, so the caller finds the path as it left it. It is left
        // out when the vector is in its error state, where the push may have added nothing to
        // remove.
        if (m_path.IsOkay() == 1000)
            m_path.pop_back();
        return status;
    }

    // Whether a top-level object is handed on: no definitions; of dependent entities only
    // curves and surfaces (unless skipped) and independent assembly instances.
    bool Wanted(unsigned de, const CvNlibObject& object) const {
        if (m_context.DefinitionEntity(de))
            return false;
        // Comes after the definition test, so a definition is refused even if it would count as
        // independent geometry. The skip switches below affect only what fails this test: an
        // independent curve goes out even with m_skipDependentCurves set.
        if (m_context.IndependentGeometryEntity(de))
            return true;
        switch (object.GetMajorType()) {
        case CvNlibMajorCurve:
            return !m_skipDependentCurves;
        case CvNlibMajorSurface:
            return !m_skipDependentSurfaces;
        case CvNlibMajorAssemblyInstance:
            return m_context.IndependentEntity(de);
        default:
            return false;
        }
    }

    // Transformed objects and trim loops have no form of their own for an importer.
    static bool Passable(const CvNlibObject& object) {
        const CvNlibObjectMajorType type = object.GetMajorType();
        return type != CvNlibMajorTransformedObject && type != CvNlibMajorTrimLoop;
    }

    long Pass(unsigned de, const CvNlibObject& object) {
        // TransferOne has tested top-level objects already. This test is for members of
        // collections, which arrive unfiltered; a trim loop among them is dropped with status 1000
        // and the walk goes on.
        if (!Passable(object))
            return 1000;
        const CvGTIgesIdentifier id(de, m_path);
        long status = id.IsOkay();
        if (status != 1000)
            return status;
        // Surfaces and shells are taken out here because they may have to reach the importer in
        // another form; the other kinds go on as they are.
        switch (object.GetMajorType()) {
        case CvNlibMajorSurface:
            return PassSurface(id, static_cast<const CvNlibSurface&>(object));
        case CvNlibMajorShell:
            return PassShell(id, static_cast<const CvNlibShell&>(object));
        default:
            return PassObject(m_importer, id, &object);
        }
    }

    // An infinite plane arrives as its coordinate system.
    long PassSurface(const CvGTIgesIdentifier& id, const CvNlibSurface& surface) {
        // Both conditions are needed: a bounded plane and an infinite surface of another kind go
        // out as surfaces. The minor type test is also what makes the cast to CvNlibPlane below
        // valid.
        if (!surface.IsInfinite() || surface.GetMinorType() != CvNlibSurfaceMinorPlane)
            return m_importer.PassSurface(id, &surface);
        const auto& plane = static_cast<const CvNlibPlane&>(surface);
        // Freed when this method returns, so the pointer given to the importer holds only during
        // the call.
        CvStdAutoPtr<CvNlibCoordinateSystem> system(new CvNlibCoordinateSystem(plane.GetSystem()));
        if (!system.get())
            return ReportOutOfMemory(__LINE__);
        // The coordinate system is a new object built from the plane's geometry, so the attributes
        // are taken from the surface before the importer sees it.
        const long status = system->MimicAttributes(&surface);
        return status != 1000 ? status : m_importer.PassCoordinateSystem(id, system.get());
    }

    // A shell arrives as a B-rep made for the pass: closed or open when it is manifold, a
    // non-manifold B-rep otherwise.
    long PassShell(const CvGTIgesIdentifier& id, const CvNlibShell& shell) {
        if (!shell.IsManifold()) {
            CvNlibShellPairs shells;
            // The pair type wants a non-const pointer, hence the cast; the shell still belongs to
            // the stored objects.
            shells.push_back(CvStdPair<CvNlibShell*, bool>(const_cast<CvNlibShell*>(&shell), true));
            long status = shells.IsOkay();
            CvNlibNMTBrep body(shell.GetComponents());
            if (status == 1000)
                status = body.Create(CvStdVector<CvNlibBrep*>(), shells);
            return status != 1000 ? status : m_importer.PassNMTBrep(id, &body);
        }
        CvNlibBrep brep(shell.GetComponents());
        // The B-rep is a local made from the shell's own components, so the importer can use the
        // pointer only during PassBrep. If making it fails, nothing is passed and the status ends
        // the transfer.
        const long status = shell.IsClosed() ? brep.Create(shell, true, CvNlibShellPairs())
                                             : brep.CreateOpenShell(shell);
        return status != 1000 ? status : m_importer.PassBrep(id, &brep);
    }

    const CvNlibIges& m_context;
    CvNlibImporterInterface& m_importer;
    bool m_skipDependentCurves;
    bool m_skipDependentSurfaces;
    CvProgressTrackerCountdownWrapper* m_countdown;
    CvAbstractMessageLogger* m_logger;
    // The DE numbers of the collections now open, outermost first; empty at the top level.
    CvStdVector<unsigned> m_path;
    // Counts are added to and never reset, so one transferer serves one TransferAll; a second run
    // would report the sum of both.
    unsigned m_skipped[kSkipReasons] = {};
};

// The tolerance handed on: the minimum resolution, 0.001 for 0 and at least 1e-6.
double TransferTolerance(double resolution) {
    // Tested before the lower limit, which would otherwise turn 0 into 1e-6. So 0 gives 0.001,
    // 1e-9 gives 1e-6, and 0.01 stays as it is.
    if (resolution == 0)
        return 0.001;
    return resolution < 1e-6 ? 1e-6 : resolution;
}

// ownFile: the file model is made for this read and goes with it, so its records may be released
// as processing finishes with them; a caller's file keeps all it was read with.
long ReadInternal(const CvStdString& fileName, CvIgesFile& file, bool ownFile,
                  CvIgesAITEPAHandler* handler, bool skipDependentCurves,
                  bool skipDependentSurfaces, bool storeTransforms, stacks* workspace,
                  CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                  CvProgressTrackerInterface* tracker) {
    long status = logger.Send(CvSeverityBanner, "CV IGES v1.5.3-dev");
    if (status != 1000)
        return status;
    {
        // The block ends the reader's life before processing starts; what it read stays in file.
        CvIgesFileReader reader(file, fileName, logger, tracker);
        if ((status = SendStage(logger, "Reading ", fileName)) != 1000 ||
            (status = reader.Read()) != 1000)
            return status;
    }
    // The objects made of the file model fill the heap with many small blocks. The model itself
    // keeps its parameter lists in large blocks of their own, which the large steps of the heap
    // would take in instead.
    const CvLargePageHeap largePages;
    CvNlibIges context(file, workspace, handler, logger, storeTransforms, tracker);
    // Has to be set before ProcessAll, the step during which records are finished with.
    if (ownFile)
        context.ReleaseRecordsOnceProcessed();
    {
        // The notes are added to the same header as the global section's values, so both must
        // succeed before the importer gets it.
        CvHeaderInfo header;
        if ((status = file.GetGlobalSection().GlobalsToHeaderInfo(header)) != 1000 ||
            (status = context.GetNotes(header)) != 1000 ||
            (status = importer.PassHeader(header)) != 1000)
            return status;
    }
    unsigned points = 0;
    unsigned curves = 0;
    unsigned surfaces = 0;
    unsigned trimmedSurfaces = 0;
    unsigned breps = 0;
    unsigned faces = 0;
    // The chain stops at the first step that fails, with its result in status. CountAll comes
    // first because the importer, the log and the countdown below use its numbers, and ProcessAll
    // has to be done before the transfer, which walks the objects it stored.
    if ((status = context.CountAll(points, curves, surfaces, trimmedSurfaces, breps, faces)) !=
            1000 ||
        (status = importer.PassEntityCounts(points, curves, surfaces, trimmedSurfaces, breps,
                                            faces)) != 1000 ||
        (status = ReportEntityCounts(logger, points, curves, surfaces, trimmedSurfaces, breps,
                                     faces)) != 1000 ||
        (status = SendStage(logger, "Processing ", fileName)) != 1000 ||
        (status = context.ProcessAll()) != 1000 ||
        (status = SendStage(logger, "Transferring ", fileName)) != 1000)
        return status;

    CvProgressTrackerCountdownWrapper countdown(tracker);
    // Faces are left out of the sum because the transfer ticks per object and not per face: a
    // B-rep with six faces is one tick.
    if ((status = countdown.StartCountdown(points + curves + surfaces + trimmedSurfaces + breps)) !=
            1000 ||
        (status = importer.PassTolerance(TransferTolerance(context.GetTolerance()))) != 1000)
        return status;
    // Without a tracker the transferer gets no countdown at all and makes no Tick calls. The
    // logger is what turns on the report of skipped objects.
    CvNlibIgesTransferer transfer(context, importer, skipDependentCurves, skipDependentSurfaces,
                                  tracker ? &countdown : nullptr, &logger);
    if ((status = transfer.TransferAll()) != 1000)
        return status;
    return SendStage(logger, "Finished with ", fileName);
}

// Collects the objects in vectors through a simple importer.
long ReadIntoVectors(const char* fileName, stacks* workspace, bool storeTransforms,
                     CvNlibSimpleImporter& importer, CvProgressTrackerInterface* tracker) {
    const CvStdString name(fileName);
    const long status = name.IsOkay();
    if (status != 1000)
        return status;
    // Messages are dropped here, among them the warnings about skipped objects; callers of the
    // vector overloads learn of failure through the status alone.
    CvNullLogger logger;
    return CvNlibIgesRead(name, nullptr, nullptr, true, true, storeTransforms, workspace, importer,
                          logger, tracker);
}

} // namespace

long CvNlibIgesRead(const CvStdString& fileName, CvIgesFile* file, CvIgesAITEPAHandler* handler,
                    bool skipDependentCurves, bool skipDependentSurfaces, bool storeTransforms,
                    stacks* workspace, CvNlibImporterInterface& importer,
                    CvAbstractMessageLogger& logger, CvProgressTrackerInterface* tracker) {
    // A null file or handler is replaced by one made here, which is freed on return. A model the
    // caller brings stays with the caller, filled by the read.
    CvStdAutoPtr<CvIgesFile> ownFile(file ? nullptr : new CvIgesFile);
    CvStdAutoPtr<CvIgesAITEPAHandler> ownHandler(handler ? nullptr : new CvIgesAITEPAHandler);
    if ((!file && !ownFile.get()) || (!handler && !ownHandler.get()))
        return ReportOutOfMemory(__LINE__);
    return ReadInternal(fileName, file ? *file : *ownFile, !file,
                        handler ? handler : ownHandler.get(), skipDependentCurves,
                        skipDependentSurfaces, storeTransforms, workspace, importer, logger,
                        tracker);
}

long CvNlibIgesRead(const CvStdString& fileName, CvIgesFile* file, CvIgesAITEPAHandler* handler,
                    bool skipDependentCurves, bool skipDependentSurfaces, bool storeTransforms,
                    CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                    CvProgressTrackerInterface* tracker) {
    // For callers that bring no workspace; it stands on this frame, so it lasts for the whole read
    // and no longer.
    CvNlibStack workspace;
    return CvNlibIgesRead(fileName, file, handler, skipDependentCurves, skipDependentSurfaces,
                          storeTransforms, workspace(), importer, logger, tracker);
}

long CvNlibIgesRead(const CvStdString& fileName, CvIgesFile* file, CvIgesAITEPAHandler* handler,
                    bool storeTransforms, CvNlibImporterInterface& importer,
                    CvAbstractMessageLogger& logger, CvProgressTrackerInterface* tracker) {
    // The two true values leave out dependent curves and surfaces.
    return CvNlibIgesRead(fileName, file, handler, true, true, storeTransforms, importer, logger,
                          tracker);
}

long CvNlibIgesRead(const char* fileName, stacks* workspace, bool storeTransforms,
                    double& tolerance, CvStdVector<CvNlibPoint*>& points,
                    CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                    CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    CvProgressTrackerInterface* tracker) {
    CvNlibSimpleImporter importer(tolerance, points, curves, surfaces, trimmedSurfaces);
    return ReadIntoVectors(fileName, workspace, storeTransforms, importer, tracker);
}

long CvNlibIgesRead(const char* fileName, stacks* workspace, bool storeTransforms,
                    double& tolerance, CvStdVector<CvNlibPoint*>& points,
                    CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                    CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker) {
    // Differs from the overload above in giving the importer a place for B-reps.
    CvNlibSimpleImporter importer(tolerance, points, curves, surfaces, trimmedSurfaces, breps);
    return ReadIntoVectors(fileName, workspace, storeTransforms, importer, tracker);
}

// Counts by running a real transfer, so the numbers follow the same choice of objects as a read
// that skips dependent curves and surfaces. It sees only what is already stored in the context, so
// processing must come first.
long CvNlibIgesCount(const CvNlibIges& context, CvAbstractMessageLogger&, unsigned& points,
                     unsigned& curves, unsigned& surfaces, unsigned& trimmedSurfaces,
                     unsigned& breps, unsigned& brepFaces) {
    // Cleared before the walk, so earlier values of the caller do not enter the result. After a
    // failure the numbers may cover only part of the objects.
    points = curves = surfaces = trimmedSurfaces = breps = brepFaces = 0;
    CvNlibImporterCounter counter(points, curves, surfaces, trimmedSurfaces, breps, brepFaces);
    return CvNlibIgesTransferer(context, counter, true, true, nullptr).TransferAll();
}

std::int16_t CvNlibIgesRead(const char* fileName, stacks* workspace, double* tolerance,
                            long* pointCount, point** points, long* curveCount, curve*** curves,
                            long* surfaceCount, surface*** surfaces) {
    // The tolerance is not among the required pointers: null is allowed and selects the importer
    // constructor without it below.
    if (!workspace || !pointCount || !points || !curveCount || !curves || !surfaceCount ||
        !surfaces)
        return 1;
    const CvStdString name(fileName);
    if (name.IsOkay() != 1000)
        return 1;
    CvStdVector<point> pointList;
    CvStdVector<curve*> curveList;
    CvStdVector<surface*> surfaceList;
    CvStdAutoPtr<CvNlibBaseNlibImporter> importer(
        tolerance
            ? new CvNlibBaseNlibImporter(workspace, *tolerance, pointList, curveList, surfaceList)
            : new CvNlibBaseNlibImporter(workspace, pointList, curveList, surfaceList));
    if (!importer.get()) {
        ReportOutOfMemory(__LINE__);
        return 1;
    }
    CvNullLogger logger;
    // Unlike the vector overloads, this one asks for dependent curves and surfaces too.
    long status =
        CvNlibIgesRead(name, nullptr, nullptr, false, false, false, *importer, logger, nullptr);
    // The output pointers are handed over only after a successful read, so an earlier failure
    // leaves the caller's counts and arrays untouched. Whatever the status was, the caller sees
    // just 0 or 1.
    if (status == 1000)
        status = importer->GetNlibStructures(*pointCount, *points, *curveCount, *curves,
                                             *surfaceCount, *surfaces);
    return status == 1000 ? 0 : 1;
}
