// Object type codes that HostGetObjectType reports and that plug-ins test.
// Codes 2 to 6, 13 and 21 are the host's 2D shapes, which callers treat
// together (2 and 6 carry end markers; 5 and 21 are read vertex by vertex).
#pragma once

#include <cstdint>

enum HostObjectType : int16_t {
    kNoObject = 0, // the walks of a list stop at it
    kLocus3DObject = 9,
    kTextObject = 10,
    kGroupObject = 11,
    kSymbolInstance = 15,
    kSymbolDefinition = 16,
    kLocusObject = 17,
    kPoly3DObject = 25,
    kLayerObject = 31,
    kRecordFormatObject = 47,
    kRecordObject = 48, // a record attached to an object
    kResourceListObject = 57,
    kHatchListObject = 65, // the drawing header's list of hatches
    kHatchObject = 66,
    kWallObject = 68,
    kRoofFaceObject = 71,
    kLightObject = 81,
    kRoofObject = 83,
    kProfileGroupObject = 86, // its member of type 111 is the profile
    kSecondWallObject = 89,   // handled together with 68
    kSymbolFolderObject = 92,
    kClassEntryObject = 94,
    kTextureObject = 97,
    kCurveObject = 111,
    // Resources that layers and objects name by their resource index.
    kIndexedStyleObject = 115,
    // Fill resources of the resource list beside the hatches.
    kGradientObject = 119,
    kImageFillObject = 120,
};
