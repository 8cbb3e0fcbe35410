#pragma once

// The whole public interface of the 2D geometry library.

#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/clamps.h"
#include "geo/control.h"
#include "geo/distance.h"
#include "geo/g_point.h"
#include "geo/geobject.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/poly_member.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/records.h"
#include "geo/segment.h"
#include "geo/solvers.h"
#include "geo/tolerance.h"
