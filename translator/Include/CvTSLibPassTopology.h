#pragma once

// Handing kit topology to a receptacle. A converted object travels as a carrier B-rep that holds
// its geometry (a point or coordinate system as shell vertices, a curve as wire edges, a surface
// as one face, a trimmed surface or solid as faces) and two markers: the identifier attribute
// naming its source entity and the object-kind marker holding its object-model major type. The
// carrier is unpacked into the receptacle operation its kind names. Curves reach the receptacle
// as lines or circular arcs when it asks for those, and chains of short straight pieces arrive
// smoothed.

#include "CvAbstractMessageLogger.h"
#include "CvIdentifier.h"
#include "CvStdVector.h"

#include "IwContext.h"
#include "IwTA.h"
#include "IwVector.h"

class CvTSLibReceptacleInterface;
class IwBSplineCurve;
class IwTopology;
class IwVertex;

// Each carrier in order through PassTopologyObject; every carrier is handed over (those after a
// failure are deleted), the vector is left as it is. The first status other than 1000.
long PassTopologyObjects(CvTSLibReceptacleInterface& receptacle,
                         CvStdVector<IwTopology*>& carriers);

// Unpacks carrier, which is handed over, into the receptacle: a point or coordinate system with
// the carrier's attributes, curves (copies of its wire edges' curves with its attributes), a
// surface (a copy of its one face's surface with its attributes, unless the receptacle wants
// surfaces as B-reps), a trimmed surface, or a B-rep (a carrier without a marker, a solid, and
// every other kind). A carrier that is not a B-rep, a point carrier without shell vertices and a
// coordinate-system carrier whose vertices do not code a system give 1001. The status of the
// receptacle, or of the first step that fails (the carrier is then deleted).
long PassTopologyObject(CvTSLibReceptacleInterface& receptacle, IwTopology* carrier);

// Hands curves (in context) to the receptacle. A single curve goes to PassLine when it is
// straight and to PassCircle when it is a circular arc, if the receptacle asks for extended
// curves; otherwise a chain of straight pieces may be replaced by a smooth fit within
// tolerance, and what remains goes to PassCurve. The choices are logged at severity 0. The
// curves are taken over in every case: those a failure keeps from the receptacle are deleted.
// The status of the first step, the logger or the receptacle that fails.
long PassCurve(const IwContext& context, CvTSLibReceptacleInterface& receptacle,
               CvAbstractMessageLogger& logger, double tolerance, const CvAbstractIdentifier& id,
               CvStdVector<IwBSplineCurve*>& curves);

// Decodes a coordinate system carried as four vertices: the origin O and O + 2x, O + y, O + z
// for the unit axes x, y, z, in any order. 1001 when the vertices do not code a system.
long ConvertVerticesToSystem(const IwTA<IwVertex*>& vertices, IwVector3d& origin, IwVector3d& xAxis,
                             IwVector3d& yAxis, IwVector3d& zAxis);
