/*
 * Holds a single char code that construction, copying and assignment carry over unchanged.
 */
#include "geo/control.h"

control::control(char code) : code(code) {}

control::control(const control& other) : code(other.code) {}

control& control::operator=(const control& other) {
    code = other.code;
    return *this;
}

control::~control() = default;
