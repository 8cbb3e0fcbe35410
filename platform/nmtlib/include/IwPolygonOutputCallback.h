#pragma once

// IwPolygonOutputCallback: the receiver of the polygons a tessellator makes of a face (a writer
// of a polygon file, a counter, a viewer). Polygons come one by one, face by face; when every
// polygon has been given, the caller asks the callback to complete its output.

#include "IwTA.h"
#include "IwVector.h"

class IwFace;

class IwPolygonOutputCallback {
public:
    IwPolygonOutputCallback() = default;
    IwPolygonOutputCallback(const IwPolygonOutputCallback&) = delete;
    IwPolygonOutputCallback& operator=(const IwPolygonOutputCallback&) = delete;
    virtual ~IwPolygonOutputCallback() = default;

    // One polygon of face: its corners in model space, counterclockwise seen from the side the
    // face faces, with the unit normals of the face there (pointing to that side) and the
    // corners' parameters on the face's surface. Any status but 1000 stops the face's output
    // and is handed back to the tessellator's caller; 2004 is the one for an output that could
    // not be written.
    virtual long OutputPolygon(const IwFace& face, const IwTA<IwVector3d>& points,
                               const IwTA<IwVector3d>& normals, const IwTA<IwVector2d>& uvs) = 0;

    // Finishes the output once every polygon has been given (a writer flushes its file here);
    // 1000 by default.
    virtual long CompletedPolygonOutput();
};
