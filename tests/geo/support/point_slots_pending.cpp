// g_point's bounding frame, containment tests and list-valued operators build or read segments,
// polygons and result lists, whose classes are not in Geo yet, so Geo leaves these six virtual
// slots undefined until those classes land. The test binaries supply them so that g_point's
// virtual table links; no test calls them. Remove this file when Geo defines them (the kernel
// test binary then fails to link with duplicate definitions, as a reminder).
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
