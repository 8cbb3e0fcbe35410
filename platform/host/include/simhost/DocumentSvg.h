// The drawing's plan view as an SVG picture, so that a person can look at
// what a plug-in drew: every visible object of every visible layer as its
// outline (walls at their thickness, points as dots, texts as text), in
// drawing units with y upwards. Outlines and dots keep their width on the
// screen at any size; objects are drawn in their own pen and fill colours,
// or by their kind where they have none.
#pragma once

#include "simhost/SimHost.h"

#include <string>

namespace simhost {

std::string DrawingSvg(SimHost& host);
bool SaveDrawingSvg(SimHost& host, const std::string& path, std::string& error);

} // namespace simhost
