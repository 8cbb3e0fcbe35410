#pragma once

// The five lists an object-model read fills (points, curves, surfaces, trimmed surfaces and
// B-reps), each deleting what it holds when the holder goes.

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibObject.h"
#include "CvNlibSurface.h"
#include "CvPointerVectorGuard.h"
#include "CvStdVector.h"

struct CvReadObjects {
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
    CvPointerVectorGuard<CvNlibPoint> pointGuard{points};
    CvPointerVectorGuard<CvNlibCurve> curveGuard{curves};
    CvPointerVectorGuard<CvNlibSurface> surfaceGuard{surfaces};
    CvPointerVectorGuard<CvNlibTrimmedSurface> trimmedGuard{trimmed};
    CvPointerVectorGuard<CvNlibBrep> brepGuard{breps};
};
