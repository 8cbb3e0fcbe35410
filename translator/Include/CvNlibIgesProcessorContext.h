#pragma once

// The processing context of one IGES read: the file model, the NLib workspace, the logger and
// tracker, the rules that depend on which system wrote the file, and everything the entity
// processors make along the way (objects keyed by DE number, processing states, transformation
// matrices and attribute chains). Entities are processed on demand, each at most once.

#include "CvFFD.h"
#include "CvIgesAITEPA.h"
#include "CvIgesDirectoryEntry.h"
#include "CvIgesFile.h"
#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibIgesCollection.h"
#include "CvStdMap.h"
#include "CvStdPair.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvAbstractMessageLogger;
class CvHeaderInfo;
class CvNlibAttribute;
class CvNlibIgesProcessor;
class CvNlibNMTBrep;
class CvProgressTrackerCountdownWrapper;
class CvProgressTrackerInterface;

// What a read will deliver, by kind.
struct CvIgesEntityCounts {
    unsigned points = 0;
    unsigned curves = 0;
    unsigned surfaces = 0;
    unsigned trimmedSurfaces = 0;
    unsigned breps = 0;
    unsigned brepFaces = 0;
};

// Whether an entity of type is a surface the reader makes (not a trimmed surface): the bounded
// analytic surfaces, ruled, revolved and tabulated surfaces, splines, offsets and planes.
inline bool CvIsIgesSurfaceType(int type) {
    switch (type) {
    case 114:
    case 118:
    case 120:
    case 122:
    case 128:
    case 140:
    case 158:
    case 190:
    case 192:
    case 194:
    case 196:
    case 198:
        return true;
    default:
        return false;
    }
}

class CvNlibIges : public CvNewDelete {
public:
    using ObjectMap = CvNlibIgesCollection::Members;
    // The processing state of a DE; a DE that has none counts as unprocessed.
    enum State : unsigned {
        kUnprocessed = 0,
        kInProgress = 1,
        kDone = 2,
        kFailed = 3,
    };

    // Nothing passed is owned. The sender rules are read here from the global section, and every
    // member of a subfigure definition is made physically dependent.
    CvNlibIges(CvIgesFile& file, stacks* workspace, CvIgesAITEPAHandler* handler,
               CvAbstractMessageLogger& logger, bool storeTransforms,
               CvProgressTrackerInterface* tracker);
    CvNlibIges(const CvNlibIges&) = delete;
    CvNlibIges& operator=(const CvNlibIges&) = delete;
    // Deletes every stored object and recorded attribute chain.
    ~CvNlibIges();

    // The file model; an absent entry or record is a fatal assertion there, so callers ask the
    // Present forms first. Once ProcessAll has indexed the directory, its DEs are found without
    // a search.
    const CvIgesDirectoryEntry& GetDirectory(unsigned de) const {
        const DESlot* slot = Slot(de);
        return slot ? *m_file.BeginDirectory()[slot->entry].second : m_file.GetDirectory(de);
    }
    // Associativities and subfigures change the subordinate switches of the entries they name.
    CvIgesDirectoryEntry& GetDirectory(unsigned de) {
        const DESlot* slot = Slot(de);
        return slot ? *m_file.BeginDirectory()[slot->entry].second : m_file.GetDirectory(de);
    }
    const CvFreeFormattedData& GetParameters(unsigned de) const {
        const DESlot* slot = Slot(de);
        return slot && slot->parameters != kNoPosition
                   ? *m_file.BeginParameters()[slot->parameters].second
                   : m_file.GetParameters(de);
    }
    bool DirectoryPresent(unsigned de) const { return Slot(de) || m_file.DirectoryPresent(de); }
    bool ParametersPresent(unsigned de) const {
        const DESlot* slot = Slot(de);
        return slot ? slot->parameters != kNoPosition : m_file.ParametersPresent(de);
    }
    const CvIgesGlobalSection& GetGlobalSection() const { return m_file.GetGlobalSection(); }
    // The global section's minimum resolution.
    double GetTolerance() const { return m_file.GetGlobalSection().minResolution; }
    CvProgressTrackerInterface* GetTracker() const { return m_tracker; }
    CvAbstractMessageLogger& GetLogger() const { return m_logger; }
    stacks* GetStack() const { return m_workspace; }

    // Sender rules.
    bool EnsureSubfigureComponentsArePhysicallyDependent() const {
        return m_subfigureComponentsPhysicallyDependent;
    }
    bool ShouldIgnore128TrimmingInfo() const { return m_ignore128Trimming; }
    bool IsFaceOrientationSurfaceOnly() const { return m_faceOrientationSurfaceOnly; }
    bool IsConeSemiAngleInRadians() const { return m_coneSemiAngleInRadians; }
    bool ShouldUseNlibAssembly() const { return m_useAssembliesForSubfigures; }
    bool IsProEngineerSender() const { return m_proEngineerSender; }

    // Store transforms is set and de is independent geometry.
    bool StoreTransformRatherThanApplying(unsigned de) const;
    // Some entity requested de through Process(unsigned).
    bool EntityUsedAsComponent(unsigned de) const;

    // Object store. AddObject stores object under de, replacing (without deleting) what was
    // there; the context owns it from now on, and deletes it at once when it cannot be kept
    // (1002).
    long AddObject(unsigned de, CvNlibObject* object);
    // The stored object without processing; 1001 when there is none.
    long GetObjectNoProcess(unsigned de, CvNlibObject*& object) const;
    bool IsObjectPresent(unsigned de) const;
    const ObjectMap::Pair* BeginObjects() const { return m_objects.Begin(); }
    const ObjectMap::Pair* EndObjects() const { return m_objects.End(); }
    // The object store itself, owning every stored object.
    const CvNlibIgesCollection& GetObjects() const { return m_objects; }

    // Each processes de first, then gives its object: 1001 when there is none or it is of
    // another kind (the out argument is then unchanged). GetCurve clears isPoint first; a point
    // sets it and gives no curve.
    long GetObject(unsigned de, CvNlibObject*& object);
    long GetPoint(unsigned de, CvNlibPoint*& point);
    long GetCurve(unsigned de, CvNlibCurve*& curve, bool& isPoint);
    long GetSurface(unsigned de, CvNlibSurface*& surface);
    long GetTrimLoop(unsigned de, CvNlibTrimLoop*& loop);
    long GetTrimmedSurface(unsigned de, CvNlibTrimmedSurface*& surface);
    long GetBrep(unsigned de, CvNlibBrep*& brep);
    long GetCollection(unsigned de, CvNlibIgesCollection*& collection);

    // B-rep bookkeeping: the vertices, edges, loops and faces of the topology entities in one
    // component store shared by every shell and B-rep of the read, found again under (entity DE,
    // position) for list entries and (entity DE, 0) for loops and faces.
    const CvNlibSolidComponents& GetSolidComponents() const { return m_components; }
    // New empty objects over the component store; 1002 when none can be had.
    long MakeBlankShell(CvNlibShell*& shell) const;
    long MakeBlankBrep(CvNlibBrep*& brep) const;
    long MakeBlankNMTBrep(CvNlibNMTBrep*& brep) const;
    // Processes de first; 1001 when (de, index) was not recorded.
    long LookupSolidComponent(unsigned de, unsigned index, unsigned& out);
    // The same without processing de.
    long FindSolidComponent(unsigned de, unsigned index, unsigned& out) const;
    long AddVertex(unsigned listDe, unsigned position, const point& p);
    // The edge of curveDe between two recorded vertices, its curve reversed when that fits the
    // vertices better.
    long AddEdge(unsigned listDe, unsigned position, unsigned curveDe, unsigned startListDe,
                 unsigned startPosition, unsigned endListDe, unsigned endPosition);
    long AddLoop(unsigned loopDe, unsigned& out);
    // Appends the use of a recorded edge (or, unless isEdge, vertex) with the parameter-space
    // curves of curveDes to the loop.
    long AddLoopEdge(unsigned loopIndex, bool isEdge, unsigned listDe, unsigned position,
                     bool orientation, const CvStdVector<unsigned>& curveDes);
    // Forgets the loop of loopDe, so that faces using it fail.
    void MarkLoopBad(unsigned loopDe);
    // The face of surfaceDe bounded by the recorded loops; the store takes attributes.
    long AddFace(unsigned faceDe, unsigned surfaceDe, bool outerLoopFirst,
                 const CvStdVector<unsigned>& loopDes, CvNlibAttribute* attributes);
    long AddInvertedSurfaceFace(unsigned face, unsigned& out, bool turnLoops) {
        return m_components.AddInvertedSurfaceFace(face, out, turnLoops);
    }
    // Processes de (read as de - 2 for a Pro/ENGINEER pointer that misses its shell) and gives
    // its shell; 1001 when it holds none.
    long GetShell(unsigned de, CvNlibShell*& shell);

    // The surface in whose parameters the curve of de bounds a face: the surface that every
    // curve on a surface (142) and boundary (141) taking de as a parameter-space curve names; 0
    // when none does, or when they name different surfaces.
    long FindParameterSpaceSurface(unsigned de, unsigned& surfaceDe);

    // Records the matrix of a transformation entity; the matrix lives in the workspace.
    long AddTransform(unsigned de, rmatrix* matrix);
    // Processes de first; 1001 when it recorded no matrix.
    long GetTransform(unsigned de, rmatrix*& matrix);
    // Records the chain made from a property or colour entity, replacing (and deleting) an
    // earlier one; the context owns it from now on and deletes it at once when it cannot be kept.
    long AddAttribute(unsigned de, CvNlibAttribute* chain);
    // Processes de first; the recorded chain, or null with 1000. A subfigure instance being
    // processed gives null with a warning: an attribute that leads back into it is left out.
    long GetAttribute(unsigned de, CvNlibAttribute*& chain);
    // Hands the associated-data groups of de to the handler, when there is one.
    long SetAssociatedData(unsigned de, const CvIgesAITEPAInfo& info);

    // Adds the texts of every general note (type 212) as notes of header, in DE order; a note
    // whose parameters cannot be read is left out with a warning.
    long GetNotes(CvHeaderInfo& header) const;

    // Processing (the driver).
    // Lets ProcessAll release the parameter record of an entity as soon as nothing will read it
    // again, for a file model that is the reader's own and goes when the read ends.
    void ReleaseRecordsOnceProcessed() { m_releaseRecords = true; }
    long ProcessAll();
    // Processes de if needed and, unless memory ran out, records it as used as a component.
    long Process(unsigned de);
    // Processes de with the given entry, without recording the use.
    long Process(unsigned de, const CvIgesDirectoryEntry& entry);
    // One processing attempt: 2315 when the file has no entry for de, 2316 when it has no
    // parameters, 2325 when de is already being processed.
    long ProcessInternal(unsigned de);
    long ProcessInternal(unsigned de, const CvIgesDirectoryEntry& entry);
    long ProcessInternal(unsigned de, const CvIgesDirectoryEntry& entry,
                         const CvFreeFormattedData& parameters);
    // Records the result of processing de and reports a failure; only 1002 is passed on.
    long ProcessIwStatus(unsigned de, long status);
    State GetState(unsigned de) const;

    // How many entities deep one entity's references may lead processing and counting. A
    // reference deeper down is not followed (reported once; the entity is left for the walk over
    // the directory) and not counted. Real files stay far below.
    static constexpr unsigned kMaxNesting = 256;

    // Entity classes; a DE without an entry is independent geometry and not a definition.
    bool IndependentEntity(unsigned de) const;
    bool IndependentGeometryEntity(unsigned de) const;
    bool DefinitionEntity(unsigned de) const;

    // What a read of the file will deliver.
    long CountAll(unsigned& points, unsigned& curves, unsigned& surfaces, unsigned& trimmedSurfaces,
                  unsigned& breps, unsigned& brepFaces) const;

private:
    using DESet = CvStdMap<unsigned, unsigned>;

    static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
    // What the context keeps of one DE of the directory once ProcessAll has indexed it: the
    // positions of its entry and record in the file model's maps (which do not change while the
    // context lives), its processing state and whether another entity asked for it.
    struct DESlot {
        std::uint32_t entry = kNoPosition;
        std::uint32_t parameters = kNoPosition;
        std::uint8_t state = kUnprocessed;
        std::uint8_t used = 0;
        // Its record may be read by an entity other than itself (see PinDirectlyRead).
        std::uint8_t pinned = 0;
    };
    // The slot of de, or null for a DE that the index does not hold (none before ProcessAll; an
    // even number, a number without an entry or past the last entry): such DEs are kept in the
    // maps and found in the file model by searching.
    DESlot* Slot(unsigned de) const {
        if (de % 2 == 0 || de / 2 >= m_slotCount)
            return nullptr;
        DESlot* slot = m_slots + de / 2;
        return slot->entry == kNoPosition ? nullptr : slot;
    }
    // Makes the slots of the directory's odd DE numbers, indexed by DE / 2, each unprocessed and
    // marked used as its DE is in the used-as-component map. A directory whose numbers lie far
    // apart (only a damaged file's) is left to the maps.
    long IndexDirectory();
    // Pins every DE whose record an entity other than itself may read: every number in the
    // records of the entities that read the records they point to (the directions of analytic
    // surfaces, the shells of a solid), whatever place it has there.
    void PinDirectlyRead();
    // Releases the record of the done de when it is of a kind read by its processor alone and
    // not pinned.
    void ReleaseRecord(unsigned de);

    // Processes de, then looks its object up with get.
    // The texts of the general note de, added to header only when all of them could be read.
    long AddGeneralNote(unsigned de, CvHeaderInfo& header) const;
    template <class T>
    long GetProcessed(unsigned de, long (CvNlibIgesCollection::*get)(unsigned, T*&) const,
                      T*& out) {
        const long status = Process(de);
        return status != 1000 ? status : (m_objects.*get)(de, out);
    }

    long SetState(unsigned de, State state);
    // Fills m_parameterCurves from the records of the file's 141 and 142 entities.
    long FindParameterCurves();
    // Records component under (de, index).
    long RecordComponent(unsigned de, unsigned index, unsigned component);
    // Reports, once per read, that a reference to de lies past kMaxNesting; the report's status.
    long ReportTooDeep(unsigned de);
    // Whether de's result is recorded and reported: done, or failed and not to be tried again.
    bool Finished(unsigned de) const;
    // ProcessAll's walk over the directory: every DE of type 402 when associativities, every
    // other DE otherwise.
    long ProcessPass(bool associativities, CvProgressTrackerCountdownWrapper& countdown);
    long MarkUnusedDependentGeometry();
    // Runs read on a processor of every done entity of type that no other entity used, so that
    // what would otherwise reach no importer is read on its own; a failure is reported as the
    // entity's.
    long ReadUnused(int type, long (CvNlibIgesProcessor::*read)());
    // Marks every entity that a subfigure definition lists physically dependent, so that it is
    // passed through the definition's instances only; members the file flags independent would
    // otherwise be passed once more, unplaced. One warning counts the members so flagged.
    void MakeDefinitionMembersDependent();
    long Count(unsigned de, DESet& counting, CvIgesEntityCounts& counts) const;
    long CountSubordinate(unsigned de, DESet& counting, CvIgesEntityCounts& counts) const;
    long CountSubordinate(unsigned de, const CvIgesDirectoryEntry& entry, DESet& counting,
                          CvIgesEntityCounts& counts) const;
    void Count106(const CvIgesDirectoryEntry& entry, const CvFreeFormattedData& parameters,
                  CvIgesEntityCounts& counts) const;

    CvIgesFile& m_file;
    CvIgesAITEPAHandler* m_handler;
    stacks* m_workspace;
    CvAbstractMessageLogger& m_logger;
    bool m_storeTransforms;
    bool m_subfigureComponentsPhysicallyDependent = false;
    bool m_proEngineerSender = false;
    bool m_ignore128Trimming = false;
    bool m_faceOrientationSurfaceOnly = false;
    bool m_coneSemiAngleInRadians = false;
    bool m_useAssembliesForSubfigures = true;
    CvProgressTrackerInterface* m_tracker;
    // The states and used-as-component marks of the DEs without a slot. 1 marks a DE that
    // another entity asked for; ProcessAll enters each such DE of the directory with 0 first.
    CvStdMap<unsigned, unsigned> m_status;
    DESet m_usedAsComponent;
    // The directory index of ProcessAll (CvAllocate memory, owned), m_slotCount slots.
    DESlot* m_slots = nullptr;
    unsigned m_slotCount = 0;
    CvStdMap<unsigned, rmatrix*> m_transforms;
    CvStdMap<unsigned, CvNlibAttribute*> m_attributes;
    CvNlibIgesCollection m_objects{true};
    CvNlibSolidComponents m_components;
    CvStdMap<CvStdPair<unsigned, unsigned>, unsigned> m_componentLookup;
    // (parameter-space curve DE, surface DE) of FindParameterSpaceSurface, sorted by curve, one
    // pair per curve; filled on first use.
    CvStdVector<CvStdPair<unsigned, unsigned>> m_parameterCurves;
    bool m_parameterCurvesFound = false;
    // Processing calls in progress, the outermost included.
    unsigned m_nesting = 0;
    bool m_nestingReported = false;
    bool m_releaseRecords = false;
};
