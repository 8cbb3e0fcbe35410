#include "CvTSLibToNlibObject.h"

#include "CvTSLibShellExporter.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"

long CvTSLibToNlibObject::ConvertIwBrep(const IwBrep* brep, CvNlibAbstractSolid*& out) {
    out = nullptr;
    if (!brep)
        return 1001;
    const long status = CvTSLibTrimmingTools::CreateUVTrimCurves(brep);
    if (status != 1000)
        return status;
    CvTSLibShellExporter exporter(brep->GetContext(), *this);
    return exporter.ConvertBrep(brep, out);
}
