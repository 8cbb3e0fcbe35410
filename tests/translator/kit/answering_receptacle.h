#pragma once

// A receptacle of base (the receptacle interface or one of its format forms) that answers the
// questions every receptacle must answer and keeps every other default of base.

#include "CvTSLibReceptacle.h"

namespace sx::test {

template <class Base> class AnsweringReceptacle : public Base {
public:
    bool ShouldMakePoints() const override { return true; }
    bool ShouldMakeCurves() const override { return true; }
    bool ShouldMakeSurfaces() const override { return true; }
    bool ShouldMakeBreps() const override { return true; }
    bool ShouldAllSurfacesBeBreps() const override { return false; }
    bool ShouldAllSolidsBeSolids() const override { return true; }
    bool ShouldMakeComponentsOfFailedTrim() const override { return true; }
    bool ShouldPassExtendedCurves() const override { return true; }
    bool ShouldOverride3DTolerance(double&) const override { return false; }
};

} // namespace sx::test
