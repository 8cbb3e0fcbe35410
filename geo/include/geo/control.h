#pragma once

#include "geo/api.h"

// A construction keyword given by its code rather than by its word; passed by value into
// construction lists, where it becomes a control cell.
class GEO_API control {
public:
    char code;

    explicit control(char code);
    control(const control& other);
    control& operator=(const control& other);
    virtual ~control();
};
