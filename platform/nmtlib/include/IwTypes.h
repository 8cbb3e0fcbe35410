#pragma once

// The kit's shared vocabulary: statuses, type identifiers and the small enumerations that its
// operations take and give.

// Statuses: every kit operation that can fail returns one of these or a status it passes on.
constexpr long IW_SUCCESS = 1000;
// Bad input, an operation this kit does not offer for the object, or a geometric failure.
constexpr long IW_ERR_GENERAL = 1001;
constexpr long IW_ERR_OUT_OF_MEMORY = 1002;

// Type identifiers answered by GetType and tested by IsKindOf.
using IwType = unsigned long;
constexpr IwType IW_OBJECT_TYPE = 11001;
constexpr IwType IW_AOBJECT_TYPE = 12060;
constexpr IwType IW_ATTRIBUTE_TYPE = 12070;
constexpr IwType IW_LONG_ATTRIBUTE_TYPE = 12071;
constexpr IwType IW_VECTOR3D_ATTRIBUTE_TYPE = 12072;
constexpr IwType IW_GENERIC_ATTRIBUTE_TYPE = 12073;
constexpr IwType IW_CURVE_TYPE = 14001;
constexpr IwType IW_LINE_TYPE = 14010;
constexpr IwType IW_ELLIPSE_TYPE = 14022;
constexpr IwType IW_BSPLINE_CURVE_TYPE = 14033;
constexpr IwType IW_ISO_CURVE_TYPE = 14040;
constexpr IwType IW_SURFACE_TYPE = 15001;
constexpr IwType IW_BSPLINE_SURFACE_TYPE = 15002;
constexpr IwType IW_PLANE_TYPE = 15011;
constexpr IwType IW_CONE_TYPE = 15012;
constexpr IwType IW_CYLINDER_TYPE = 15013;
constexpr IwType IW_SPHERE_TYPE = 15014;
constexpr IwType IW_TORUS_TYPE = 15015;
constexpr IwType IW_SURFACE_OF_REVOLUTION_TYPE = 15020;
constexpr IwType IW_OFFSET_SURFACE_TYPE = 15400;
constexpr IwType IW_BREP_TYPE = 16011;
constexpr IwType IW_SHELL_TYPE = 16013;
constexpr IwType IW_FACEUSE_TYPE = 16022;
constexpr IwType IW_ASSEMBLY_TYPE = 16055;
constexpr IwType IW_ASSEMBLY_INSTANCE_TYPE = 16056;

// The parameter held fixed by an iso-parameter line of a surface: IW_SP_U is the line at a fixed
// u (running in v), IW_SP_V the line at a fixed v (running in u). Also names a surface's
// parameter directions (IW_SP_U the u direction).
enum IwSurfParamType { IW_SP_U = 0, IW_SP_V = 1 };

// Continuity of a curve over its interior knots, or of a surface across the knot lines of one
// direction. Anything from IW_CONT_G1 up is tangent-continuous.
enum IwContinuityType {
    IW_CONT_BROKEN = 1, // the pieces do not even meet
    IW_CONT_C0 = 2,     // they meet, with a tangent break
    IW_CONT_G1 = 3,     // tangent directions agree, their lengths jump
    IW_CONT_C1 = 4,     // first derivatives agree
    IW_CONT_C2 = 5      // second derivatives agree too
};

// Orientation of a use against its element (1 along, 2 against); of a loop, 1 is the orientation
// an outer loop has and 2 the one every inner loop has.
enum IwOrTy { IW_OT_UNSET = 0, IW_OT_SAME = 1, IW_OT_OPPOSITE = 2 };

// Where a point lies against a face or a curve against its boundary: outside the face, free in
// it, on an edge, at a vertex.
constexpr long IW_PC_OUTSIDE = 100;
constexpr long IW_PC_FREE = 101;
constexpr long IW_PC_ON_EDGE = 103;
constexpr long IW_PC_ON_VERTEX = 104;

// How an attribute follows its owner through edits. The kit stores it and gives it back; every
// attribute the translator makes has IW_AB_COPY.
enum IwAttributeBehaviorType { IW_AB_COPY = 0 };
