#pragma once

// An NLib workspace held for the life of a scope: opened on construction and released, with
// everything allocated in it, on every way out of that scope.

#include "nlib/workspace.h"

class CvNlibStack {
public:
    CvNlibStack() { N_inurbs(&m_stacks); }
    ~CvNlibStack() { N_enurbs(&m_stacks); }
    CvNlibStack(const CvNlibStack&) = delete;
    CvNlibStack& operator=(const CvNlibStack&) = delete;

    // The workspace to hand to NLib and to every operation that takes one.
    stacks* operator()() { return &m_stacks; }

private:
    stacks m_stacks{};
};
