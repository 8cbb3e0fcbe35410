/*
 * Makes the nlib point and curve objects for types 100, 102, 104, 110, 116 and 130, and holds the
 * refusal and storing helpers they use. Each method reads its values in record order, asks the
 * context for the entities it refers to, which are processed on demand, then makes its object and
 * passes it on for attributes, transformation and storing. The iterator must stand just past the
 * entity's own values on reaching AttachAttributes, which reads the associated data from there.
 * Helpers that take an object delete it on failure, so a caller deletes only what it has not yet
 * handed over.
 */
#include "CvAbstractMessageLogger.h"
#include "CvIgesCountedGroup.h"
#include "CvIgesParameterValues.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"

// One place in the record is the type number, so a record of 12 values holds a count of up to 11.
// An empty record does not even hold a count of 0, and testing for it first keeps size - 1 from
// wrapping.
bool CvNlibIgesProcessor::ParametersHold(unsigned long long count) const {
    const unsigned size = m_parameters->Size();
    return size > 0 && count <= size - 1ull;
}

// The logger has the last word: a reply other than 1000 is returned in place of 1001.
long CvNlibIgesProcessor::Refuse(const char* reason) {
    const long status = m_context->GetLogger().Send(CvSeverityError, reason);
    return status != 1000 ? status : 1001;
}

// Only 1001 gets the explanation. A status such as 1002 (out of memory) passes through unchanged,
// so that ProcessIwStatus still sees it and stops the run.
long CvNlibIgesProcessor::RefuseIfRefused(long status, const char* reason) {
    return status == 1001 ? Refuse(reason) : status;
}

// Deletes the object when either step fails, so a caller must not touch it after a status other
// than 1000.
long CvNlibIgesProcessor::AttachAttributes(CvNlibObject* object, CvFFDIterator& it) {
    long status = ReadAssociatedAttributes(object, it);
    if (status == 1000)
        status = AddAttributesFromDirectory(object);
    if (status != 1000)
        delete object;
    return status;
}

// Owns the object from the call on: AttachAttributes, TransformAndStore and AddObject each delete
// it when they fail.
long CvNlibIgesProcessor::FinishAndStore(CvNlibObject* object, CvFFDIterator& it) {
    const long status = AttachAttributes(object, it);
    return status != 1000 ? status : TransformAndStore(object);
}

long CvNlibIgesProcessor::Process100() {
    CvFFDIterator it = ParameterIterator();
    double v[7];
    long status = ReadReals(it, v, 7);
    if (status != 1000)
        return status;
    auto* circle = new CvNlibCircle;
    if ((status = CvIgesMade(circle)) != 1000)
        return status;
    if ((status = circle->SetCircle(v[0], v[1], v[2], v[3], v[4], v[5], v[6])) != 1000) {
        // FinishAndStore has not taken the circle yet, so it is deleted here.
        delete circle;
        return RefuseIfRefused(status, "Circular arc refused: no coordinate system at its centre");
    }
    return FinishAndStore(circle, it);
}

long CvNlibIgesProcessor::Process102() {
    CvFFDIterator it = ParameterIterator();
    CvStdVector<unsigned> members;
    long status = ReadCountedGroup(it, members, PointerValue);
    if (status != 1000)
        return status;
    auto* composite = new CvNlibCompositeCurve;
    if ((status = CvIgesMade(composite)) != 1000)
        return status;
    for (unsigned member : members) {
        CvNlibCurve* curve = nullptr;
        bool isPoint = false;
        if ((status = m_context->GetCurve(member, curve, isPoint)) != 1000)
            break;
        // A point in a composite contributes nothing to the curve.
        if (!isPoint && (status = composite->AddCopyOfCurve(curve)) != 1000)
            break;
    }
    // This catches an empty member list as well as one made of points alone.
    if (status == 1000 && composite->Begin() == composite->End())
        status = Refuse("Composite curve refused: it has no curve member");
    if (status == 1000)
        status = ApplyTransformation(composite);
    // The parameter-space curve of a trimmed surface runs on across the surface's seams.
    unsigned surfaceDe = 0;
    const CvNlibSurface* surface = nullptr;
    if (status == 1000 && (status = m_context->FindParameterSpaceSurface(m_de, surfaceDe)) == 1000)
        status = GetParameterSpaceSurface(surfaceDe, surface);
    if (status == 1000)
        status = composite->FixupOrientations(surface);
    if (status == 1000 && composite->IsOrientationSuspect())
        status = m_context->GetLogger().Send(CvSeverityWarning,
                                             "Had to reverse segments in composite curve");
    // Failures from the member loop onwards all end here, since the steps in between run only
    // while status is 1000.
    if (status != 1000) {
        delete composite;
        return status;
    }
    // The transformation is applied already, before the orientations were repaired.
    status = AttachAttributes(composite, it);
    // AddObject is called directly, because TransformAndStore would apply the matrix a second
    // time.
    return status != 1000 ? status : m_context->AddObject(m_de, composite);
}

long CvNlibIgesProcessor::Process104() {
    CvFFDIterator it = ParameterIterator();
    double v[11];
    long status = ReadReals(it, v, 11);
    if (status != 1000)
        return status;
    auto* conic =
        new CvNlibConic(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    return (status = CvIgesMade(conic)) != 1000 ? status : FinishAndStore(conic, it);
}

long CvNlibIgesProcessor::Process110() {
    CvFFDIterator it = ParameterIterator();
    point start{};
    point end{};
    long status = ReadPoint(it, start);
    if (status != 1000 || (status = ReadPoint(it, end)) != 1000)
        return status;
    auto* straight = new CvNlibStraight(start, end);
    return (status = CvIgesMade(straight)) != 1000 ? status : FinishAndStore(straight, it);
}

long CvNlibIgesProcessor::Process116() {
    CvFFDIterator it = ParameterIterator();
    point position{};
    long status = ReadPoint(it, position);
    if (status != 1000)
        return status;
    // The display symbol pointer is not read: the associated data follows Z directly.
    auto* made = new CvNlibPoint(position);
    return (status = CvIgesMade(made)) != 1000 ? status : FinishAndStore(made, it);
}

long CvNlibIgesProcessor::Process130() {
    CvFFDIterator it = ParameterIterator();
    unsigned baseDe = 0;
    int flag = 0;
    unsigned functionDe = 0;
    unsigned coordinate = 0;
    int pf = 0;
    double v[9];
    long status = ReadPointer(it, baseDe);
    if (status == 1000)
        status = ReadInteger(it, flag);
    if (status == 1000)
        status = ReadPointer(it, functionDe);
    if (status == 1000)
        status = ReadUnsigned(it, coordinate);
    if (status == 1000)
        status = ReadInteger(it, pf);
    if (status == 1000)
        status = ReadReals(it, v, 9);
    if (status != 1000)
        return status;
    // A flag other than 2 or 3 gives a constant distance, 0 and negative values included.
    const CvNlibOffsetCurveDistanceType type = flag == 2   ? CvNlibOffsetLinear
                                               : flag == 3 ? CvNlibOffsetFunction
                                                           : CvNlibOffsetConstant;
    CvNlibCurve* base = nullptr;
    CvNlibCurve* function = nullptr;
    bool isPoint = false;
    // Both curves are fetched before the offset is made, so the returns up to that point have
    // nothing to delete.
    if ((status = m_context->GetCurve(baseDe, base, isPoint)) != 1000)
        return status;
    if (functionDe != 0 && (status = m_context->GetCurve(functionDe, function, isPoint)) != 1000)
        return status;
    // A point gives no curve, and only a function distance uses the function curve.
    if (!base)
        return Refuse("Offset curve refused: its base is not a curve");
    if (type == CvNlibOffsetFunction && !function)
        return Refuse("Offset curve refused: its distance function curve is missing");
    auto* offset = new CvNlibOffsetCurve;
    if ((status = CvIgesMade(offset)) != 1000)
        return status;
    status =
        offset->Create(base, type, type == CvNlibOffsetFunction ? function : nullptr, coordinate,
                       pf == 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    if (status != 1000) {
        delete offset;
        return RefuseIfRefused(status, "Offset curve refused: no offset of its base can be made");
    }
    return FinishAndStore(offset, it);
}
