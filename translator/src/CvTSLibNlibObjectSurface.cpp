#include "CvNlibObjectToTSLib.h"

#include "CvCommon.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvTSLibShared.h"

#include "IwBSplineSurface.h"
#include "IwOffsetSurface.h"
#include "nlib/splitting.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this squared length a first derivative counts as vanished.
constexpr double kVanishedDerivative = 1e-12;
// The rework of a NURBS form for model-space use stays within this part of the 3D tolerance.
constexpr double kReworkShare = 0.01;
// Both directions, for the rework.
constexpr short kBothDirections = 3;

// How many times the vanishing length an affine plane's first derivatives must clearly exceed
// for no rounding of an evaluation to bring them below it.
constexpr double kClearlyAboveVanished = 2.0;

// Whether surface is an affine plane whose first derivatives, its sides over the lengths of its
// domain's sides, are the same everywhere and clearly do not vanish.
bool IsClearlySpreadPlane(const IwSurface& surface) {
    const auto* spline = nmtlib::ObjectAs<const IwBSplineSurface>(&surface);
    IwVector3d origin;
    IwVector3d uStep;
    IwVector3d vStep;
    if (spline == nullptr || !spline->GetAffineFrame(origin, uStep, vStep))
        return false;
    const IwExtent2d domain = spline->GetNaturalUVDomain();
    const IwVector3d du = uStep * (1.0 / domain.GetUInterval().GetLength());
    const IwVector3d dv = vStep * (1.0 / domain.GetVInterval().GetLength());
    const auto finite = [](const IwVector3d& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    return finite(origin) && finite(du) && finite(dv) &&
           du.Dot(du) > kClearlyAboveVanished * kVanishedDerivative &&
           dv.Dot(dv) > kClearlyAboveVanished * kVanishedDerivative;
}

// Whether the kit can work on surface: its continuity is known both ways and neither first
// derivative vanishes at the middle of its domain (1001 then). An affine plane whose derivatives
// clearly do not vanish is not evaluated for them.
long CheckSurfaceIsUsable(const IwSurface& surface) {
    IwContinuityType continuity = IW_CONT_C2;
    if (const long status = CvTSLibLowestContinuity(surface, continuity); status != IW_SUCCESS)
        return status;
    if (IsClearlySpreadPlane(surface))
        return 1000;
    IwVector3d p;
    IwVector3d du;
    IwVector3d dv;
    if (const long status = surface.Evaluate1stDerivatives(
            surface.GetNaturalUVDomain().Evaluate(0.5, 0.5), p, du, dv);
        status != IW_SUCCESS)
        return status;
    if (du.Dot(du) < kVanishedDerivative || dv.Dot(dv) < kVanishedDerivative)
        return 1001;
    return 1000;
}

bool IsSimpleCone(const CvNlibSurface* source) {
    return source->GetMinorType() == CvNlibSurfaceMinorRuled &&
           static_cast<const CvNlibRuledSurface*>(source)->IsSimpleCone();
}

} // namespace

long CvTSLibLowestContinuity(const IwSurface& surface, IwContinuityType& lowest) {
    lowest = IW_CONT_C2;
    for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        IwContinuityType continuity = IW_CONT_C2;
        if (const long status = surface.CalculateContinuities(direction, continuity);
            status != IW_SUCCESS)
            return status;
        lowest = std::min(lowest, continuity);
    }
    return IW_SUCCESS;
}

long CvTSLibUnwrapInversion(const CvNlibSurface* source, CvNlibSurfaceMinorType expected,
                            const CvNlibSurface*& surface, bool& inverted) {
    inverted = source->GetMinorType() == CvNlibSurfaceMinorInverted;
    surface =
        inverted ? static_cast<const CvNlibInvertedSurface*>(source)->GetBaseSurface() : source;
    return cv_assert2(surface && surface->GetMinorType() == expected, kTSLibNlibObjectSourceFile,
                      __LINE__, 1005);
}

long CvTSLibNewBSplineSurface(const IwContext& context, const surface* record,
                              IwBSplineSurface*& out, const char* file) {
    IwBSplineSurface* made = new (context) IwBSplineSurface(record);
    if (made && made->GetNaturalUVDomain().IsEmpty()) {
        delete made;
        made = nullptr;
    }
    return CvTSLibDeliver(made, out, kTSLibNoPayload, file);
}

long CvNlibObjectToTSLib::ConvertSurface(const CvNlibSurface* source, IwSurface*& out) {
    return ConvertSurface(source, true, out);
}

long CvNlibObjectToTSLib::ConvertSurfaceModelOnly(const CvNlibSurface* source, IwSurface*& out) {
    return ConvertSurface(source, false, out);
}

long CvNlibObjectToTSLib::ConvertSurface(const CvNlibSurface* source, IwSurface*& out,
                                         bool& parameterizationOwn) {
    if (!source)
        return 1001;
    const CvNlibSurface* parameterized =
        source->GetMinorType() == CvNlibSurfaceMinorOffset
            ? static_cast<const CvNlibOffsetSurface*>(source)->GetBaseSurface()
            : source;
    parameterizationOwn = parameterized && parameterized->NurbsParameterizationCorrect();
    return ConvertSurface(source, true, out);
}

long CvNlibObjectToTSLib::ConvertSurface(const CvNlibSurface* source, bool keepParameterization,
                                         IwSurface*& out) {
    if (!source)
        return 1001;
    if (source->GetMinorType() == CvNlibSurfaceMinorOffset)
        return ConvertOffsetSurface(source, out);
    const CvNlibSurfaceMinorType base = GetBaseType(source);
    if (base == CvNlibSurfaceMinorBlend)
        return ConvertBlendSurface(source, out);
    // An N-sided surface is several corner blends, never one kit surface.
    if (base == CvNlibSurfaceMinorNSided)
        return 1001;
    CvNlibStack workspace;
    surface* record = nullptr;
    // A cone between a point and a circle is exact from its curves' exact forms, so it needs no
    // rework for model-space use.
    const bool simpleCone = !keepParameterization && IsSimpleCone(source);
    const long status = simpleCone ? static_cast<const CvNlibRuledSurface*>(source)->MakeNurbsMode(
                                         workspace(), m_3dTolerance, CvNlibCurveNurbsExact, record)
                                   : source->MakeNurbs(workspace(), m_3dTolerance, record);
    if (status != 1000)
        return status;
    if (!keepParameterization && !simpleCone &&
        N_toordp(record, kReworkShare * m_3dTolerance, kBothDirections, record, workspace()) != 0)
        return 1001;
    return DeliverNurbsSurface(record, source, out);
}

long CvNlibObjectToTSLib::ConvertOffsetSurface(const CvNlibSurface* source, IwSurface*& out) {
    const auto* offset = static_cast<const CvNlibOffsetSurface*>(source);
    IwSurface* base = nullptr;
    if (const long status = ConvertSurface(offset->GetBaseSurface(), true, base); status != 1000)
        return status;
    IwOffsetSurface* made =
        new (m_context) IwOffsetSurface(offset->GetOffsetDistance(), base, true);
    if (!made)
        delete base;
    return CvTSLibDeliver(
        made, out, [&](IwOffsetSurface& kit) { return ConvertAttributes(source, &kit); },
        kTSLibNlibObjectSourceFile);
}

long CvNlibObjectToTSLib::DeliverNurbsSurface(const surface* record,
                                              const CvNlibSurface* attributesOf, IwSurface*& out) {
    IwBSplineSurface* made = nullptr;
    if (const long status =
            CvTSLibNewBSplineSurface(m_context, record, made, kTSLibNlibObjectSourceFile);
        status != 1000)
        return status;
    return CvTSLibDeliver(
        made, out,
        [&](IwBSplineSurface& kit) {
            const long status = CheckSurfaceIsUsable(kit);
            return status != 1000 ? status : ConvertAttributes(attributesOf, &kit);
        },
        kTSLibNlibObjectSourceFile);
}
