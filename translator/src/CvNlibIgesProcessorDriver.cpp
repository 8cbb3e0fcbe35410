/*
 * Drives the conversion of a file's directory entities into stored nlib objects. ProcessAll
 * indexes the directory, reserves places in the store, processes the entities in two passes and
 * then deals with faces, geometry and curves that nothing used. A processor that needs another
 * entity asks a getter of the context, which processes that entity first, so the order in the file
 * does not matter. A state per DE keeps an entity from being converted twice and exposes cycles.
 * ProcessIwStatus turns the failure of one entity into a log entry, so that only running out of
 * memory or failing to record a state stops the run there.
 */
#include "CvAbstractMessageLogger.h"
#include "CvMatrixFunctions.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvNlibObjectAttributes.h"
#include "CvProgressTracker.h"

#include "iwos_ErrorMessage.h"
#include "nlib/geometry.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibIgesProcessor";
constexpr int kAssociativityType = 402;
constexpr int kSubfigureInstanceType = 408;
constexpr int kSolidAssemblyType = 184;
constexpr int kCurveOnSurfaceType = 142;
constexpr int kFaceType = 510;
// Given by ProcessInternal for an entity already in progress; ProcessIwStatus must tell it apart
// from a failure of the entity itself.
constexpr long kRecursiveStatus = 2325;

// Bit 0 set (1 or 3) means dependent. MarkUnusedDependentGeometry relies on this when it clears
// that bit to make an entity independent.
bool IsIndependentSwitch(int subordinateSwitch) {
    return subordinateSwitch == 0 || subordinateSwitch == 2;
}

} // namespace

// The state is held in the DE's slot if it has one and in m_status otherwise; a DE found in
// neither is unprocessed.
CvNlibIges::State CvNlibIges::GetState(unsigned de) const {
    if (const DESlot* slot = Slot(de))
        return static_cast<State>(slot->state);
    const auto* found = m_status.find(de);
    return found == m_status.end() ? kUnprocessed : static_cast<State>(found->second);
}

// Writing to a slot cannot fail, but a new entry in the map can, so the status must be checked.
long CvNlibIges::SetState(unsigned de, State state) {
    if (DESlot* slot = Slot(de)) {
        slot->state = static_cast<std::uint8_t>(state);
        return 1000;
    }
    m_status[de] = state;
    return CvMapIsOkay(m_status);
}

// A DE without a directory entry counts as independent, here and in IndependentGeometryEntity.
bool CvNlibIges::IndependentEntity(unsigned de) const {
    return !DirectoryPresent(de) || IsIndependentSwitch(GetDirectory(de).subordinateEntitySwitch);
}

bool CvNlibIges::IndependentGeometryEntity(unsigned de) const {
    if (!DirectoryPresent(de))
        return true;
    const CvIgesDirectoryEntry& entry = GetDirectory(de);
    return (entry.entityUseFlag == 0 || entry.entityUseFlag == 1) &&
           IsIndependentSwitch(entry.subordinateEntitySwitch);
}

// An assembly with use flag 2 is not taken for a definition, so it is still treated as something
// to transfer.
bool CvNlibIges::DefinitionEntity(unsigned de) const {
    if (!DirectoryPresent(de))
        return false;
    const CvIgesDirectoryEntry& entry = GetDirectory(de);
    return entry.entityUseFlag == 2 && entry.entityType != kSolidAssemblyType;
}

// Dependent entities have their matrix applied even when transforms are to be stored, so that what
// is built from them gets geometry already in place.
bool CvNlibIges::StoreTransformRatherThanApplying(unsigned de) const {
    return m_storeTransforms && IndependentGeometryEntity(de);
}

// The three overloads look up what the caller does not have yet, and each lookup has its own
// status: 2315 without a directory entry, 2316 without a parameter record.
long CvNlibIges::ProcessInternal(unsigned de) {
    if (!DirectoryPresent(de))
        return 2315;
    return ProcessInternal(de, GetDirectory(de));
}

long CvNlibIges::ProcessInternal(unsigned de, const CvIgesDirectoryEntry& entry) {
    if (!ParametersPresent(de))
        return 2316;
    return ProcessInternal(de, entry, GetParameters(de));
}

long CvNlibIges::ProcessInternal(unsigned de, const CvIgesDirectoryEntry& entry,
                                 const CvFreeFormattedData& parameters) {
    switch (GetState(de)) {
    case kInProgress:
        return kRecursiveStatus;
    case kDone:
        return 1000;
    case kFailed:
        // A subfigure instance may succeed when requested again from another context.
        if (entry.entityType != kSubfigureInstanceType)
            return 1001;
        break;
    case kUnprocessed:
        break;
    default:
        cv_failure("Unknown de_status state", kSourceFile, __LINE__);
    }
    // The state is set before the processor runs, so that a reference leading back here meets
    // kInProgress and ends with 2325 instead of recursing without end.
    const long status = SetState(de, kInProgress);
    if (status != 1000)
        return status;
    CvNlibIgesProcessor processor(*this, de, m_file.GetGlobalSection(), entry, parameters);
    // Counts the processors now on the call stack; Process(de) compares it with kMaxNesting before
    // going deeper.
    ++m_nesting;
    const long result = processor.Process();
    --m_nesting;
    return result;
}

// Reports only the first such reference and then stays silent. The state of the entity is left as
// it was, so it can still be processed later.
long CvNlibIges::ReportTooDeep(unsigned de) {
    if (m_nestingReported)
        return 1000;
    m_nestingReported = true;
    char text[128];
    std::snprintf(text, sizeof text,
                  "Entity %u is referred to more than %u entities deep: the reference is not "
                  "followed",
                  de, kMaxNesting);
    return m_logger.Send(CvSeverityError, text);
}

// Records the outcome of an entity and decides whether the run goes on. An ordinary failure is
// logged, marked kFailed and answered with 1000, so callers cannot tell from the status that the
// entity failed; they have to look for its object.
long CvNlibIges::ProcessIwStatus(unsigned de, long status) {
    if (status == 1000) {
        ReleaseRecord(de);
        return SetState(de, kDone);
    }
    // A reference back into an entity still being processed fails, but the entity itself is
    // still being made further up and records its own result there. Marked failed now, it would
    // be started over when asked for again on the way back (a subfigure instance is), and two
    // objects would be stored for it.
    const long stateStatus = status == kRecursiveStatus ? 1000 : SetState(de, kFailed);
    char text[160];
    if (DirectoryPresent(de)) {
        const CvIgesDirectoryEntry& entry = GetDirectory(de);
        std::snprintf(text, sizeof text, "Error creating entity %u (type %d, form %d)", de,
                      entry.entityType, entry.formNumber);
    } else {
        std::snprintf(text, sizeof text, "Error creating entity %u (no directory info available)",
                      de);
    }
    // The report is a note for the reader of the log: processing goes on whatever it answers.
    m_logger.SendWithReason(CvSeverityError, text, status);
    if (status == 1002) {
        m_logger.Send(CvSeverityError, "Cannot continue when out of memory.  Aborting processing");
        return 1002;
    }
    return stateStatus;
}

// A failed subfigure instance is not finished, since ProcessInternal lets it be tried again; other
// failed entities are, and are neither retried nor reported twice.
bool CvNlibIges::Finished(unsigned de) const {
    switch (GetState(de)) {
    case kDone:
        return true;
    case kFailed:
        return !DirectoryPresent(de) || GetDirectory(de).entityType != kSubfigureInstanceType;
    default:
        return false;
    }
}

// Processes an entity on behalf of another one and marks it as used, even if it failed. ReadUnused
// and MarkUnusedDependentGeometry later pass over what is marked, so the walk over the directory
// must use the other overload, which marks nothing.
long CvNlibIges::Process(unsigned de) {
    // Too deep an entity is left for the walk over the directory, which reaches it from the top;
    // the entity asking for it finds no object.
    if (!Finished(de) && m_nesting >= kMaxNesting)
        return ReportTooDeep(de);
    // A finished entity has had its result recorded and any failure reported.
    const long status = Finished(de) ? 1000 : ProcessIwStatus(de, ProcessInternal(de));
    // A reference back into an entity still being processed found nothing to use.
    if (status != 1000 || GetState(de) == kInProgress)
        return status;
    if (DESlot* slot = Slot(de)) {
        slot->used = 1;
        return 1000;
    }
    m_usedAsComponent[de] = 1;
    return CvMapIsOkay(m_usedAsComponent);
}

// Called from the walk over the directory, where no processor is running, so the nesting needs no
// check.
long CvNlibIges::Process(unsigned de, const CvIgesDirectoryEntry& entry) {
    return Finished(de) ? 1000 : ProcessIwStatus(de, ProcessInternal(de, entry));
}

// Builds a table with one slot per odd DE number, so that state and use are found without a
// search: DE 1 has slot 0, DE 3 slot 1, DE 5 slot 2. The maps keep serving DEs without a slot.
long CvNlibIges::IndexDirectory() {
    CvFree(m_slots);
    m_slots = nullptr;
    m_slotCount = 0;
    const CvIgesFile::DirectoryMap::Pair* first = m_file.BeginDirectory();
    const CvIgesFile::DirectoryMap::Pair* last = m_file.EndDirectory();
    if (first == last)
        return 1000;
    // The last pair must have the largest DE: with 199 the table needs 199 / 2 + 1 = 100 slots.
    const unsigned long long count = (last - 1)->first / 2 + 1;
    // A sparse numbering gets no table, as it would be mostly empty. With 10 entries the limit is
    // 84 slots: a largest DE of 167 needs exactly 84 and is indexed, while 169 needs 85 and leaves
    // everything to the maps.
    if (count > 2ull * static_cast<unsigned long long>(last - first) + 64)
        return 1000;
    m_slots = static_cast<DESlot*>(CvAllocate(static_cast<unsigned>(count), sizeof(DESlot)));
    if (!m_slots) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    m_slotCount = static_cast<unsigned>(count);
    // The allocation is raw memory, so each slot is constructed in place before it is used.
    for (unsigned i = 0; i < m_slotCount; ++i)
        new (m_slots + i) DESlot();
    for (const auto* pair = first; pair != last; ++pair) {
        // An even DE would share the slot of the next odd one: 2 / 2 and 3 / 2 are both 1.
        if (pair->first % 2 == 0)
            continue;
        // Asked before the slot is entered, so that the map answers.
        const bool used = EntityUsedAsComponent(pair->first);
        DESlot& slot = m_slots[pair->first / 2];
        // A slot keeps positions in the directory and parameter maps, not pointers, so neither map
        // may gain or lose entries while the slots are in use.
        slot.entry = static_cast<std::uint32_t>(pair - first);
        slot.used = used ? 1 : 0;
    }
    const CvIgesFile::ParameterMap::Pair* records = m_file.BeginParameters();
    // A record given back (by an earlier run or by the file's owner) holds no place.
    for (const auto* pair = records; pair != m_file.EndParameters(); ++pair) {
        if (DESlot* slot = pair->second ? Slot(pair->first) : nullptr)
            slot->parameters = static_cast<std::uint32_t>(pair - records);
    }
    // Pinning comes last because it marks slots and reads records, which have to be indexed first.
    if (m_releaseRecords)
        PinDirectlyRead();
    return 1000;
}

// Keeps the records that other entities read directly, as GetDirection does, from being given back
// once their own entity is done. Pointers are not told apart from other integers: a 17 in one of
// these records pins DE 17 even if it is no pointer, which costs only memory.
void CvNlibIges::PinDirectlyRead() {
    const auto pin = [this](long long de) {
        // The range is checked before narrowing, as a larger value would otherwise wrap round and
        // pin an unrelated DE.
        if (de >= 0 && de <= UINT32_MAX) {
            if (DESlot* slot = Slot(static_cast<unsigned>(de)))
                slot->pinned = 1;
        }
    };
    for (const auto& pair : m_file.GetDirectorySection()) {
        switch (pair.second->entityType) {
        case 186:
        case 190:
        case 192:
        case 194:
        case 196:
        case 198:
            break;
        default:
            continue;
        }
        if (!ParametersPresent(pair.first))
            continue;
        const CvFreeFormattedData& record = GetParameters(pair.first);
        for (unsigned i = 0; i < record.Size(); ++i) {
            if (record.GetTag(i) == CvFFDInteger) {
                const long long value = record.GetInteger(i);
                // A pointer may be written with a negative sign, so the DE is its absolute value.
                pin(value < 0 ? -value : value);
            }
        }
    }
}

// Called once the entity's object has been made. Only the types listed below are given back, and
// only if their slot is not pinned; a DE without a slot keeps its record.
void CvNlibIges::ReleaseRecord(unsigned de) {
    DESlot* slot = Slot(de);
    if (!m_releaseRecords || !slot || slot->pinned || slot->parameters == kNoPosition)
        return;
    switch (GetDirectory(de).entityType) {
    case 110:
    case 502:
    case 504:
    case 508:
    case 510:
        m_file.ReleaseParameters(de);
        // Without this a second call would get past the test above and release the record again.
        slot->parameters = kNoPosition;
        break;
    default:
        break;
    }
}

// Runs the whole conversion; the steps depend on each other's marks and must keep their order. The
// first status other than 1000 ends it.
long CvNlibIges::ProcessAll() {
    long status = IndexDirectory();
    if (status != 1000)
        return status;
    for (const auto& pair : m_file.GetDirectorySection()) {
        // Every DE gets its place in the store now, so that storing an object later never grows
        // the store (a store that fails to grow loses what it holds). A DE without a slot gets
        // its place among the DEs used by others now too, in DE order: marked later, in the
        // order entities ask for each other, each would be put into the middle of the sorted
        // set.
        if (!m_objects.IsObjectPresent(pair.first))
            status = m_objects.AddObject(pair.first, nullptr);
        if (status == 1000 && !Slot(pair.first)) {
            // Indexing alone inserts a zero entry, and leaves the mark of a DE that already has
            // one.
            m_usedAsComponent[pair.first];
            status = CvMapIsOkay(m_usedAsComponent);
        }
        // Setting the state here also clears what an earlier run left behind, so that each entity
        // is converted anew.
        if (status != 1000 || (status = SetState(pair.first, kUnprocessed)) != 1000)
            return status;
    }

    CvProgressTrackerCountdownWrapper countdown(m_tracker);
    if ((status = countdown.StartCountdown(m_file.CountValidEntities())) != 1000)
        return status;
    // Associativities come last, so that they see which entities were requested by others.
    // Faces that no shell uses are read before the fallback looks for independent geometry;
    // curves on surfaces that bound nothing after it, which may have made them independent.
    if ((status = ProcessPass(false, countdown)) != 1000 ||
        (status = ProcessPass(true, countdown)) != 1000 ||
        (status = ReadUnused(kFaceType, &CvNlibIgesProcessor::StoreUnusedFace)) != 1000 ||
        (status = MarkUnusedDependentGeometry()) != 1000 ||
        (status = ReadUnused(kCurveOnSurfaceType,
                             &CvNlibIgesProcessor::StoreUnusedCurveOnSurface)) != 1000)
        return status;
    status = m_logger.Send(CvSeverityInfo, "IGES/Nlib processing done");
    countdown.EndCountdown();
    return status;
}

// Takes the associativities or everything else, depending on the flag, so the two passes together
// visit each directory entry once. An entity already made for another one returns at once but
// still counts as a tick.
long CvNlibIges::ProcessPass(bool associativities, CvProgressTrackerCountdownWrapper& countdown) {
    for (const auto& pair : m_file.GetDirectorySection()) {
        const CvIgesDirectoryEntry& entry = *pair.second;
        if ((entry.entityType == kAssociativityType) != associativities)
            continue;
        long status = Process(pair.first, entry);
        if (status != 1000 || (status = countdown.Tick()) != 1000)
            return status;
    }
    return 1000;
}

// Runs the given method on entities of one type that were processed successfully but that no other
// entity asked for. A failure is logged and marks the entity as failed, and the loop goes on
// unless ProcessIwStatus says to stop.
long CvNlibIges::ReadUnused(int type, long (CvNlibIgesProcessor::*read)()) {
    // The record of an entity read by its processor alone may have been given back already.
    const CvFreeFormattedData released;
    for (const auto& pair : m_file.GetDirectorySection()) {
        const unsigned de = pair.first;
        if (pair.second->entityType != type || GetState(de) != kDone || EntityUsedAsComponent(de))
            continue;
        // The processor keeps a pointer to the record it is given, so the empty one is declared
        // outside the loop and outlives it.
        CvNlibIgesProcessor processor(*this, de, m_file.GetGlobalSection(), *pair.second,
                                      ParametersPresent(de) ? GetParameters(de) : released);
        long status = (processor.*read)();
        if (status != 1000 && (status = ProcessIwStatus(de, status)) != 1000)
            return status;
    }
    return 1000;
}

// A fallback for files whose geometry is all flagged dependent: a single independent geometry
// entity with an object is enough to leave every flag alone.
long CvNlibIges::MarkUnusedDependentGeometry() {
    for (const auto& pair : m_file.GetDirectorySection()) {
        if (IndependentGeometryEntity(pair.first) && IsObjectPresent(pair.first))
            return 1000;
    }
    // Nothing would be transferred: what no entity used is taken as meant to be seen.
    for (const auto& pair : m_file.GetDirectorySection()) {
        const unsigned de = pair.first;
        if (IndependentGeometryEntity(de) || EntityUsedAsComponent(de) || !IsObjectPresent(de))
            continue;
        CvIgesDirectoryEntry& entry = *pair.second;
        // Clears only the dependent bit: 1 becomes 0 and 3 becomes 2, both of which
        // IsIndependentSwitch accepts.
        entry.subordinateEntitySwitch &= ~1;
        char text[160];
        std::snprintf(text, sizeof text, "Marking unused dependent entity %u (type %d) independent",
                      de, entry.entityType);
        const long status = m_logger.Send(CvSeverityInfo, text);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Status 1000 does not promise an object, because Process answers 1000 for an entity that failed
// as well.
long CvNlibIges::GetObject(unsigned de, CvNlibObject*& object) {
    const long status = Process(de);
    return status != 1000 ? status : GetObjectNoProcess(de, object);
}

long CvNlibIges::GetPoint(unsigned de, CvNlibPoint*& point) {
    return GetProcessed(de, &CvNlibIgesCollection::GetPoint, point);
}

// Written out instead of using GetProcessed, because the store also has to tell whether the entity
// is a point.
long CvNlibIges::GetCurve(unsigned de, CvNlibCurve*& curve, bool& isPoint) {
    isPoint = false;
    const long status = Process(de);
    return status != 1000 ? status : m_objects.GetCurve(de, curve, isPoint);
}

long CvNlibIges::GetSurface(unsigned de, CvNlibSurface*& surface) {
    return GetProcessed(de, &CvNlibIgesCollection::GetSurface, surface);
}

long CvNlibIges::GetTrimLoop(unsigned de, CvNlibTrimLoop*& loop) {
    return GetProcessed(de, &CvNlibIgesCollection::GetTrimLoop, loop);
}

long CvNlibIges::GetTrimmedSurface(unsigned de, CvNlibTrimmedSurface*& surface) {
    return GetProcessed(de, &CvNlibIgesCollection::GetTrimmedSurface, surface);
}

long CvNlibIges::GetBrep(unsigned de, CvNlibBrep*& brep) {
    return GetProcessed(de, &CvNlibIgesCollection::GetBrep, brep);
}

long CvNlibIges::GetCollection(unsigned de, CvNlibIgesCollection*& collection) {
    return GetProcessed(de, &CvNlibIgesCollection::GetCollection, collection);
}

// Unlike the object getters, this one makes a missing matrix an error of its own: a matrix entity
// that failed leaves no entry, and the 1000 from Process would hide that.
long CvNlibIges::GetTransform(unsigned de, rmatrix*& matrix) {
    const long status = Process(de);
    if (status != 1000)
        return status;
    const auto* found = m_transforms.find(de);
    if (found == m_transforms.end() || !found->second)
        return 1001;
    matrix = found->second;
    return 1000;
}

// An entity without attributes is no error: the chain is null and the status 1000.
long CvNlibIges::GetAttribute(unsigned de, CvNlibAttribute*& chain) {
    chain = nullptr;
    // A subfigure instance still being processed that is asked for as an attribute (one whose
    // colour is itself) is left out with a warning: it is no attribute, and no entity is at fault.
    if (GetState(de) == kInProgress && DirectoryPresent(de) &&
        GetDirectory(de).entityType == kSubfigureInstanceType) {
        char text[128];
        std::snprintf(
            text, sizeof text,
            "Subfigure instance %u is used as an attribute while it is being processed: the "
            "attribute is left out",
            de);
        return m_logger.Send(CvSeverityWarning, text);
    }
    const long status = Process(de);
    if (status != 1000)
        return status;
    const auto* found = m_attributes.find(de);
    chain = found == m_attributes.end() ? nullptr : found->second;
    return 1000;
}

// Keeps pointers to its arguments, so the context, the directory entry and the record must outlive
// the processor.
CvNlibIgesProcessor::CvNlibIgesProcessor(CvNlibIges& context, unsigned de,
                                         const CvIgesGlobalSection& global,
                                         const CvIgesDirectoryEntry& entry,
                                         const CvFreeFormattedData& parameters)
    : m_context(&context), m_workspace(context.GetStack()), m_de(de), m_global(&global),
      m_entry(&entry), m_parameters(&parameters) {}

// Calls the method for the entity type. A type not listed succeeds without storing anything, so it
// ends as kDone and an entity asking for it finds no object.
long CvNlibIgesProcessor::Process() {
    switch (m_entry->entityType) {
    case 100:
        return Process100();
    case 102:
        return Process102();
    case 104:
        return Process104();
    case 106:
        return Process106();
    case 108:
        return Process108();
    case 110:
        return Process110();
    case 112:
        return Process112();
    case 114:
        return Process114();
    case 116:
        return Process116();
    case 118:
        return Process118();
    case 120:
        return Process120();
    case 122:
        return Process122();
    case 124:
        return Process124();
    case 126:
        return Process126();
    case 128:
        return Process128();
    case 130:
        return Process130();
    case 140:
        return Process140();
    case 141:
        return Process141();
    case 142:
        return Process142();
    case 143:
        return Process143();
    case 144:
        return Process144();
    case 158:
        return Process158();
    case 184:
        return Process184();
    case 186:
        return Process186();
    case 190:
        return Process190();
    case 192:
        return Process192();
    case 194:
        return Process194();
    case 196:
        return Process196();
    case 198:
        return Process198();
    case 308:
        return Process308();
    case 314:
        return Process314();
    case 402:
        return Process402();
    case 406:
        return Process406();
    case 408:
        return Process408();
    case 502:
        return Process502();
    case 504:
        return Process504();
    case 508:
        return Process508();
    case 510:
        return Process510();
    case 514:
        return Process514();
    default:
        // The null entity, annotation, views and every type without a processor.
        return 1000;
    }
}

// Starts at the first value after the type number, where the reading of each entity begins.
CvFFDIterator CvNlibIgesProcessor::ParameterIterator() const {
    CvFFDIterator it(*m_parameters);
    it++;
    return it;
}

long CvNlibIgesProcessor::ApplyTransformation(CvNlibObject* object) {
    // A negative pointer names no entity and fails as a missing matrix does.
    return m_entry->transformationMatrix == 0
               ? 1000
               : ApplyMatrixOf(static_cast<unsigned>(m_entry->transformationMatrix), object);
}

// Either changes the geometry of the object or hangs the matrix on it as a property, as
// StoreTransformRatherThanApplying decides for the entity being processed, not for the matrix. The
// object stays with the caller, who deletes it on failure.
long CvNlibIgesProcessor::ApplyMatrixOf(unsigned matrixDe, CvNlibObject* object) {
    rmatrix* matrix = nullptr;
    const long status = m_context->GetTransform(matrixDe, matrix);
    if (status != 1000)
        return status;
    if (!m_context->StoreTransformRatherThanApplying(m_de))
        return object->Transform(matrix);
    auto* property = new CvNlibTransformProperty(matrix);
    if (!property) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    object->AddAttribute(property);
    return 1000;
}

// For an entity that is itself a matrix: combines it with the matrix its own directory entry
// refers to, so that chained transformations end up in one.
long CvNlibIgesProcessor::ApplyTransformation(rmatrix* matrix) {
    if (m_entry->transformationMatrix == 0)
        return 1000;
    rmatrix* own = nullptr;
    const long status =
        m_context->GetTransform(static_cast<unsigned>(m_entry->transformationMatrix), own);
    return status != 1000 ? status : TransformTransform(*matrix, own);
}

// Takes over the object: it is deleted here if the transformation fails, and by AddObject if
// storing fails.
long CvNlibIgesProcessor::TransformAndStore(CvNlibObject* object) {
    const long status = ApplyTransformation(object);
    if (status != 1000) {
        delete object;
        return status;
    }
    return m_context->AddObject(m_de, object);
}

// Reads the three components straight from the other entity's record without processing that
// entity, which is why PinDirectlyRead has to keep such records. The direction is not normalised.
long CvNlibIgesProcessor::GetDirection(unsigned de, point& direction) {
    if (!m_context->ParametersPresent(de))
        return 1001;
    CvFFDIterator it(m_context->GetParameters(de));
    it++;
    direction.x = it.GetReal(0.0);
    it++;
    direction.y = it.GetReal(0.0);
    it++;
    direction.z = it.GetReal(0.0);
    return it++;
}

// Removes from the reference direction its part along the axis, which must have unit length for
// the rest to be perpendicular. With axis (0,0,1) and reference (3,0,5), along is 5, the x axis
// (3,0,0) and the y axis (0,3,0): neither result is normalised.
long CvNlibIgesProcessor::GetAxesFromReference(unsigned refDe, const point& axis, point& xAxis,
                                               point& yAxis) {
    point reference{};
    const long status = GetDirection(refDe, reference);
    if (status != 1000)
        return status;
    double along = 0.0;
    if (G_vecdot(&reference, &axis, &along) != 0)
        return 1001;
    xAxis = point{reference.x - along * axis.x, reference.y - along * axis.y,
                  reference.z - along * axis.z};
    // The axis comes first in the cross product, which makes x, y and axis right-handed; swapped,
    // y would point the other way.
    return G_veccro(&axis, &xAxis, &yAxis) != 0 ? 1001 : 1000;
}

// Turns a null result of new into status 1002 and reports it, so that the processors need only one
// check after making an object.
long CvIgesMade(const void* made) {
    if (made)
        return 1000;
    iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
    return 1002;
}
