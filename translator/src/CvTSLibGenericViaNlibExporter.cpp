/*
 * Writes kit objects through an exporter that takes Nlib objects. The Write methods build the Nlib
 * counterpart, mostly with CvTSLibToNlibObject, hand it to m_exporter and free it afterwards,
 * while header, level, colour and similar settings are passed straight on. Single objects get a
 * workspace and converter that last for one call, whereas assembly instances share one pair kept
 * in m_assemblyConversion. A failed conversion comes back as a status; for B-reps, faces and
 * instances the wrapped exporter's own status is dropped.
 */
#include "CvTSLibExporter.h"

#include "CvCommon.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionSorting.h"
#include "CvNlibCurve.h"
#include "CvNlibExporterInterface.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibShared.h"
#include "CvTSLibToNlibObject.h"

#include "IwVector.h"

#include <cstdio>

// The long-lived workspace and converter of the assembly instances one exporter writes.
class CvTSLibViaNlibExporter::AssemblyConversion : public CvNewDelete {
public:
    explicit AssemblyConversion(double tolerance) : converter(workspace(), tolerance) {}

    // Must stay declared before converter: members are initialised in declaration order and the
    // converter is built from workspace(). Destruction runs the other way round, so the converter
    // goes first.
    CvNlibStack workspace;
    CvTSLibToNlibObject converter;
};

namespace {

point ToPoint(const IwVector3d& v) {
    return {v.x, v.y, v.z};
}

// Runs convert with a converter on a workspace of its own, both gone when it returns; every
// object made with them must be deleted inside convert.
template <class Convert> long WithConverter(double tolerance, Convert&& convert) {
    // Declared first so that it outlives the converter built on it.
    CvNlibStack workspace;
    CvTSLibToNlibObject converter(workspace(), tolerance);
    return convert(converter);
}

// Converts the kit object with convert and hands the result to write; the result is deleted
// after. The status of the conversion, else of the write.
template <class Object, class Convert, class Write>
long ConvertAndWrite(double tolerance, Convert&& convert, Write&& write) {
    return WithConverter(tolerance, [&](CvTSLibToNlibObject& converter) {
        Object* made = nullptr;
        const long status = convert(converter, made);
        // Nothing owns made yet, so a convert that fails must itself have freed whatever it put
        // there.
        if (status != 1000)
            return status;
        // Freed when this lambda returns, which is before WithConverter destroys the converter and
        // its workspace.
        const CvStdAutoPtr<Object> object(made);
        return write(*object);
    });
}

// Notes for exporter one warning naming the parameter-space gaps that converting one B-rep closed
// (met at their middles, or moved onto a pole's line), when it closed any, and one naming the
// faces it left out for gaps that stay open, when it left out any; those faces are added to
// facesLeftOut.
void NoteGapsMet(CvTSLibToNlibObject& converter, CvNlibExporterInterface& exporter,
                 unsigned& facesLeftOut) {
    const CvNlibGapsMet met = converter.TakeGapsMet();
    // Adds to the caller's running total, so faces left out of earlier B-reps and instances stay
    // counted.
    facesLeftOut += met.open;
    // snprintf stops at the size of this buffer, so long numbers can cut a warning short but not
    // overrun it.
    char text[320];
    if (met.count > 0) {
        // One gap reads "1 parameter-space gap closed at its middle", three read "3
        // parameter-space gaps closed at their middle".
        std::snprintf(text, sizeof text,
                      "A B-rep is written with %u parameter-space gap%s closed at %s middle or "
                      "on a pole's line: the widest %g in the parameters, curve ends moved up to "
                      "%g on the surface",
                      met.count, met.count == 1 ? "" : "s", met.count == 1 ? "its" : "their",
                      met.widest, met.farthest);
        exporter.NoteWarning(text);
    }
    // Independent of the test above: one B-rep can give both warnings.
    if (met.open > 0) {
        std::snprintf(text, sizeof text,
                      "A B-rep is written without %u face%s: a parameter-space loop of each stays "
                      "open by a gap that does not close on its surface, the widest %g in the "
                      "parameters, its ends up to %g apart on the surface",
                      met.open, met.open == 1 ? "" : "s", met.openWidest, met.openApart);
        exporter.NoteWarning(text);
    }
}

} // namespace

// The base class gets the wrapped exporter's 3D tolerance once, at construction. facesAsBreps
// decides whether WriteTrimmedSurface hands on open B-reps or trimmed surfaces.
CvTSLibViaNlibExporter::CvTSLibViaNlibExporter(CvNlibExporterInterface& exporter, bool facesAsBreps)
    : CvTSLibExporterInterface(exporter.GetTolerance3D()), m_exporter(exporter),
      m_facesAsBreps(facesAsBreps) {}

// Defined here, where AssemblyConversion is a complete type, because the smart pointer that holds
// it needs the full type to delete it.
CvTSLibViaNlibExporter::~CvTSLibViaNlibExporter() = default;

long CvTSLibViaNlibExporter::Prelude(const CvStdString& fileName) {
    return m_exporter.Prelude(fileName);
}

long CvTSLibViaNlibExporter::Postlude() {
    return m_exporter.Postlude();
}

void CvTSLibViaNlibExporter::SetHeader(const CvHeaderInfo& header) {
    m_exporter.SetHeader(header);
}

void CvTSLibViaNlibExporter::SetLevel(int level) {
    m_exporter.SetLevel(level);
}

void CvTSLibViaNlibExporter::SetColor(int color) {
    m_exporter.SetColor(color);
}

void CvTSLibViaNlibExporter::SetStraightWriting(bool on) {
    m_exporter.SetStraightWriting(on);
}

void CvTSLibViaNlibExporter::SetCircleWriting(bool on) {
    m_exporter.SetCircleWriting(on);
}

long CvTSLibViaNlibExporter::WritePoint(const IwVector3d& point,
                                        const CvStdVector<IwAttribute*>& attributes) {
    return ConvertAndWrite<CvNlibPoint>(
        GetTolerance(),
        [&](CvTSLibToNlibObject& converter, CvNlibPoint*& out) {
            long status = converter.ConvertIwPoint(point, out);
            if (status == 1000 &&
                (status = ConvertIwAttributeArray(converter, attributes, out)) != 1000) {
                // ConvertAndWrite does not take over the object of a failed conversion, so a point
                // whose attributes failed is deleted here.
                delete out;
                out = nullptr;
            }
            return status;
        },
        [&](const CvNlibPoint& made) { return m_exporter.WritePoint(&made); });
}

long CvTSLibViaNlibExporter::WriteCoordinateSystem(const IwVector3d& origin,
                                                   const IwVector3d& xAxis, const IwVector3d& yAxis,
                                                   const IwVector3d& zAxis,
                                                   const CvStdVector<IwAttribute*>& attributes) {
    // Skips ConvertAndWrite, since the system is built straight from the four vectors and the
    // converter serves just the attributes. system owns the object before the first step that can
    // fail, so each return frees it.
    return WithConverter(GetTolerance(), [&](CvTSLibToNlibObject& converter) {
        const CvStdAutoPtr<CvNlibCoordinateSystem> system(new CvNlibCoordinateSystem());
        if (!system.get())
            return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
        long status =
            system->SetSystem(ToPoint(origin), ToPoint(xAxis), ToPoint(yAxis), ToPoint(zAxis));
        if (status == 1000)
            status = ConvertIwAttributeArray(converter, attributes, system.get());
        return status == 1000 ? m_exporter.WriteCoordinateSystem(system.get()) : status;
    });
}

// A refusal by the wrapped exporter is returned to the caller here, as it is for points and
// surfaces, but not for B-reps and single faces.
long CvTSLibViaNlibExporter::WriteCurve(const IwCurve* curve) {
    return ConvertAndWrite<CvNlibCurve>(
        GetTolerance(),
        [&](CvTSLibToNlibObject& converter, CvNlibCurve*& out) {
            return converter.ConvertIwCurve(curve, out);
        },
        [&](const CvNlibCurve& made) { return m_exporter.WriteCurve(&made); });
}

long CvTSLibViaNlibExporter::WriteSurface(const IwSurface* surface) {
    return ConvertAndWrite<CvNlibSurface>(
        GetTolerance(),
        [&](CvTSLibToNlibObject& converter, CvNlibSurface*& out) {
            return converter.ConvertIwSurface(surface, out);
        },
        [&](const CvNlibSurface& made) { return m_exporter.WriteSurface(&made); });
}

// Converts the whole B-rep once, then splits the resulting solid into faces and writes them one by
// one.
long CvTSLibViaNlibExporter::WriteTrimmedSurface(const IwBrep* brep) {
    return ConvertAndWrite<CvNlibAbstractSolid>(
        GetTolerance(),
        [&](CvTSLibToNlibObject& converter, CvNlibAbstractSolid*& out) {
            return converter.ConvertIwBrep(brep, out);
        },
        [&](const CvNlibAbstractSolid& solid) {
            const CvNlibObjectMajorType kind = solid.GetMajorType();
            // Shells are accepted here, though not in WriteBrep, because the solid is merely split
            // into faces.
            if (kind != CvNlibMajorShell && kind != CvNlibMajorBrep && kind != CvNlibMajorNMTBrep)
                return 1001L;
            // The wrapped exporter may refuse single faces; the export goes on without them.
            if (m_facesAsBreps) {
                CvStdVector<CvNlibBrep*> faces;
                // Declared after faces and therefore destroyed before it, while the vector still
                // holds the pointers to free.
                const CvPointerVectorGuard<CvNlibBrep> guard(faces);
                MakeOpenFaces(&solid, faces);
                for (CvNlibBrep* face : faces)
                    m_exporter.WriteBrep(face);
            } else {
                CvStdVector<CvNlibTrimmedSurface*> faces;
                const CvPointerVectorGuard<CvNlibTrimmedSurface> guard(faces);
                solid.MakeTrimmedSurfaces(faces);
                for (CvNlibTrimmedSurface* face : faces)
                    m_exporter.WriteTrimmedSurface(face);
            }
            return 1000L;
        });
}

long CvTSLibViaNlibExporter::WriteBrep(const IwBrep* brep) {
    return ConvertAndWrite<CvNlibAbstractSolid>(
        GetTolerance(),
        [&](CvTSLibToNlibObject& converter, CvNlibAbstractSolid*& out) {
            // Has to precede ConvertIwBrep, which does the work the setting governs. The converter
            // is new in each call, so the setting is made each time.
            if (m_exporter.InterfaceRequiresSyncedUVCurves())
                converter.SetRequiresSyncedUVCurves();
            const long status = converter.ConvertIwBrep(brep, out);
            // Gaps are noted just for a B-rep that converted; after a failure the counts vanish
            // together with this call's converter.
            if (status == 1000)
                NoteGapsMet(converter, m_exporter, m_facesLeftOut);
            return status;
        },
        [&](const CvNlibAbstractSolid& solid) {
            // A B-rep the wrapped exporter refuses is left out; the export goes on.
            switch (solid.GetMajorType()) {
            case CvNlibMajorBrep:
                m_exporter.WriteBrep(static_cast<const CvNlibBrep*>(&solid));
                return 1000L;
            case CvNlibMajorNMTBrep:
                m_exporter.WriteNMTBrep(static_cast<const CvNlibNMTBrep*>(&solid));
                return 1000L;
            default:
                return 1001L;
            }
        });
}

long CvTSLibViaNlibExporter::WriteAssemblyInstance(const IwAssemblyInstance* instance) {
    // Made for the first instance and kept for later ones, so its tolerance is the one
    // GetTolerance() gave at that time.
    if (!m_assemblyConversion.get()) {
        m_assemblyConversion.reset(new AssemblyConversion(GetTolerance()));
        if (!m_assemblyConversion.get())
            return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    }
    CvTSLibToNlibObject& converter = m_assemblyConversion->converter;
    if (m_exporter.InterfaceRequiresSyncedUVCurves())
        converter.SetRequiresSyncedUVCurves();
    CvNlibAssemblyInstance* made = nullptr;
    const long status = converter.ConvertIwAssemblyInstance(instance, made);
    if (status != 1000) {
        // The result is dropped on purpose: this converter lives on, and gaps from a failed
        // instance must not be reported with the next one.
        converter.TakeGapsMet();
        return status;
    }
    NoteGapsMet(converter, m_exporter, m_facesLeftOut);
    // Deletes the converted instance on return, whereas the workspace behind the converter stays
    // with this exporter.
    const CvStdAutoPtr<CvNlibAssemblyInstance> converted(made);
    // An instance the wrapped exporter refuses is left out; the export goes on.
    m_exporter.WriteAssemblyInstance(converted.get());
    return 1000;
}
