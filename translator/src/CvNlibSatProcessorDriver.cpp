// The frame of the SAT processor: the guarded conversion of a record with recursion detection
// and a memory of failures, the dispatch by record type, the typed lookups, counting, the body
// transform and the identifier property.

#include "CvAbstractMessageLogger.h"
#include "CvHeaderInfo.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibSatProcessorShared.h"
#include "CvNlibSurface.h"
#include "CvSatEntityBody.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityPoint.h"
#include "CvSatEntitySurface.h"
#include "CvSatEntityTransform.h"
#include "CvSatEntityUnreadable.h"
#include "CvSatIdentifier.h"
#include "CvUnits.h"

#include "nlib/builders.h"

namespace {

// Hands object to importer by its major type, under the identifier of number; kinds that no
// operation takes are skipped, and so are assembly instances inside collections.
long HandOver(CvNlibSatProcessor& processor, CvNlibImporterInterface& importer, unsigned number,
              const CvNlibObject* object, bool topLevel) {
    // The number becomes an identifier first, and an identifier that is not okay ends the
    // hand-over before the importer sees the object.
    const CvSatIdentifier id(number);
    long status = id.IsOkay();
    if (status != 1000)
        return status;
    switch (object->GetMajorType()) {
    case CvNlibMajorPoint:
        return importer.PassPoint(id, static_cast<const CvNlibPoint*>(object));
    case CvNlibMajorCurve:
        return importer.PassCurve(id, static_cast<const CvNlibCurve*>(object));
    case CvNlibMajorSurface:
        return importer.PassSurface(id, static_cast<const CvNlibSurface*>(object));
    case CvNlibMajorBrep:
        return importer.PassBrep(id, static_cast<const CvNlibBrep*>(object));
    case CvNlibMajorNMTBrep:
        return importer.PassNMTBrep(id, static_cast<const CvNlibNMTBrep*>(object));
    case CvNlibMajorIgesCollection:
        // A collection does not go to the importer itself. SendCollection brings its members back
        // here one by one with topLevel false, so a collection inside a collection is unfolded by
        // the same recursion.
        return processor.SendCollection(importer, static_cast<const CvNlibIgesCollection*>(object));
    case CvNlibMajorAssemblyInstance:
        return topLevel ? importer.PassAssemblyInstance(
                              id, static_cast<const CvNlibAssemblyInstance*>(object))
                        : 1000;
    default:
        return 1000;
    }
}

// The typed lookup of index into result: the object must be of major type.
template <class T>
long TypedLookup(CvNlibSatProcessor& processor, int index, CvNlibObjectMajorType type,
                 CvStdAutoPtr<T>& result) {
    // Holds the object until its type is known, so that result keeps what it had on a failure.
    CvStdAutoPtr<CvNlibObject> object;
    const long status = processor.Process(index, object);
    if (status != 1000)
        return status;
    // The untyped lookup returns 1000 only with an object in hand, so the pointer can be followed
    // here. An object of another major type is deleted with its local owner and gives 1001.
    if (object->GetMajorType() != type)
        return 1001;
    result.reset(static_cast<T*>(object.release()));
    return 1000;
}

} // namespace

// The raw NLib curves, surfaces and transforms made for results are built in workspace, while
// knots and control points needed on the way lie in a scratch stack local to the method that needs
// them.
CvNlibSatProcessor::CvNlibSatProcessor(CvSatFile& file, stacks* workspace,
                                       CvAbstractMessageLogger& logger,
                                       CvProgressTrackerInterface* tracker)
    : m_file(file), m_workspace(workspace), m_logger(logger), m_tracker(tracker) {}

// The processor owns the instances in m_assemblyInstances. A list that reports a failure is not
// walked.
CvNlibSatProcessor::~CvNlibSatProcessor() {
    if (m_assemblyInstances.IsOkay() != 1000)
        return;
    for (CvNlibAssemblyInstance* instance : m_assemblyInstances)
        delete instance;
}

// The importer sees the header, the entity counts, the tolerance and then the objects, in that
// order. A call that does not return 1000 ends the read with its status.
long CvNlibSatProcessor::SendToInterface(CvNlibImporterInterface& importer) {
    const CvSatHeader& fileHeader = m_file.GetHeader();
    CvHeaderInfo header;
    long status = 1000;
    // A resabs of zero means that the file gives no tolerance: the header then goes out without
    // one, and the default is chosen further down.
    if (fileHeader.resabs != 0.0 && (status = header.SetGlobalTolerance(fileHeader.resabs)) != 1000)
        return status;
    if (fileHeader.version >= 200 && fileHeader.millimetresPerUnit != -1.0) {
        CvUnits units = CvMillimeters;
        // With a simpler unit found, the header gets that unit at scale 1.0. Otherwise it gets
        // millimetres and the factor: a unit of 37 mm with no match goes out as CvMillimeters with
        // 37.0.
        status = SimplifyUnits(CvMillimeters, fileHeader.millimetresPerUnit, units)
                     ? header.SetGlobalUnits(units, 1.0)
                     : header.SetGlobalUnits(CvMillimeters, fileHeader.millimetresPerUnit);
        if (status != 1000)
            return status;
    }
    status = importer.PassHeader(header);
    unsigned counts[6] = {};
    // The status of PassHeader is tested first, so nothing is counted or reported once the
    // importer has refused the header.
    if (status != 1000 ||
        (status = CountAll(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5])) !=
            1000 ||
        (status = importer.PassEntityCounts(counts[0], counts[1], counts[2], counts[3], counts[4],
                                            counts[5])) != 1000 ||
        (status = ReportEntityCounts(m_logger, counts[0], counts[1], counts[2], counts[3],
                                     counts[4], counts[5])) != 1000)
        return status;
    double tolerance = fileHeader.resabs;
    if (tolerance == 0.0) {
        tolerance = 1e-5;
        if ((status = m_logger.Send(CvSeverityWarning,
                                    "Unable to find tolerance in file.  Using 1e-5.")) != 1000)
            return status;
    }
    if ((status = importer.PassTolerance(tolerance)) != 1000)
        return status;
    // A body count that is missing, zero or negative is replaced by the number of body records
    // that CountAll found: a count of 0 in a file with three body records gives 3.
    unsigned count = fileHeader.bodyCount > 0 ? static_cast<unsigned>(fileHeader.bodyCount) : 0;
    if (count == 0)
        count = counts[4];
    // The first count records, whatever their kind.
    for (const CvSatData::Entry* entry = m_file.BeginData(); count > 0 && entry != m_file.EndData();
         ++entry, --count) {
        CvStdAutoPtr<CvNlibObject> object;
        const int index = static_cast<int>(entry->first);
        // A record that failed has been reported; only running out of memory ends the read.
        if ((status = Process(index, entry->second, object)) == 1002)
            return status;
        // A status of 1000 without an object is normal: ProcessInternal makes nothing of record
        // types that have no case of their own.
        if (status != 1000 || !object.get())
            continue;
        if ((status = HandOver(*this, importer, entry->first, object.get(), true)) != 1000)
            return status;
    }
    return 1000;
}

long CvNlibSatProcessor::SendCollection(CvNlibImporterInterface& importer,
                                        const CvNlibIgesCollection* collection) {
    // Members go out under their own numbers, not under the number of the collection. Empty
    // members are passed over, and the first failure ends the collection.
    for (const auto* member = collection->Begin(); member != collection->End(); ++member) {
        if (!member->second)
            continue;
        const long status = HandOver(*this, importer, member->first, member->second, false);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibSatProcessor::ProcessWrapper(Converter convert, int index, const CvSatEntityBase* record,
                                        CvStdAutoPtr<CvNlibObject>& result) {
    long status = cv_assert2(index >= 0, kCvNlibSatProcessorSource, __LINE__, 1005);
    if (status != 1000)
        return status;
    const unsigned key = static_cast<unsigned>(index);
    // The map remembers how a record's conversion went. An entry still in progress means that the
    // conversion of this record has come back to itself through its references, and 2325 stops
    // what would be endless recursion.
    if (unsigned state = 0; m_nameStatus.Find(key, state)) {
        switch (state) {
        case kInProgress:
            return 2325;
        // A record that failed before gives 1001 at once, whatever its first status was, and is
        // not reported to the logger again.
        case kFailed:
            return 1001;
        // The map keeps the outcome, not the object. A record that succeeded is converted anew,
        // and the caller gets an object of its own.
        case kSucceeded:
            break;
        default:
            cv_failure("Unknown record processing state", kCvNlibSatProcessorSource, __LINE__);
        }
    }
    // This must come before the conversion, because a nested Process of the same index finds the
    // loop by this entry.
    if ((status = m_nameStatus.Set(key, kInProgress)) != 1000)
        return status;
    const CvSatIdentifier identifier(key);
    if ((status = identifier.IsOkay()) != 1000)
        return status;
    // Lives until the method returns, so it spans both the conversion and the report of its
    // outcome.
    CvMessageEntityIdentifierWrapper scope(m_logger, CvMessageEntityType(0), identifier);
    const long converted = (this->*convert)(index, record, result);
    if (converted == 1000) {
        if ((status = m_logger.SendEntityCreated()) != 1000)
            return status;
        return m_nameStatus.Set(key, kSucceeded);
    }
    if ((status = m_logger.SendEntityNotCreated(converted)) != 1000)
        return status;
    // The status of the conversion is what the caller gets, unless the failure cannot be recorded:
    // that gives 1002, the status on which SendToInterface ends the read.
    return m_nameStatus.Set(key, kFailed) == 1000 ? converted : 1002;
}

long CvNlibSatProcessor::ProcessInternal(int index, const CvSatEntityBase* record,
                                         CvStdAutoPtr<CvNlibObject>& result) {
    // The tag alone justifies the static_cast in each case, with no check at run time, so a new
    // case must pair a tag with the class that carries it.
    switch (record->GetType()) {
    case CvSatTagEntityBody:
        return ProcessBody(index, static_cast<const CvSatEntityBody*>(record), result);
    case CvSatTagEntityPoint:
        return ProcessPoint(index, static_cast<const CvSatEntityPoint*>(record), result);
    case CvSatTagEntityPlane:
        return ProcessPlane(index, static_cast<const CvSatEntityPlane*>(record), result);
    case CvSatTagEntitySphere:
        return ProcessSphere(index, static_cast<const CvSatEntitySphere*>(record), result);
    case CvSatTagEntityCone:
        return ProcessCone(index, static_cast<const CvSatEntityCone*>(record), result);
    case CvSatTagEntityTorus:
        return ProcessTorus(index, static_cast<const CvSatEntityTorus*>(record), result);
    case CvSatTagEntitySpline:
        return ProcessSpline(index, static_cast<const CvSatEntitySpline*>(record), result);
    case CvSatTagEntityIntcurve:
        return ProcessIntcurve(index, static_cast<const CvSatEntityIntcurve*>(record), result);
    case CvSatTagEntityEdge:
    case CvSatTagEntityTEdge:
        return ProcessLoneEdge(index, static_cast<const CvSatEntityEdge*>(record), result);
    default:
        // A record that could not be read makes nothing and fails, so that it is reported as an
        // entity not created; every other record converts to nothing on its own.
        return dynamic_cast<const CvSatEntityUnreadable*>(record) ? 1001 : 1000;
    }
}

// For callers that already hold the record. Unlike the lookup by index below, it can return 1000
// and leave result empty.
long CvNlibSatProcessor::Process(int index, const CvSatEntityBase* record,
                                 CvStdAutoPtr<CvNlibObject>& result) {
    return ProcessWrapper(&CvNlibSatProcessor::ProcessInternal, index, record, result);
}

long CvNlibSatProcessor::Process(int index, CvStdAutoPtr<CvNlibObject>& result) {
    if (!m_file.EntityPresent(index))
        return 1001;
    CvStdAutoPtr<CvNlibObject> made;
    const long status = Process(index, m_file.GetEntity(index), made);
    if (status != 1000)
        return status;
    // Whoever looks up a record by index needs an object, so a conversion to nothing counts as a
    // failure here.
    if (!made.get())
        return 1001;
    result.reset(made.release());
    return 1000;
}

// The three typed lookups share TypedLookup. A record of the wrong kind gives 1001 here, although
// its own conversion may have succeeded and been reported as created.
long CvNlibSatProcessor::Process(int index, CvStdAutoPtr<CvNlibPoint>& result) {
    return TypedLookup(*this, index, CvNlibMajorPoint, result);
}

long CvNlibSatProcessor::Process(int index, CvStdAutoPtr<CvNlibCurve>& result) {
    return TypedLookup(*this, index, CvNlibMajorCurve, result);
}

long CvNlibSatProcessor::Process(int index, CvStdAutoPtr<CvNlibSurface>& result) {
    return TypedLookup(*this, index, CvNlibMajorSurface, result);
}

// Goes by the type tags without converting anything, so bodies and faces that fail later are
// counted too. The counts of points, curves, surfaces and trimmed surfaces stay at 0.
long CvNlibSatProcessor::CountAll(unsigned& points, unsigned& curves, unsigned& surfaces,
                                  unsigned& trimmedSurfaces, unsigned& breps,
                                  unsigned& faces) const {
    points = curves = surfaces = trimmedSurfaces = breps = faces = 0;
    for (const CvSatData::Entry* entry = m_file.BeginData(); entry != m_file.EndData(); ++entry) {
        const CvSatTypeTag tag = entry->second->GetType();
        if (tag == CvSatTagEntityBody)
            ++breps;
        else if (tag == CvSatTagEntityFace)
            ++faces;
    }
    return 1000;
}

long CvNlibSatProcessor::MakeTransform(int index, rmatrix*& matrix) {
    if (!m_file.EntityPresent(index) ||
        m_file.GetEntity(index)->GetType() != CvSatTagEntityTransform)
        return 1001;
    const CvSatTransf& transf =
        static_cast<const CvSatEntityTransform*>(m_file.GetEntity(index))->transf;
    const CvSatVector* columns[3] = {&transf.matrix.vector1, &transf.matrix.vector2,
                                     &transf.matrix.vector3};
    double r[3][3];
    for (int j = 0; j < 3; ++j) {
        // The three vectors become the columns of r and take the scale with them: a scale of 2 and
        // a vector1 of (0, 1, 0) give r[1][0] = 2. The translation is passed on below without the
        // scale.
        r[0][j] = transf.scale * columns[j]->x;
        r[1][j] = transf.scale * columns[j]->y;
        r[2][j] = transf.scale * columns[j]->z;
    }
    const long status = MakeRawTransform(m_workspace, matrix);
    if (status != 1000)
        return status;
    const CvSatVector& t = transf.translation;
    return N_igs124(r, t.x, t.y, t.z, matrix, m_workspace) == 0 ? 1000 : 1001;
}

long CvNlibSatProcessor::AddSatIdProperty(unsigned number, CvNlibObject* object) {
    auto* identifier = new CvSatIdentifier(number);
    long status = CvSatProcessorAllocated(identifier, __LINE__);
    if (status != 1000)
        return status;
    auto* property = new CvNlibIdProperty(identifier);
    if ((status = CvSatProcessorAllocated(property, __LINE__)) != 1000) {
        // Nothing has taken the identifier over yet when the property could not be made, so it is
        // deleted here.
        delete identifier;
        return status;
    }
    object->AddAttribute(property);
    return 1000;
}
