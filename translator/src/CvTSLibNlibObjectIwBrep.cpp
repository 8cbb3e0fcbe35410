#include "CvTSLibToNlibObject.h"

#include "CvTSLibShellExporter.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"

long CvTSLibToNlibObject::ConvertIwBrep(const IwBrep* brep, CvNlibAbstractSolid*& out) {
    out = nullptr;
    if (!brep)
        return 1001;
    // A B-rep the kit read or healed has its UV trim curves: only faces without them are
    // dropped, and the others are not sampled again.
    const long status = CvTSLibTrimmingTools::CreateMissingUVTrimCurves(brep);
    if (status != 1000)
        return status;
    CvTSLibShellExporter exporter(brep->GetContext(), *this);
    return exporter.ConvertBrep(brep, out);
}

CvNlibGapsMet CvTSLibToNlibObject::TakeGapsMet() {
    const CvNlibGapsMet met = m_gapsMet;
    m_gapsMet = CvNlibGapsMet();
    return met;
}
