/*
 * Builds trim loops from boundaries (141) and curves on surfaces (142), then trimmed surfaces from
 * those stored loops (143 and 144), and solid assemblies (184). A loop can hold a model-space
 * curve, a parameter-space curve or both, with a preference between them. Loops are stored as
 * objects of their own, and the surface handlers fetch them by directory number. A curve on
 * surface that bounds nothing can later be swapped for its preferred curve.
 */
#include "CvAbstractMessageLogger.h"
#include "CvIgesCountedGroup.h"
#include "CvIgesParameterValues.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvStdAutoPtr.h"

#include <cstdio>

namespace {

// Trim-loop preferences, as a 142 counts them.
constexpr unsigned kParameterSpacePreferred = 1;
constexpr unsigned kModelSpacePreferred = 2;

} // namespace

// Collects the boundary's curves into one model-space composite and, when the type is not 0, a
// parallel one in parameter space. The surface pointer, third in the record, is skipped here and
// fetched by position later, when the parameter-space curves need it.
long CvNlibIgesProcessor::Process141() {
    CvFFDIterator it = ParameterIterator();
    int type = 0;
    unsigned preference = 0;
    unsigned count = 0;
    long status = ReadInteger(it, type);
    if (status != 1000 || (status = ReadUnsigned(it, preference)) != 1000 ||
        (status = SkipValues(it, 1)) != 1000 || (status = ReadUnsigned(it, count)) != 1000)
        return status;
    // A boundary counts 1 as model space and 2 as parameter space, a trim loop the other way.
    if (preference == 1 || preference == 2)
        preference = 3 - preference;
    CvStdAutoPtr<CvNlibCompositeCurve> model(new CvNlibCompositeCurve);
    CvStdAutoPtr<CvNlibCompositeCurve> parameter(type != 0 ? new CvNlibCompositeCurve : nullptr);
    if ((status = CvIgesMade(model.get())) != 1000 ||
        (type != 0 && (status = CvIgesMade(parameter.get())) != 1000))
        return status;
    for (unsigned i = 0; i < count; ++i) {
        if (it.AtEnd())
            return Refuse("Boundary refused: the record holds fewer curves than it counts");
        if ((status = ReadBoundaryCurve(it, *model, parameter.get())) != 1000)
            return status;
    }
    // Points contribute nothing, so a boundary of points alone is as empty as one of no curves.
    if (model->Begin() == model->End())
        return Refuse("Boundary refused: it has no model-space curve");
    // A boundary may announce parameter-space curves and list none. The empty composite is
    // dropped, and the preference then has to be model space, the only curve left.
    if (parameter.get() && parameter->Begin() == parameter->End())
        parameter.reset(nullptr);
    if (!parameter.get())
        preference = kModelSpacePreferred;
    if ((status = model->FixupOrientations()) != 1000)
        return status;
    if (model->IsOrientationSuspect() &&
        (status = m_context->GetLogger().Send(
             CvSeverityWarning, "Had to reverse segments in model space trim loop")) != 1000)
        return status;
    // The parameter-space curves run on across the seams of the boundary's surface (SPTR).
    const CvNlibSurface* surface = nullptr;
    if (parameter.get() &&
        ((status = GetParameterSpaceSurface(PositiveAt(*m_parameters, 3), surface)) != 1000 ||
         (status = parameter->FixupOrientations(surface)) != 1000))
        return status;
    if (parameter.get() && parameter->IsOrientationSuspect() &&
        (status = m_context->GetLogger().Send(
             CvSeverityWarning, "Had to reverse segments in parameter space trim loop")) != 1000)
        return status;
    auto* loop = new CvNlibTrimLoop(model.get(), parameter.get(), preference, true);
    if ((status = CvIgesMade(loop)) != 1000)
        return status;
    // The loop was made with ownership of both curves, so they are released only now that it
    // exists. Had making it failed, the two pointers would still have freed them.
    model.release();
    parameter.release();
    return FinishAndStore(loop, it);
}

// Reads one entry of a boundary: a model-space curve, its sense and its group of parameter-space
// curves. Sense 2 adds the curve reversed and other values add it as it runs. The curves are
// copied, so the stored originals are not changed.
long CvNlibIgesProcessor::ReadBoundaryCurve(CvFFDIterator& it, CvNlibCompositeCurve& model,
                                            CvNlibCompositeCurve* parameter) {
    unsigned de = 0;
    int sense = 0;
    long status = ReadPointer(it, de);
    if (status != 1000 || (status = ReadInteger(it, sense)) != 1000)
        return status;
    CvNlibCurve* c = nullptr;
    bool isPoint = false;
    if ((status = m_context->GetCurve(de, c, isPoint)) != 1000)
        return status;
    // A point contributes nothing to the loop.
    if (!isPoint &&
        (status = sense == 2 ? model.AddReversedCopyOfCurve(c) : model.AddCopyOfCurve(c)) != 1000)
        return status;
    // The group is read even when no parameter-space composite is wanted, because the iterator has
    // to stand at the next entry when this method returns.
    CvStdVector<unsigned> uvCurves;
    if ((status = ReadCountedGroup(it, uvCurves, PointerValue)) != 1000 || !parameter)
        return status;
    for (unsigned uv : uvCurves) {
        if ((status = m_context->GetCurve(uv, c, isPoint)) != 1000)
            return status;
        if (isPoint)
            return Refuse("Boundary refused: a point among its parameter-space curves");
        if ((status = parameter->AddCopyOfCurve(c)) != 1000)
            return status;
    }
    return 1000;
}

// Makes a loop from up to two stored curves and needs at least one of them. The two values skipped
// include the surface pointer, which only MakePreferredCurve reads.
long CvNlibIgesProcessor::Process142() {
    CvFFDIterator it = ParameterIterator();
    unsigned uvDe = 0;
    unsigned modelDe = 0;
    unsigned preference = 0;
    long status = SkipValues(it, 2);
    if (status != 1000 || (status = ReadPointer(it, uvDe)) != 1000 ||
        (status = ReadPointer(it, modelDe)) != 1000 ||
        (status = ReadUnsigned(it, preference)) != 1000)
        return status;
    CvNlibCurve* uv = nullptr;
    CvNlibCurve* model = nullptr;
    if ((status = GetTrimCurve(uvDe, uv)) != 1000 ||
        (status = GetTrimCurve(modelDe, model)) != 1000)
        return status;
    if (!uv && !model)
        return Refuse("Curve on surface refused: neither of its curves could be made");
    // A zero pointer means the sender gave no such curve, which needs no warning. The warning is
    // for a curve that was named but could not be made.
    if (uvDe != 0 && !uv &&
        (status = m_context->GetLogger().Send(
             CvSeverityWarning, "Unable to create parameter space trimming loop")) != 1000)
        return status;
    if (modelDe != 0 && !model &&
        (status = m_context->GetLogger().Send(
             CvSeverityWarning, "Unable to create model space trimming loop")) != 1000)
        return status;
    // The preference must name a curve that exists. A record that prefers parameter space (1) but
    // has lost that curve is stored with 2.
    if (!uv)
        preference = kModelSpacePreferred;
    else if (!model)
        preference = kParameterSpacePreferred;
    // The curves stay the stored objects': the loop does not own them.
    auto* loop = new CvNlibTrimLoop(model, uv, preference, false);
    return (status = CvIgesMade(loop)) != 1000 ? status : FinishAndStore(loop, it);
}

// Replaces the stored loop of an independent curve on surface with a single curve. When the entity
// is dependent, was not stored, or is not a trim loop, there is nothing to do and the status is
// 1000.
long CvNlibIgesProcessor::StoreUnusedCurveOnSurface() {
    CvNlibObject* object = nullptr;
    if (!m_context->IndependentGeometryEntity(m_de) ||
        m_context->GetObjectNoProcess(m_de, object) != 1000 ||
        object->GetMajorType() != CvNlibMajorTrimLoop)
        return 1000;
    CvNlibCurve* made = nullptr;
    bool lifted = false;
    long status = MakePreferredCurve(static_cast<const CvNlibTrimLoop&>(*object), made, lifted);
    CvStdAutoPtr<CvNlibCurve> c(made);
    if (status != 1000 || (status = c->MimicAttributes(object)) != 1000)
        return status;
    // The loop was placed when it was made: its model-space curve moved, or a stored transform
    // among the attributes just copied. A curve lifted from parameter space still has to move.
    if (lifted && !m_context->StoreTransformRatherThanApplying(m_de) &&
        (status = ApplyTransformation(c.get())) != 1000)
        return status;
    char text[96];
    std::snprintf(text, sizeof text,
                  "Curve on surface %u bounds no surface: it is read as its preferred curve", m_de);
    if ((status = m_context->GetLogger().Send(CvSeverityWarning, text)) != 1000 ||
        (status = m_context->AddObject(m_de, c.release())) != 1000)
        return status;
    // Deleted last, because its curves and attributes are read above, and because a failure on the
    // way must leave the loop in place.
    delete object;
    return 1000;
}

// Lifts the parameter-space curve onto its surface when it is preferred or is the only one, and
// otherwise copies the model-space curve. A surface that cannot be made leads back to the
// model-space curve if there is one. The flag lifted tells the caller that the result has not been
// placed yet.
long CvNlibIgesProcessor::MakePreferredCurve(const CvNlibTrimLoop& loop, CvNlibCurve*& c,
                                             bool& lifted) {
    const CvNlibCurve* model = loop.GetModelSpaceLoop();
    const CvNlibCurve* uv = loop.GetParameterSpaceLoop();
    lifted = false;
    if (uv && (!model || loop.GetPreference() == kParameterSpacePreferred)) {
        CvFFDIterator it = ParameterIterator();
        unsigned surfaceDe = 0;
        CvNlibSurface* s = nullptr;
        long status = SkipValues(it, 1);
        // A zero surface pointer is given the status 1001, so that it takes the same way out as a
        // surface that fails.
        if (status == 1000 && (status = ReadPointer(it, surfaceDe)) == 1000)
            status = surfaceDe != 0 ? m_context->GetSurface(surfaceDe, s) : 1001;
        if (status == 1002)
            return status;
        if (status == 1000) {
            auto* onSurface = new CvNlibCurveOnSurface;
            if ((status = CvIgesMade(onSurface)) != 1000)
                return status;
            if ((status = onSurface->SetCurveAndSurface(uv, s)) != 1000) {
                delete onSurface;
                return status;
            }
            c = onSurface;
            lifted = true;
            return 1000;
        }
        if (!model)
            return Refuse("Curve on surface refused: its surface cannot be made");
    }
    // The model-space curve is present here: the branch above refuses when it is missing, and a
    // loop without a parameter-space curve was stored only because it had this one.
    return model->MakeCopy(c);
}

// Succeeds with a null curve both for a zero pointer and for a curve that fails, and Process142
// tells the two apart by the pointer. A point is different: it refuses the whole entity.
long CvNlibIgesProcessor::GetTrimCurve(unsigned de, CvNlibCurve*& c) {
    c = nullptr;
    bool isPoint = false;
    const long status = de != 0 ? m_context->GetCurve(de, c, isPoint) : 1000;
    if (status == 1000 && isPoint)
        return Refuse("Curve on surface refused: a point where a curve belongs");
    // Any other failure only leaves the curve out; running out of memory ends the entity.
    return status == 1002 ? status : 1000;
}

// Without its base surface the entity cannot go on, so both callers run this before they read any
// loop.
long CvNlibIgesProcessor::MakeTrimmedOn(unsigned de, CvStdAutoPtr<CvNlibTrimmedSurface>& trimmed) {
    CvNlibSurface* base = nullptr;
    long status = m_context->GetSurface(de, base);
    if (status != 1000)
        return status;
    trimmed.reset(new CvNlibTrimmedSurface(base, false));
    return CvIgesMade(trimmed.get());
}

// Looks the loop up among the stored trim loops. A loop that cannot be fetched fails the whole
// trimmed surface, since leaving it out would change the trimmed region.
long CvNlibIgesProcessor::AddStoredLoop(CvNlibTrimmedSurface& trimmed, unsigned de, bool outer) {
    CvNlibTrimLoop* loop = nullptr;
    const long status = m_context->GetTrimLoop(de, loop);
    if (status != 1000)
        return status;
    return outer ? trimmed.AddOuterTrimLoop(loop, false) : trimmed.AddTrimLoop(loop, false);
}

// Both callers come here after adding their loops. An infinite base surface is bound before
// storing, and the pointer keeps ownership until that has succeeded.
long CvNlibIgesProcessor::FinishTrimmed(CvStdAutoPtr<CvNlibTrimmedSurface>& trimmed,
                                        CvFFDIterator& it) {
    if (trimmed->GetSurface()->IsInfinite()) {
        const long status = trimmed->BindInfiniteSurface();
        if (status != 1000)
            return status;
    }
    return FinishAndStore(trimmed.release(), it);
}

// No boundary is singled out as the outer one: all are added alike and then marked as correctly
// oriented, so their directions are taken from the file.
long CvNlibIgesProcessor::Process143() {
    CvFFDIterator it = ParameterIterator();
    unsigned surfaceDe = 0;
    CvStdVector<unsigned> boundaries;
    CvStdAutoPtr<CvNlibTrimmedSurface> trimmed;
    long status = SkipValues(it, 1);
    if (status != 1000 || (status = ReadPointer(it, surfaceDe)) != 1000 ||
        (status = MakeTrimmedOn(surfaceDe, trimmed)) != 1000 ||
        (status = ReadCountedGroup(it, boundaries, PointerValue)) != 1000)
        return status;
    for (unsigned boundary : boundaries) {
        if ((status = AddStoredLoop(*trimmed, boundary, false)) != 1000)
            return status;
    }
    trimmed->MarkTrimLoopsCorrectlyOriented();
    return FinishTrimmed(trimmed, it);
}

long CvNlibIgesProcessor::Process144() {
    CvFFDIterator it = ParameterIterator();
    unsigned surfaceDe = 0;
    unsigned hasOuter = 0;
    unsigned innerCount = 0;
    unsigned outer = 0;
    CvStdAutoPtr<CvNlibTrimmedSurface> trimmed;
    long status = ReadPointer(it, surfaceDe);
    if (status != 1000 || (status = MakeTrimmedOn(surfaceDe, trimmed)) != 1000 ||
        (status = ReadUnsigned(it, hasOuter)) != 1000 ||
        (status = ReadUnsigned(it, innerCount)) != 1000 ||
        (status = ReadPointer(it, outer)) != 1000)
        return status;
    // Four values come before the inner loops, so 3 inner loops need 7. The sum is 64 bits wide,
    // as a count of 4,294,967,295 would otherwise wrap to 3 and pass. The outer pointer is read
    // even when hasOuter is 0, because the inner pointers stand behind it.
    if (!ParametersHold(4ull + innerCount))
        return Refuse("Trimmed surface refused: the record holds fewer inner loops than it counts");
    status = hasOuter != 0 ? AddStoredLoop(*trimmed, outer, true) : trimmed->NaturalOuterTrimLoop();
    for (unsigned i = 0; i < innerCount && status == 1000; ++i) {
        unsigned inner = 0;
        if ((status = ReadPointer(it, inner)) == 1000)
            status = AddStoredLoop(*trimmed, inner, false);
    }
    return status != 1000 ? status : FinishTrimmed(trimmed, it);
}

long CvNlibIgesProcessor::Process184() {
    CvFFDIterator it = ParameterIterator();
    unsigned count = 0;
    long status = ReadUnsigned(it, count);
    if (status != 1000)
        return status;
    // One count, then an item and a matrix for each member: 3 members need 7 values. The check
    // comes before the vectors grow to the size the file claims.
    if (!ParametersHold(1ull + 2ull * count))
        return Refuse("Solid assembly refused: the record holds fewer items than it counts");
    CvStdVector<unsigned> items;
    CvStdVector<unsigned> matrices;
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        // The record lists all the items before all the matrices, so two passes are needed. With 3
        // members, the item at index 1 is the second value after the count and its matrix the
        // fifth.
        items.push_back(PointerValue(it));
        if ((status = it++) == 1000)
            status = items.IsOkay();
    }
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        matrices.push_back(PointerValue(it));
        if ((status = it++) == 1000)
            status = matrices.IsOkay();
    }
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibAssembly> assembly(new CvNlibAssembly);
    if ((status = CvIgesMade(assembly.get())) != 1000)
        return status;
    // The same counter is handed to each call for a member and then to StoreAssembly, so it must
    // start at 0 and cover the whole assembly.
    unsigned usable = 0;
    for (unsigned i = 0; i < count; ++i) {
        if ((status = AddAssemblyMember(*assembly, items[i], matrices[i], usable)) != 1000)
            return status;
    }
    return StoreAssembly(assembly, usable, it);
}
