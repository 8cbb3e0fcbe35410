// The containment tests and the list-valued operators of g_point, line, circle, segment, ray and
// arc build or read polygons, result lists and the scratch array of crossing points, which are not
// in Geo yet, so Geo leaves these virtual slots undefined until they land; the same holds for the
// circle's construction from a list of defining objects. The test binaries supply them
// so that the virtual tables link; no test calls them. Remove each one when Geo defines it (the
// kernel test binary then fails to link with a duplicate definition, as a reminder).
#include "geo/Geo.h"

#include <cstdlib>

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

geolist_ref line::operator%(const geobject&) const {
    std::abort();
}
geolist_ref line::operator<<(geobject&) {
    std::abort();
}
geolist_ref line::operator>>(geobject&) {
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

bool segment::operator>(const geobject&) const {
    std::abort();
}
bool segment::operator<(const geobject&) const {
    std::abort();
}
geolist_ref segment::operator%(const geobject&) const {
    std::abort();
}
geolist_ref segment::operator<<(geobject&) {
    std::abort();
}
geolist_ref segment::operator>>(geobject&) {
    std::abort();
}

geolist_ref ray::operator%(const geobject&) const {
    std::abort();
}
geolist_ref ray::operator<<(geobject&) {
    std::abort();
}
geolist_ref ray::operator>>(geobject&) {
    std::abort();
}

bool arc::operator>(const geobject&) const {
    std::abort();
}
bool arc::operator<(const geobject&) const {
    std::abort();
}
geolist_ref arc::operator%(const geobject&) const {
    std::abort();
}
geolist_ref arc::operator<<(geobject&) {
    std::abort();
}
geolist_ref arc::operator>>(geobject&) {
    std::abort();
}
