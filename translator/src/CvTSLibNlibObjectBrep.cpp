// Object-model B-reps as kit B-reps (the non-manifold ones and the polygonal form have files of
// their own), and the names objects are reported under.

#include "CvNlibObjectToTSLib.h"

#include "CvLargePageHeap.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibObjectAttributes.h"
#include "CvStdString.h"
#include "CvTSLibShellConvertor.h"

#include "IwBrep.h"

long CvNlibObjectToTSLib::ConvertBrep(const CvNlibBrep* brep, IwBrep*& out) {
    if (!brep)
        return 1001;
    // A large solid becomes a great many small kit objects and the healing's work on them.
    const CvLargePageHeap largePages;
    // The convertor checks the pointers of every B-rep it hands out as its last step on each of
    // its paths (only attributes are attached after the check), so they are not checked again.
    CvTSLibShellConvertor convertor(*this, brep->GetComponents());
    IwBrep* converted = nullptr;
    if (const long status = convertor.ConvertBrep(brep, converted); status != 1000)
        return status;
    out = converted;
    return 1000;
}

namespace {

// The B-rep convert makes, handed out as a topology.
template <class Convert> long AsTopology(Convert&& convert, IwTopology*& out) {
    IwBrep* made = nullptr;
    if (const long status = convert(made); status != 1000)
        return status;
    out = made;
    return 1000;
}

// Copies the text of chain's name property into name, when it has one.
long CopyName(const CvNlibAttribute* chain, CvStdString& name) {
    const CvNlibNameProperty* property = FindAttribute<CvNlibNameProperty>(chain);
    if (!property)
        return 1000;
    name = property->GetName();
    return name.IsOkay();
}

} // namespace

long CvNlibObjectToTSLib::ConvertBrep(const CvNlibBrep* brep, IwTopology*& out) {
    return AsTopology([&](IwBrep*& made) { return ConvertBrep(brep, made); }, out);
}

long CvNlibObjectToTSLib::ConvertNMTBrep(const CvNlibNMTBrep* nmtBrep, IwTopology*& out) {
    return AsTopology([&](IwBrep*& made) { return ConvertNMTBrep(nmtBrep, made); }, out);
}

long FindObjectName(const CvNlibObject* object, CvStdString& name) {
    if (!object)
        return 1001;
    if (const long status = CopyName(object->GetFirstAttribute(), name); status != 1000)
        return status;
    if (const long status = name.IsOkay(); status != 1000)
        return status;
    if (name.length() != 0 || object->GetMajorType() != CvNlibMajorBrep)
        return 1000;
    const auto* brep = static_cast<const CvNlibBrep*>(object);
    CvStdVector<const CvNlibShell*> shells;
    if (const long status = brep->GetShells(shells); status != 1000)
        return status;
    if (shells.size() != 1 || shells[0]->CountFaces() != 1)
        return 1000;
    const CvNlibSolidFace* face = brep->GetComponents().GetFace(shells[0]->GetFaces()[0].first);
    return face ? CopyName(face->m_attributes, name) : 1000;
}
