#include "PropGeometry.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PropImage.h"
#include "Vector3D.h"

#include <array>

namespace {

// A closed, textured 3D polygon standing on the plan through the origin:
// from -across to across, height high, with a texture mapping of its own.
intptr_t TexturedPlane(intptr_t texture, const Vector3D& across, double height) {
    const intptr_t polygon = HostCreatePoly3D(gHostCallback);
    if (polygon == 0)
        return 0;
    const Vector3D up(0, 0, height);
    const std::array<Vector3D, 5> vertices = {-across, Vector3D(), across, across + up,
                                              up - across};
    for (size_t i = 0; i < vertices.size(); ++i)
        HostAddPoly3DVertex(gHostCallback, polygon, HostAddress(vertices[i]),
                            i + 1 == vertices.size() ? 1 : 0);
    HostSetPolygonClosed(gHostCallback, polygon, 1);
    HostSetObjectTexture(gHostCallback, polygon, 0, texture);
    HostCreateTextureMapping(gHostCallback, polygon, 0);
    return polygon;
}

void FitPlane(intptr_t polygon, const PropSettings& settings, double aspect) {
    const intptr_t mapping = HostGetTextureMapping(gHostCallback, polygon, 0);
    if (mapping != 0)
        FitTextureMapping(mapping, settings.width, settings.height, aspect);
}

} // namespace

void MarkPropOrigin() {
    const Vector3D origin;
    HostCreateLocus3D(gHostCallback, HostAddress(origin));
}

bool BuildProp(intptr_t object, const PropSettings& settings) {
    const intptr_t texture = HostGetObjectTexture(gHostCallback, object, 0, 1);
    const intptr_t resource = HostGetResourceFromIndex(gHostCallback, texture);
    // A negative side would mirror the plane and give the texture a negative
    // size: it counts as no size, like 0.
    if (!(settings.width > 0) || !(settings.height > 0) || resource == 0) {
        MarkPropOrigin();
        return false;
    }
    const double half = settings.width / 2;
    const intptr_t plane = TexturedPlane(texture, Vector3D(half, 0, 0), settings.height);
    if (plane == 0)
        return false;
    const double aspect = ImageAspect(object);
    FitPlane(plane, settings, aspect);
    if (settings.crossedPlane == 0)
        return true;
    const intptr_t crossing = TexturedPlane(texture, Vector3D(0, half, 0), settings.height);
    if (crossing == 0)
        return false;
    FitPlane(crossing, settings, aspect);
    return true;
}
