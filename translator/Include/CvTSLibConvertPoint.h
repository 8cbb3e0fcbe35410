#pragma once

// Points and vectors between NLib's point record and the kit's vector: x, y and z copied as they
// are. CvConvertVector is the same conversion under the name that reads better for directions.

#include "IwVector.h"
#include "nlib/records.h"

IwVector3d CvConvertPoint(const point& p);
point CvConvertPoint(const IwVector3d& v);
IwVector3d CvConvertVector(const point& p);
point CvConvertVector(const IwVector3d& v);
