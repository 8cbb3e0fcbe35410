#pragma once

// The SAT exporter: fills an empty in-memory SAT file with records for the points, curves,
// surfaces, trimmed surfaces and B-reps handed to it. Every curve becomes an intcurve over an
// exact NURBS subtype, every surface a spline over an exact NURBS subtype, every B-rep a body with
// lumps, shells, faces, loops, partnered coedges, edges and vertices, every free curve a wire
// body, every free surface and trimmed surface a one-face sheet body and every free point a point
// record that the header counts beside the bodies, so that a reader gives each back. Records are
// added before their children; Postlude moves the counted records to the front. Writing the text
// is the file's own job.

#include "CvNlibExporterInterface.h"
#include "CvStdMap.h"
#include "CvStdSet.h"

#include <ctime>

class CvNlibAttribute;
class CvNlibBlankedProperty;
class CvNlibColor;
class CvNlibCommentProperty;
class CvNlibLevel;
class CvNlibShell;
class CvNlibSolidComponents;
class CvNlibSolidEdgeUse;
class CvSatBSplineCurve;
class CvSatBSplineSurface;
class CvSatEntityAttribBase;
class CvSatEntityBase;
class CvSatFile;
class CvSatSubtype;
class CvSatSurfaceBase;
template <class T> class CvStdAutoPtr;

// The wall clock the header date is read from. Tests replace it to get a repeatable date; null
// restores std::time. Returns the clock it replaces.
using CvSatWallClock = std::time_t (*)();
CvSatWallClock CvSetSatWallClock(CvSatWallClock clock);

// The local time in the fixed layout "Sun Dec 13 23:52:16 2026", English names whatever the
// locale; empty when the time cannot be converted.
CvStdString CvSatDateText(std::time_t time);

class CvNlibSatCreator : public CvNlibExporterInterface {
public:
    // The file must be empty and outlive the creator.
    CvNlibSatCreator(CvSatFile& file, double tolerance, unsigned satVersion);
    CvNlibSatCreator(const CvNlibSatCreator&) = delete;
    CvNlibSatCreator& operator=(const CvNlibSatCreator&) = delete;

    long Prelude(const CvStdString& fileName) override;
    // The count of bodies and free points and the date, then those records moved to indices 0,
    // 1, ...
    long Postlude() override;
    long SetProductName(const CvStdString& name) override;
    long SetFileName(const CvStdString& name) override;
    long SetAuthor(const CvStdString& author) override;
    long SetOrganization(const CvStdString& organization) override;
    // The header's product id.
    long SetSoftwareName(const CvStdString& name) override;
    // The header's ACIS version string.
    long SetPreprocessorName(const CvStdString& name) override;
    // The header's millimetres per unit; -1 for no units.
    long SetUnits(CvUnits units) override;

    // A point record counted beside the bodies.
    long WritePoint(const CvNlibPoint* p) override;
    long WritePoint(const point* p) override;
    // A wire body.
    long WriteCurve(const CvNlibCurve* c) override;
    // A curve record outside any body.
    long WriteCurve(const curve* c) override;
    // A sheet body of one face on the surface's whole domain, with the surface's attributes.
    long WriteSurface(const CvNlibSurface* s) override;
    long WriteSurface(const surface* s) override;
    // A body of one face in an open shell, one loop of one closed edge per trim loop; the
    // surface's own boundary stands for a natural outer loop.
    long WriteTrimmedSurface(const CvNlibTrimmedSurface* s) override;
    // A body with its lumps, shells and faces.
    long WriteBrep(const CvNlibBrep* brep) override;
    bool InterfaceRequiresSyncedUVCurves() const override { return true; }

private:
    // Records and attributes.
    // Counts the record at index in the header and moves it to the front with the bodies.
    long AddTopLevel(int index);
    long StoreEntity(CvSatEntityBase* record, const CvNlibAttribute* attributes, int& index);
    template <class Record>
    long AddRecord(const CvNlibAttribute* attributes, Record*& record, int& index);
    long WriteAttributes(const CvNlibAttribute* attributes, unsigned owner, int& first);
    long WriteAttribute(const CvNlibAttribute* attribute, unsigned owner,
                        CvSatEntityAttribBase*& record, int& index);
    long WriteColor(const CvNlibColor* color, CvSatEntityAttribBase*& record, int& index);
    long WriteComment(const CvNlibCommentProperty* comment, CvSatEntityAttribBase*& record,
                      int& index);
    long WriteBlanked(const CvNlibBlankedProperty* blanked, CvSatEntityAttribBase*& record,
                      int& index);
    long WriteLayer(const CvNlibLevel* level, CvSatEntityAttribBase*& record, int& index);
    // Hands a complete subtype to the file's table.
    long AddSubtype(CvStdAutoPtr<CvSatSubtype>& subtype, CvSatSubtype*& added);

    // Geometry.
    long WritePoint(const point& p, const CvNlibAttribute* attributes, int& index);
    long WriteCurve(const curve* c, const CvNlibAttribute* attributes, double tolerance,
                    int& index);
    long WriteSurface(const surface* s, const CvNlibAttribute* attributes, double tolerance,
                      int& index);
    long WriteSurface(const CvNlibSurface* s, double tolerance, int& index);
    long MakeSubCurve(const curve* c, double tolerance, CvSatSubtype*& subtype);
    long MakeBSplineCurve(const curve* c, unsigned dimension, CvStdAutoPtr<CvSatBSplineCurve>& out);
    long MakeSubSurface(const surface* s, double tolerance, CvSatSubtype*& subtype);
    long MakeBSplineSurface(const surface* s, CvStdAutoPtr<CvSatBSplineSurface>& out);
    long MakeSubPcurve(const curve* c, double tolerance, const CvSatSurfaceBase* surface,
                       bool sense, CvSatSubtype*& subtype);

    // B-rep bodies.
    long WriteBody(const CvNlibBrep* brep, int& index);
    long WriteShell(const CvNlibSolidComponents& components, const CvNlibShell* shell, bool forward,
                    unsigned lump, int& index);
    long WriteFace(const CvNlibSolidComponents& components, unsigned face, bool forward,
                   unsigned shell, int& index);
    long WriteLoop(const CvNlibSolidComponents& components, unsigned loop, unsigned face,
                   const CvSatSurfaceBase* surface, bool forward, int& index);
    long WriteCoedge(const CvNlibSolidComponents& components, const CvNlibSolidEdgeUse* use,
                     unsigned loop, const CvSatSurfaceBase* surface, bool forward, int& index);
    long WriteEdge(const CvNlibSolidComponents& components, const CvNlibSolidEdgeUse* use,
                   unsigned coedge, const CvSatSurfaceBase* surface, int& index);
    long WriteVertex(const CvNlibSolidComponents& components, unsigned vertex, unsigned edge,
                     int& index);
    long WritePcurve(const CvNlibSolidComponents& components, const CvNlibSolidEdgeUse* use,
                     unsigned coedge, const CvSatSurfaceBase* surface, bool forward, bool alongEdge,
                     int& index);
    // Sets the sense of a coedge in the field of the header's version.
    void SetCoedgeSense(unsigned coedge, bool reversed);
    // Notes one warning for the B-rep just written when coedges of it lost their pcurves.
    void NoteLostPcurves();

    // Wire bodies.
    long WriteBody(const CvNlibCurve* c, int& index);
    long WriteWire(const CvNlibCurve* c, int owner, int& index);
    long WriteCoedge(const CvNlibCurve* c, unsigned wire, int& index);
    long WriteEdge(const CvNlibCurve* c, unsigned coedge, int& index);
    long WriteVertex(const point& p, unsigned edge, int& index);

    CvSatFile& m_file;
    double m_tolerance;
    unsigned m_satVersion;
    CvStdMap<unsigned, unsigned> m_edges;
    CvStdMap<unsigned, unsigned> m_vertices;
    // The surface of the face being written, in the parameters of whose NURBS form its pcurves
    // are written.
    const CvNlibSurface* m_faceSurface = nullptr;
    // The coedges of the B-rep being written that go without a pcurve, by why: the
    // parameter-space curve jumps (across a seam or at a pole), it could not be converted, or it
    // ends, on the face's surface, farther from the coedge's vertices than a reader accepts.
    unsigned m_jumpingPcurves = 0;
    unsigned m_unconvertedPcurves = 0;
    unsigned m_strayingPcurves = 0;
    // The bodies and free points, which the header counts.
    CvStdSet<unsigned> m_topLevel;
};
