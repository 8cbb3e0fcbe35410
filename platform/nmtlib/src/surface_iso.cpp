#include "IwSurface.h"

long IwSurface::CreateIsoParametricCurve(const IwContext&, IwSurfParamType, double, double,
                                         IwBSplineCurve*&) const {
    return IW_ERR_GENERAL;
}
