// Native glyph outlines turned into closed host polygons in a group: outer
// contours as members, the contours of holes as auxiliary objects of the
// outer contour around them.
#pragma once

#include "Vector2D.h"

#include "win/Gdi.h"

#include <cstdint>
#include <vector>

// The variable of a polygon that reads true for an outer contour of a glyph
// and false for a hole.
inline constexpr int32_t kOuterContourVariable = 652;

// A 16.16 point of an outline scaled into document units and moved by the
// pen.
Vector2D FixedToDocument(const win::POINTFX& point, const Vector2D& scale, const Vector2D& pen);

// One polygon per contour of the outline, read within its size: a header or
// a curve record that would run past it ends the walk. Nothing without a
// group.
void OutlineToPolygons(const unsigned char* buffer, uint32_t size, const Vector2D& scale,
                       const Vector2D& pen, intptr_t group);

// Attaches each hole to the first outer contour that holds it; a hole that
// reads as an outer contour joins the outer contours instead.
void AssignHoles(std::vector<intptr_t>& holes, std::vector<intptr_t>& outlines);
