/*
 * Writes a definition as its type name followed by its body, the order in which
 * CvSatAbstractInput::ReadDefinition takes them back. A missing curve or surface becomes a null
 * word, while a pcurve or blend support must exist.
 */
#include "CvSatAbstractOutput.h"

#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatPcurveBase.h"
#include "CvSatSurfaceBase.h"
#include "CvStdString.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

} // namespace

CvSatAbstractOutput::~CvSatAbstractOutput() = default;

template <class Definition>
long CvSatAbstractOutput::WriteDefinition(const Definition& definition) {
    // The name goes first because the reader picks the object to create from it.
    const long status = WriteWord(definition.GetTypeName());
    return status == 1000 ? definition.Write(*this) : status;
}

long CvSatAbstractOutput::WriteCurve(const CvSatCurveBase* curve) {
    // Null is allowed, and the reader turns this word back into a null curve.
    return curve ? WriteDefinition(*curve) : WriteWord("null_curve");
}

long CvSatAbstractOutput::WriteSurface(const CvSatSurfaceBase* surface) {
    return surface ? WriteDefinition(*surface) : WriteWord("null_surface");
}

long CvSatAbstractOutput::WritePcurve(const CvSatPcurveBase* pcurve) {
    // No null word exists for pcurves, so the pointer is followed only after the assert gives
    // 1000.
    const long status = cv_assert2(pcurve != nullptr, kSourceFile, __LINE__, 1005);
    return status == 1000 ? WriteDefinition(*pcurve) : status;
}

long CvSatAbstractOutput::WriteBlendSupport(const CvSatBlendSupportBase* support) {
    const long status = cv_assert2(support != nullptr, kSourceFile, __LINE__, 1005);
    return status == 1000 ? WriteDefinition(*support) : status;
}
