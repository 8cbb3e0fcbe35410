#pragma once

// What the trimming and solid components share: the name under which they report to the error
// hook, and the report of a failed allocation.

#include "CvNlibCurve.h"
#include "CvStdVector.h"

// The name under which the collection sources report to the error hook.
inline constexpr const char* kCollectionSourceFile = ".\\src\\CvNlibCollection";

// Reports out of memory at line to the error hook; 1002.
long ReportCollectionOutOfMemory(unsigned line);

// Deletes the curves of a list; null entries are skipped.
void DeleteCurves(const CvStdVector<CvNlibCurve*>& curves);

// Copies of the curves a and b (either may be null, giving a null copy): 1000, or the first
// failing status with neither copy left over.
long CopyCurvePair(const CvNlibCurve* a, const CvNlibCurve* b, CvNlibCurve*& copyA,
                   CvNlibCurve*& copyB);
