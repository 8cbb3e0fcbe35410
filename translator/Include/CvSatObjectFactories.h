#pragma once

// The name factories of one SAT input, one per family of named objects; each is filled the
// first time it is used.

#include "CvFactory.h"
#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatEntityBase.h"
#include "CvSatPcurveBase.h"
#include "CvSatSubtype.h"
#include "CvSatSurfaceBase.h"
#include "CvStdString.h"

class CvSatObjectFactories : public CvNewDelete {
public:
    CvFactory<CvStdString, CvSatSubtype> subtypes;
    CvFactory<CvStdString, CvSatSurfaceBase> surfaces;
    CvFactory<CvStdString, CvSatCurveBase> curves;
    CvFactory<CvStdString, CvSatPcurveBase> pcurves;
    CvFactory<CvStdString, CvSatEntityBase> entities;
    CvFactory<CvStdString, CvSatBlendSupportBase> blendSupports;
};
