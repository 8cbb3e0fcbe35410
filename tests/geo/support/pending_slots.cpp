// The bounding frame, the containment tests and the list-valued operators of g_point, line,
// circle and angle build or read segments, polygons and result lists, whose classes are not in
// Geo yet, so Geo leaves these virtual slots undefined until those classes land; the same holds
// for the circle's construction from a list of defining objects. The test binaries supply them
// so that the virtual tables link; no test calls them. Remove each one when Geo defines it (the
// kernel test binary then fails to link with a duplicate definition, as a reminder).
#include "geo/Geo.h"

#include <cstdlib>

segment g_point::frame() {
    std::abort();
}
bool g_point::operator>(const geobject&) const {
    std::abort();
}
bool g_point::operator<(const geobject&) const {
    std::abort();
}
geolist_ref g_point::operator%(const geobject&) const {
    std::abort();
}
geolist_ref g_point::operator<<(geobject&) {
    std::abort();
}
geolist_ref g_point::operator>>(geobject&) {
    std::abort();
}

segment line::frame() {
    std::abort();
}
geolist_ref line::operator%(const geobject&) const {
    std::abort();
}
geolist_ref line::operator<<(geobject&) {
    std::abort();
}
geolist_ref line::operator>>(geobject&) {
    std::abort();
}

segment circle::frame() {
    std::abort();
}
geolist_ref circle::operator%(const geobject&) const {
    std::abort();
}
geolist_ref circle::operator<<(geobject&) {
    std::abort();
}
geolist_ref circle::operator>>(geobject&) {
    std::abort();
}
bool circle::operator=(const geolist&) {
    std::abort();
}

segment angle::frame() {
    std::abort();
}
geolist_ref angle::operator%(const geobject&) const {
    std::abort();
}
geolist_ref angle::operator<<(geobject&) {
    std::abort();
}
geolist_ref angle::operator>>(geobject&) {
    std::abort();
}
