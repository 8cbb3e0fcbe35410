/*
 * Fills an IGES file model from objects and raw NURBS structures. Prelude sets up the global
 * section and starts the DE numbering, the Write methods then add entities, and Postlude completes
 * the global section from the box and tolerances gathered meanwhile, so the calls have to come in
 * that order. The public one-argument writers go to fuller forms that give back a DE number, which
 * they drop. WriteObject chooses the writer by the object's kind, and together with
 * WriteCollection it descends into nested collections.
 */
#include "CvBoxFunctions.h"
#include "CvIgesGlobalSection.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibObject.h"
#include "CvNlibSurface.h"

#include <algorithm>
#include <cmath>

namespace {

// Assigns value to a global-section field: 1002 when either string is in its error state.
long SetGlobalString(CvStdString& field, const CvStdString& value) {
    // The source is tested first, so a bad string never replaces the field; the field is tested
    // afterwards because the assignment can fail as well.
    if (value.IsOkay() != 1000)
        return 1002;
    field = value;
    return field.IsOkay() == 1000 ? 1000 : 1002;
}

} // namespace

CvNlibIgesCreator::CvNlibIgesCreator(CvIgesFile& file, double tolerance)
    : CvNlibExporterInterface(tolerance), m_file(file) {}

CvNlibIgesCreator::~CvNlibIgesCreator() {
    // The entries are counted objects: RemoveInstance sets last when no other holder remains, and
    // only then is the object deleted here. Deleting without that test would pull it from under
    // another holder.
    for (auto* pair = m_assemblyEntries.begin(); pair != m_assemblyEntries.end(); ++pair) {
        bool last = false;
        pair->first->RemoveInstance(last);
        if (last)
            delete pair->first;
    }
}

long CvNlibIgesCreator::Prelude(const CvStdString& fileName) {
    // A constructor cannot return a status, so the state of the template entry is looked at here,
    // before anything goes into the file.
    long status = m_templateEntry.IsOkay();
    if (status != 1000)
        return status;
    if ((status = m_file.AddStartLine(CvStdString(""))) != 1000)
        return status;
    CvIgesGlobalSection global;
    if ((status = global.SetDefaults()) != 1000)
        return status;
    // Comes after SetDefaults, which would overwrite it. The copy in m_resolution is what
    // WritingTolerance compares with later.
    global.minResolution = GetTolerance3D();
    m_resolution = global.minResolution;
    // SetGlobalData goes first because the name setters write straight into the file's global
    // section. The file name also serves as product name until SetProductName is called again.
    if ((status = m_file.SetGlobalData(global)) != 1000 ||
        (status = SetProductName(fileName)) != 1000 || (status = SetFileName(fileName)) != 1000 ||
        (status = SetSoftwareName(CvStdString("Corvane Translators"))) != 1000 ||
        (status = SetPreprocessorName(CvStdString("Corvane IGES v1.5.3-dev"))) != 1000)
        return status;
    // IGES counts directory entries from 1, which leaves 0 free to mean no entity.
    m_nextDE = 1;
    return 1000;
}

long CvNlibIgesCreator::Postlude() {
    const double values[] = {m_box.xmin, m_box.xmax, m_box.ymin,
                             m_box.ymax, m_box.zmin, m_box.zmax};
    // The largest distance of a box side from zero, whatever its sign. With xmin at -200 and the
    // other sides within 100, largest is 200 and the maximum coordinate becomes 220, a margin of a
    // tenth.
    double largest = 0.0;
    for (double value : values)
        largest = std::max(largest, std::fabs(value));
    m_file.GetGlobalSection().maxCoordinate = 1.1 * largest;
    // A tolerant part holds together only within its edges' tolerances, which the file can give
    // a reader only as its resolution.
    double& resolution = m_file.GetGlobalSection().minResolution;
    // Can only raise the value: a resolution of 0.001 with edges held at 0.02 becomes 0.02, while
    // edges held at 0.0005 leave it alone.
    resolution = std::max(resolution, m_edgesHeld);
    return 1000;
}

// Like the other setters down to SetUnits, this changes the file's global section in place. It
// belongs after Prelude, which gives the file a new global section.
long CvNlibIgesCreator::SetProductName(const CvStdString& name) {
    return SetGlobalString(m_file.GetGlobalSection().senderProductId, name);
}

long CvNlibIgesCreator::SetFileName(const CvStdString& name) {
    return SetGlobalString(m_file.GetGlobalSection().fileName, name);
}

long CvNlibIgesCreator::SetAuthor(const CvStdString& name) {
    return SetGlobalString(m_file.GetGlobalSection().author, name);
}

long CvNlibIgesCreator::SetOrganization(const CvStdString& name) {
    return SetGlobalString(m_file.GetGlobalSection().organization, name);
}

long CvNlibIgesCreator::SetSoftwareName(const CvStdString& name) {
    return SetGlobalString(m_file.GetGlobalSection().nativeSystemId, name);
}

long CvNlibIgesCreator::SetPreprocessorName(const CvStdString& name) {
    return SetGlobalString(m_file.GetGlobalSection().preprocessorVersion, name);
}

long CvNlibIgesCreator::SetUnits(CvUnits units) {
    return m_file.GetGlobalSection().SetUnits(units);
}

// Changes the template entry and not the file, so entities already written keep their level;
// SetColor works the same way.
void CvNlibIgesCreator::SetLevel(int level) {
    m_templateEntry.level = level;
}

void CvNlibIgesCreator::SetColor(int color) {
    m_templateEntry.colorNumber = color;
}

void CvNlibIgesCreator::SetStraightWriting(bool on) {
    m_straightWriting = on;
}

void CvNlibIgesCreator::SetCircleWriting(bool on) {
    m_circleWriting = on;
}

void CvNlibIgesCreator::SetOffsetSurfaceWriting(bool on) {
    m_offsetSurfaceWriting = on;
}

// Subordinate 0 and use 0 mark the point as independent geometry in IGES terms. The other
// one-argument writers pass the same two values.
long CvNlibIgesCreator::WritePoint(const CvNlibPoint* p) {
    unsigned de = 0;
    return WritePoint(&p->GetPoint(), 0, 0, p->GetFirstAttribute(), de);
}

long CvNlibIgesCreator::WritePoint(const point* p) {
    unsigned de = 0;
    return WritePoint(p, 0, 0, nullptr, de);
}

long CvNlibIgesCreator::WriteCurve(const CvNlibCurve* c) {
    unsigned de = 0;
    return WriteCurve(c, false, 0, 0, de);
}

long CvNlibIgesCreator::WriteCurve(const curve* c) {
    unsigned de = 0;
    return WriteCurve(c, 0, 0, nullptr, de);
}

long CvNlibIgesCreator::WriteSurface(const CvNlibSurface* s) {
    unsigned de = 0;
    return WriteSurface(s, 0, 0, de);
}

long CvNlibIgesCreator::WriteSurface(const surface* s) {
    unsigned de = 0;
    return WriteSurface(s, 0, 0, nullptr, de);
}

long CvNlibIgesCreator::WriteCoordinateSystem(const CvNlibCoordinateSystem* cs) {
    unsigned de = 0;
    return WriteCoordinateSystem(cs, 0, 0, de);
}

// Each cast relies on GetMajorType telling the object's real class. A kind without a case, such as
// a trim loop or a transformed object, gives 1001 and leaves de as it was.
long CvNlibIgesCreator::WriteObject(const CvNlibObject* object, unsigned subordinate, unsigned use,
                                    unsigned& de) {
    switch (object->GetMajorType()) {
    case CvNlibMajorPoint: {
        const auto* p = static_cast<const CvNlibPoint*>(object);
        return WritePoint(&p->GetPoint(), subordinate, use, p->GetFirstAttribute(), de);
    }
    case CvNlibMajorCoordinateSystem:
        return WriteCoordinateSystem(static_cast<const CvNlibCoordinateSystem*>(object),
                                     subordinate, use, de);
    case CvNlibMajorCurve:
        return WriteCurve(static_cast<const CvNlibCurve*>(object), false, subordinate, use, de);
    case CvNlibMajorSurface:
        return WriteSurface(static_cast<const CvNlibSurface*>(object), subordinate, use, de);
    case CvNlibMajorTrimmedSurface:
        return WriteTrimmedSurface(static_cast<const CvNlibTrimmedSurface*>(object), subordinate,
                                   use, de);
    case CvNlibMajorShell:
        return WriteShell(static_cast<const CvNlibShell*>(object), subordinate, use, de);
    case CvNlibMajorBrep:
        return WriteBrep(static_cast<const CvNlibBrep*>(object), subordinate, use, de);
    case CvNlibMajorNMTBrep:
        return WriteNMTBrep(static_cast<const CvNlibNMTBrep*>(object), subordinate, use, de);
    case CvNlibMajorAssemblyInstance:
        return WriteAssemblyInstance(static_cast<const CvNlibAssemblyInstance*>(object),
                                     subordinate, use, de);
    case CvNlibMajorIgesCollection:
        return WriteCollection(static_cast<const CvNlibIgesCollection*>(object), subordinate, use,
                               de);
    case CvNlibMajorVdafsCollection:
        return WriteCollection(static_cast<const CvNlibVdafsCollection*>(object), subordinate, use,
                               de);
    default:
        return 1001;
    }
}

template <class Collection>
long CvNlibIgesCreator::WriteCollection(const Collection* collection, unsigned subordinate,
                                        unsigned use, unsigned& de) {
    CvStdVector<unsigned> members;
    for (auto* pair = collection->Begin(); pair != collection->End(); ++pair) {
        if (!pair->second)
            continue;
        unsigned member = 0;
        // Members are written before the subfigure, which needs their DE numbers, and with
        // subordinate 1, physically dependent in IGES. One member that cannot be written fails the
        // whole collection, though entities written before it stay in the model.
        long status = WriteObject(pair->second, 1, use, member);
        if (status != 1000 || (status = CvAppendDE(members, member)) != 1000)
            return status;
    }
    return WriteSubfigure(CvStdString(""), members, subordinate, use,
                          collection->GetFirstAttribute(), de);
}

void CvNlibIgesCreator::AddToBox(const point& p) {
    AddPointToBox(p, m_box);
}

void CvNlibIgesCreator::AddToBox(const minmaxbox& box) {
    AccumlateBoxes(m_box, box);
}

// The larger of the present tolerance and the resolution recorded by Prelude, so geometry is not
// held to something finer than the file declares. Postlude's raised resolution does not come back
// into this value.
double CvNlibIgesCreator::WritingTolerance() const {
    return std::max(GetTolerance3D(), m_resolution);
}
