#pragma once

// Marks the classes and functions that Geo exports; everything else in the library stays hidden.
#define GEO_API __attribute__((visibility("default")))
