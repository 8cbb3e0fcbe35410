#include "CvNlibCollectionShared.h"

#include "iwos_ErrorMessage.h"

long ReportCollectionOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kCollectionSourceFile, line, nullptr);
    return 1002;
}

void DeleteCurves(const CvStdVector<CvNlibCurve*>& curves) {
    if (curves.IsOkay() != 1000)
        return;
    for (CvNlibCurve* c : curves)
        delete c;
}

long CopyCurvePair(const CvNlibCurve* a, const CvNlibCurve* b, CvNlibCurve*& copyA,
                   CvNlibCurve*& copyB) {
    copyA = nullptr;
    copyB = nullptr;
    if (a) {
        const long status = a->MakeCopy(copyA);
        if (status != 1000)
            return status;
    }
    if (b) {
        const long status = b->MakeCopy(copyB);
        if (status != 1000) {
            delete copyA;
            copyA = nullptr;
            return status;
        }
    }
    return 1000;
}
