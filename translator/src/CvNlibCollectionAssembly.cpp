/*
 * Keeps assemblies, which own their members, and the instances that place an assembly through a
 * transform. Instances share one assembly by count: constructing an instance adds to the count,
 * destroying one takes from it, and the last one deletes the assembly. Code that descends into
 * members first makes a Walk and checks its status, as an assembly may be reached again from
 * inside itself.
 */
#include "CvNlibCollectionAssembly.h"

#include "CvBoxFunctions.h"
#include "CvMatrixFunctions.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionSolidHelpers.h"
#include "CvNlibStack.h"

#include "nlib/matrix.h"
#include "nlib/workspace.h"

CvNlibAssembly::~CvNlibAssembly() {
    CvDeleteObjects(m_members);
}

// Takes ownership of object even when it fails, so the caller must not use or delete it after an
// error.
long CvNlibAssembly::AddObject(CvNlibObject* object) {
    const long status = CvAppendKeeping(m_members, object);
    if (status != 1000)
        delete object;
    return status;
}

long CvNlibAssembly::SetName(const CvStdString& name) {
    m_name = name;
    return m_name.IsOkay();
}

void CvNlibAssembly::RemoveInstance(bool& lastGone) {
    cv_assert(m_instances > 0, kCollectionSourceFile, __LINE__);
    --m_instances;
    lastGone = m_instances == 0;
}

long CvNlibAssembly::GetMinMaxBox(minmaxbox& box) const {
    const Walk walk(*this);
    if (walk.Status() != 1000)
        return walk.Status();
    if (m_members.size() == 0) {
        box = minmaxbox{};
        return 1000;
    }
    // The first member's box seeds the union. Starting from a zeroed box would pull in the origin:
    // a member from 10 to 12 would give 0 to 12.
    long status = m_members[0]->GetMinMaxBox(box);
    for (unsigned i = 1; status == 1000 && i < m_members.size(); ++i) {
        minmaxbox member{};
        status = m_members[i]->GetMinMaxBox(member);
        if (status == 1000)
            AccumlateBoxes(box, member);
    }
    return status;
}

// m_entered must be read before the body sets the mark. A nested walk of the same assembly finds
// the mark set and so has not entered.
CvNlibAssembly::Walk::Walk(const CvNlibAssembly& assembly)
    : m_assembly(assembly), m_entered(!assembly.m_walked) {
    m_assembly.m_walked = true;
}

CvNlibAssembly::Walk::~Walk() {
    // Only the walk that set the mark clears it; a nested one ending first would otherwise open
    // the assembly to re-entry while the outer walk still runs.
    if (m_entered)
        m_assembly.m_walked = false;
}

CvNlibAssemblyInstance::CvNlibAssemblyInstance(CvNlibAssembly* assembly) : m_assembly(assembly) {
    m_assembly->AddInstance();
    N_inurbs(&m_workspace);
    M_inirma(&m_transform);
}

CvNlibAssemblyInstance::~CvNlibAssemblyInstance() {
    bool lastGone = false;
    m_assembly->RemoveInstance(lastGone);
    if (lastGone)
        delete m_assembly;
    N_enurbs(&m_workspace);
}

long CvNlibAssemblyInstance::Scale(double s) {
    CvNlibStack scratch;
    rmatrix scaling{};
    const long status = MakeUniformScaleMatrix(s, scratch(), scaling);
    return status != 1000 ? status : TransformTransform(m_transform, &scaling, &m_workspace);
}

long CvNlibAssemblyInstance::MakeCopy(CvNlibAssemblyInstance*& copy) const {
    copy = nullptr;
    // The copy refers to the same assembly and raises its count; members are not copied. Deleting
    // made on failure lowers the count again, and this instance's own share keeps the assembly
    // alive.
    auto* made = new CvNlibAssemblyInstance(m_assembly);
    if (!made)
        return ReportCollectionOutOfMemory(__LINE__);
    if (!M_isrman(&m_transform)) {
        const long status = made->Transform(&m_transform);
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy(made, copy);
}

long CvNlibAssemblyInstance::GetMinMaxBox(minmaxbox& box) const {
    const long status = m_assembly->GetMinMaxBox(box);
    if (status != 1000 || M_isrman(&m_transform))
        return status;
    return TransformBox(box, &m_transform);
}

long CvNlibAssemblyInstance::Transform(const rmatrix* m) {
    return TransformTransform(m_transform, m, &m_workspace);
}
