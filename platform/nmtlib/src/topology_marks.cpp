#include "IwTopology.h"

namespace {

// The current secondary mark; 0 is never current, so a new element reads as unmarked.
unsigned long g_currentMark2 = 1;

} // namespace

void IwTopology::NewMark2() {
    ++g_currentMark2;
}

void IwTopology::Mark2() {
    m_mark2 = g_currentMark2;
}

bool IwTopology::IsMarked2() const {
    return m_mark2 == g_currentMark2;
}
