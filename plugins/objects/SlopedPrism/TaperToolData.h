// The state of the tapered extrude object's reshape mode, kept in one host
// block whose address the user data slot holds from tool event 10 to 11:
// the four handles and where they stand, the box they were set up on, the
// frame of the profile, the values of a drag and its edit fields.
#pragma once

#include "Vector3D.h"

#include <array>
#include <cstdint>

// The profile's frame: the z axis is the extrusion direction.
struct TaperFrame {
    Vector3D origin;
    Vector3D zAxis;
    Vector3D xAxis;
    Vector3D yAxis;
};

struct TaperToolData {
    int32_t baseCentreHandle;
    int32_t baseEdgeHandle;
    int32_t topCentreHandle;
    int32_t topEdgeHandle;
    Point3D dragStart;
    Point3D topCentre;
    Point3D baseCentre;
    Point3D topEdge;
    Point3D baseEdge;
    Vector3D direction; // the extrusion direction: the frame's z axis or its reverse
    std::array<Point3D, 4> topCorners;
    std::array<Point3D, 4> baseCorners;
    intptr_t convertedCurve; // a curve made from a profile that is no curve
    int32_t activeHandle;
    TaperFrame frame;
    double currentAngle; // degrees
    double currentHeight;
    double startHeight;
    double startAngle; // degrees
    int32_t lengthField;
    int32_t angleField;
    double* typedLength; // in an 8-byte host block, or null
    double* typedAngle;

    // Zeroes the handles, the drag start, the direction, the converted curve,
    // the active handle and the current angle and height.
    void Reset();
    // Zeroes the field ids and the typed values' addresses.
    void ClearFields();
    void Clear() {
        Reset();
        ClearFields();
    }
    // True when the handle exists and is being dragged.
    bool IsActive(int32_t handle) const { return handle != 0 && activeHandle == handle; }
};

// The text given to an edit field: two length-prefixed strings of at most 21
// characters and two bytes.
struct ToolFieldText {
    unsigned char first[22];
    unsigned char second[22];
    uint8_t flags[2];

    void Clear() {
        first[0] = 0;
        second[0] = 0;
        flags[0] = flags[1] = 0;
    }
};
static_assert(sizeof(ToolFieldText) == 46);
