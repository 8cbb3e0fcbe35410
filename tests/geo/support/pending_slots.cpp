// Members of Geo's classes whose bodies need classes that are not in Geo yet. Geo refers to
// them (through virtual tables, or when it reads an owned value of a list through a temporary
// object of its class), so the test binaries supply them to link; no test calls them. Remove
// each one when Geo defines it (the kernel test binary then fails to link with a duplicate
// definition, as a reminder).
#include "geo/Geo.h"

#include <cstdlib>

bool g_point::operator=(const geolist&) {
    std::abort();
}
bool g_point::operator=(geolist_ref&) {
    std::abort();
}

bool circle::operator=(const geolist&) {
    std::abort();
}
