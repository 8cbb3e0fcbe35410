/*
 * Holds the base behaviour of the library's objects and the helpers that obtain raw curves,
 * surfaces and transforms from a workspace. An object owns its attribute chain, and
 * CopyAttributesInto completes a copy by giving it the source's attributes. Failed allocations are
 * reported here and returned as 1002.
 */
#include "CvNlibObject.h"

#include "CvNlibObjectAttributes.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/matrix.h"
#include "nlib/workspace.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibObject";
constexpr const char* kAbstractCall = "Abstract base function should never be called";

long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kSourceFile, line, nullptr);
    return 1002;
}

} // namespace

CvNlibObject::~CvNlibObject() {
    delete m_attributes;
    m_attributes = nullptr;
}

// This and the next two are placeholders that report a failure; a derived class must override
// them.
CvNlibObjectMajorType CvNlibObject::GetMajorType() const {
    cv_failure(kAbstractCall, kSourceFile, __LINE__);
}

long CvNlibObject::MakeCopy(CvNlibObject*&) const {
    cv_failure(kAbstractCall, kSourceFile, __LINE__);
}

long CvNlibObject::Transform(const rmatrix*) {
    cv_failure(kAbstractCall, kSourceFile, __LINE__);
}

// On failure made is deleted here, so the caller must not use or free it afterwards. A null made
// is treated as a failed allocation.
long CvNlibObject::CopyAttributesInto(CvNlibObject* made) const {
    if (!made)
        return ReportOutOfMemory(__LINE__);
    const long status = made->MimicAttributes(this);
    if (status != 1000)
        delete made;
    return status;
}

long MakeRawCurve(stacks* ws, curve*& out) {
    out = S_getcus(ws);
    if (!out)
        return ReportOutOfMemory(__LINE__);
    U_inicur(out);
    return 1000;
}

long MakeRawSurface(stacks* ws, surface*& out) {
    out = S_getsus(ws);
    if (!out)
        return ReportOutOfMemory(__LINE__);
    U_inisur(out);
    return 1000;
}

long MakeRawTransform(stacks* ws, rmatrix*& out) {
    out = S_getrma(3, 3, 0, 4, ws);
    if (!out)
        return ReportOutOfMemory(__LINE__);
    M_inirma(out);
    return 1000;
}
