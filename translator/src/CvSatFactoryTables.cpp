// The names under which the SAT reader makes records, subtypes and definitions: one table per
// family, each row a name and the class made for it.

#include "CvFactory.h"
#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatCurveEllipse.h"
#include "CvSatCurveIntcurve.h"
#include "CvSatCurveStraight.h"
#include "CvSatEntityAttribBase.h"
#include "CvSatEntityBase.h"
#include "CvSatEntityBody.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityColorAttribs.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityFace.h"
#include "CvSatEntityGSSLAttrib.h"
#include "CvSatEntityLoop.h"
#include "CvSatEntityLump.h"
#include "CvSatEntityPcurve.h"
#include "CvSatEntityPoint.h"
#include "CvSatEntitySTAttrib.h"
#include "CvSatEntityShell.h"
#include "CvSatEntitySurface.h"
#include "CvSatEntityTransform.h"
#include "CvSatEntityVertex.h"
#include "CvSatEntityWire.h"
#include "CvSatGeomEntityBase.h"
#include "CvSatPcurveBase.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeBlendsur.h"
#include "CvSatSubtypeDerivedSurfaces.h"
#include "CvSatSubtypeIntcur.h"
#include "CvSatSubtypeParcur.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSubtypeSweepsur.h"
#include "CvSatSubtypeTapersur.h"
#include "CvSatSurfaceBase.h"
#include "CvSatSurfaceCone.h"
#include "CvSatSurfacePlane.h"
#include "CvSatSurfaceSphere.h"
#include "CvSatSurfaceSpline.h"
#include "CvSatSurfaceTorus.h"
#include "CvStdString.h"

#include <initializer_list>

namespace {

// Base is the family's common class, so one row type serves every table while each table accepts
// only makers that return its own family.
template <class Base> struct FactoryRow {
    const char* name;
    // A function is stored rather than an object, so nothing is allocated until Fill reaches the
    // row, and each filling makes a fresh prototype.
    Base* (*make)();
};

// A row names only C, as in Make<CvSatEntityFace>; Base is deduced from the type of the row's make
// field, here CvSatEntityBase. The return converts C* to Base*, so a class from another family in
// a table does not compile. C also needs a default constructor and must not be abstract.
template <class C, class Base> Base* Make() {
    return new C;
}

// Adds one prototype per row; the first failure ends the filling.
template <class Base>
long Fill(CvFactory<CvStdString, Base>& factory, std::initializer_list<FactoryRow<Base>> rows) {
    // Rows are added in the order of the table.
    for (const FactoryRow<Base>& row : rows) {
        // The name becomes the CvStdString key and the new object goes straight to Add; Fill keeps
        // no pointer to it.
        const long status = factory.Add(CvStdString(row.name), row.make());
        // Rows added before a failure stay in the factory. If the third row fails, the first two
        // are present and the fourth is never made, so a caller that gets a status other than 1000
        // holds a partly filled factory.
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

// Fills the factory for whole records. A record class that has no row here cannot be had from this
// factory by name; CvSatEntityUnknown and CvSatEntityUnreadable have none.
long CvSatEntityBase::BuildObjectFactory(CvFactory<CvStdString, CvSatEntityBase>& factory) {
    // The whole string is the key. A derived record's name starts with its own part and ends with
    // that of its base, joined by hyphens, so "plane-surface" makes CvSatEntityPlane while
    // "surface" alone makes CvSatEntitySurface. The chain can be longer:
    // "attrib_gssl_iges_color-attrib_gssl_iges-attrib" has three parts, and both
    // "attrib_gssl_iges-attrib" and "attrib" have rows of their own. A new row needs the full
    // chain, not just its first part.
    return Fill<CvSatEntityBase>(
        factory, {
                     {"geomentity", Make<CvSatGeomEntityBase>},
                     {"transform", Make<CvSatEntityTransform>},
                     {"body", Make<CvSatEntityBody>},
                     {"lump", Make<CvSatEntityLump>},
                     {"wire", Make<CvSatEntityWire>},
                     {"shell", Make<CvSatEntityShell>},
                     {"face", Make<CvSatEntityFace>},
                     {"loop", Make<CvSatEntityLoop>},
                     {"coedge", Make<CvSatEntityCoedge>},
                     {"tcoedge-coedge", Make<CvSatEntityTCoedge>},
                     {"edge", Make<CvSatEntityEdge>},
                     {"tedge-edge", Make<CvSatEntityTEdge>},
                     {"vertex", Make<CvSatEntityVertex>},
                     {"point", Make<CvSatEntityPoint>},
                     {"surface", Make<CvSatEntitySurface>},
                     {"plane-surface", Make<CvSatEntityPlane>},
                     {"sphere-surface", Make<CvSatEntitySphere>},
                     {"cone-surface", Make<CvSatEntityCone>},
                     {"torus-surface", Make<CvSatEntityTorus>},
                     {"spline-surface", Make<CvSatEntitySpline>},
                     {"curve", Make<CvSatEntityCurve>},
                     {"straight-curve", Make<CvSatEntityStraight>},
                     {"ellipse-curve", Make<CvSatEntityEllipse>},
                     {"intcurve-curve", Make<CvSatEntityIntcurve>},
                     {"pcurve", Make<CvSatEntityPcurve>},
                     {"attrib", Make<CvSatEntityAttribBase>},
                     {"st-attrib", Make<CvSatEntitySTAttribBase>},
                     {"rgb_color-st-attrib", Make<CvSatEntityColor>},
                     {"display_attribute-st-attrib", Make<CvSatEntityDisplayAttrib>},
                     {"attrib_gssl_iges-attrib", Make<CvSatEntityGSSLAttribBase>},
                     {"attrib_gssl_iges_color-attrib_gssl_iges-attrib", Make<CvSatEntityGSSLColor>},
                     {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", Make<CvSatEntityGSSLLayer>},
                     {"tsl-attrib", Make<CvSatEntityTSLAttribBase>},
                     {"colour-tsl-attrib", Make<CvSatEntityTSLColor>},
                     {"sg-attrib", Make<CvSatEntitySGAttribBase>},
                     {"sti_colour_lwattr-sg-attrib", Make<CvSatEntitySGColor>},
                     {"corvane-attrib", Make<CvSatEntityCVAttribBase>},
                     {"comment-corvane-attrib", Make<CvSatEntityCVComment>},
                     {"adesk-attrib", Make<CvSatEntityAdeskAttribBase>},
                     {"color-adesk-attrib", Make<CvSatEntityAdeskColor>},
                 });
}

// Fills the factory for subtypes. Those of curves, surfaces and pcurves share this one table, so a
// name has to be distinct across all three groups. CvSatSubtypeUnknown has no row.
long CvSatSubtype::BuildObjectFactory(CvFactory<CvStdString, CvSatSubtype>& factory) {
    // The names do not always resemble the classes, so match a row by its string. "surfintcur"
    // makes CvSatSubtypeIntintcur, while CvSatSubtypeSurfintcur is made for "surfcur". "parcur"
    // makes CvSatSubtypeParintcur, while CvSatSubtypeParcur is made for "par_cur_abstract_base".
    // "offsetintcur" and "offintcur" differ by three letters and make two different classes.
    return Fill<CvSatSubtype>(factory, {
                                           {"int_cur", Make<CvSatSubtypeIntcur>},
                                           {"exactcur", Make<CvSatSubtypeExactcur>},
                                           {"offsetintcur", Make<CvSatSubtypeOffsetIntcur>},
                                           {"surfintcur", Make<CvSatSubtypeIntintcur>},
                                           {"parcur", Make<CvSatSubtypeParintcur>},
                                           {"bldcur", Make<CvSatSubtypeBlendintcur>},
                                           {"surfcur", Make<CvSatSubtypeSurfintcur>},
                                           {"offintcur", Make<CvSatSubtypeOffintcur>},
                                           {"projcur", Make<CvSatSubtypeProjcur>},
                                           {"lawintcur", Make<CvSatSubtypeLawintcur>},
                                           {"spl_sur", Make<CvSatSubtypeSplsur>},
                                           {"exactsur", Make<CvSatSubtypeExactsur>},
                                           {"rotsur", Make<CvSatSubtypeRotsur>},
                                           {"offsur", Make<CvSatSubtypeOffsur>},
                                           {"sumsur", Make<CvSatSubtypeSumsur>},
                                           {"sweepsur", Make<CvSatSubtypeSweepsur>},
                                           {"tubesur", Make<CvSatSubtypeTubesur>},
                                           {"pipesur", Make<CvSatSubtypePipesur>},
                                           {"skinsur", Make<CvSatSubtypeSkinsur>},
                                           {"blendsur", Make<CvSatSubtypeBlendsur>},
                                           {"rbblnsur", Make<CvSatSubtypeRollingBallBlendsur>},
                                           {"tapersur", Make<CvSatSubtypeTapersur>},
                                           {"edgetapersur", Make<CvSatSubtypeEdgeTapersur>},
                                           {"swepttapersur", Make<CvSatSubtypeSweptTapersur>},
                                           {"par_cur_abstract_base", Make<CvSatSubtypeParcur>},
                                           {"exppc", Make<CvSatSubtypeExpParcur>},
                                           {"imppc", Make<CvSatSubtypeImpParcur>},
                                       });
}

// Fills the factory for curve definitions, which are keyed by the bare word: "straight" makes a
// CvSatCurveStraight here, whereas "straight-curve" in the record table makes a
// CvSatEntityStraight.
long CvSatCurveBase::BuildObjectFactory(CvFactory<CvStdString, CvSatCurveBase>& factory) {
    return Fill<CvSatCurveBase>(factory, {
                                             {"straight", Make<CvSatCurveStraight>},
                                             {"ellipse", Make<CvSatCurveEllipse>},
                                             {"intcurve", Make<CvSatCurveIntcurve>},
                                         });
}

// Fills the factory for surface definitions, again by the bare word. "cone" makes a
// CvSatSurfaceCone here, and "cone-surface" in the record table makes a CvSatEntityCone, so a new
// kind of surface that occurs in both forms needs a row in both tables.
long CvSatSurfaceBase::BuildObjectFactory(CvFactory<CvStdString, CvSatSurfaceBase>& factory) {
    return Fill<CvSatSurfaceBase>(factory, {
                                               {"plane", Make<CvSatSurfacePlane>},
                                               {"sphere", Make<CvSatSurfaceSphere>},
                                               {"torus", Make<CvSatSurfaceTorus>},
                                               {"cone", Make<CvSatSurfaceCone>},
                                               {"spline", Make<CvSatSurfaceSpline>},
                                           });
}

// This family has no named classes to add. The parameter is unnamed because it is not used, and
// the factory is left as it was passed, with success reported as for the other families.
long CvSatPcurveBase::BuildObjectFactory(CvFactory<CvStdString, CvSatPcurveBase>&) {
    return 1000;
}

// Fills the factory for blend supports, which have one class for a surface and one for a curve.
long CvSatBlendSupportBase::BuildObjectFactory(
    CvFactory<CvStdString, CvSatBlendSupportBase>& factory) {
    return Fill<CvSatBlendSupportBase>(factory, {
                                                    {"blendsupsur", Make<CvSatBlendSupportSurface>},
                                                    {"blendsupcur", Make<CvSatBlendSupportCurve>},
                                                });
}
