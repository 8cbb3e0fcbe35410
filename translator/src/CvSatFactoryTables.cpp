// The names under which the SAT reader makes records, subtypes and definitions: one table per
// family, each row a name and the class made for it.

#include "CvFactory.h"
#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatEntityBase.h"
#include "CvSatGeomEntityBase.h"
#include "CvSatPcurveBase.h"
#include "CvSatSubtype.h"
#include "CvSatSurfaceBase.h"
#include "CvStdString.h"

#include <initializer_list>

namespace {

template <class Base> struct FactoryRow {
    const char* name;
    Base* (*make)();
};

template <class C, class Base> Base* Make() {
    return new C;
}

// Adds one prototype per row; the first failure ends the filling.
template <class Base>
long Fill(CvFactory<CvStdString, Base>& factory, std::initializer_list<FactoryRow<Base>> rows) {
    for (const FactoryRow<Base>& row : rows) {
        const long status = factory.Add(CvStdString(row.name), row.make());
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

long CvSatEntityBase::BuildObjectFactory(CvFactory<CvStdString, CvSatEntityBase>& factory) {
    return Fill<CvSatEntityBase>(factory, {
                                              {"geomentity", Make<CvSatGeomEntityBase>},
                                          });
}

long CvSatSubtype::BuildObjectFactory(CvFactory<CvStdString, CvSatSubtype>& factory) {
    return Fill<CvSatSubtype>(factory, {});
}

long CvSatCurveBase::BuildObjectFactory(CvFactory<CvStdString, CvSatCurveBase>& factory) {
    return Fill<CvSatCurveBase>(factory, {});
}

long CvSatSurfaceBase::BuildObjectFactory(CvFactory<CvStdString, CvSatSurfaceBase>& factory) {
    return Fill<CvSatSurfaceBase>(factory, {});
}

long CvSatPcurveBase::BuildObjectFactory(CvFactory<CvStdString, CvSatPcurveBase>&) {
    return 1000;
}

long CvSatBlendSupportBase::BuildObjectFactory(
    CvFactory<CvStdString, CvSatBlendSupportBase>& factory) {
    return Fill<CvSatBlendSupportBase>(factory, {
                                                    {"blendsupsur", Make<CvSatBlendSupportSurface>},
                                                    {"blendsupcur", Make<CvSatBlendSupportCurve>},
                                                });
}
