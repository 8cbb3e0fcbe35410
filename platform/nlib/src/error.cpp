// The error record: the last failure on each thread.
#include "nlib/errors.h"
#include "status.h"

#include <cstring>

namespace {

// Keeps one code and routine name per thread; E_geterr hands out the name buffer itself, so the
// next E_seterr on that thread changes the text.
thread_local short lastCode = 0;
thread_local char lastRoutine[64] = "";

} // namespace

short E_seterr(short code, const char* routine) {
    lastCode = code;
    if (routine == nullptr)
        routine = "";
    // strncpy adds no terminator to a name of 63 characters or more, hence the next line.
    std::strncpy(lastRoutine, routine, sizeof lastRoutine - 1);
    lastRoutine[sizeof lastRoutine - 1] = '\0';
    return NLIB_OK;
}

short E_geterr(short* code, const char** routine) {
    if (code != nullptr)
        *code = lastCode;
    if (routine != nullptr)
        *routine = lastRoutine;
    return NLIB_OK;
}
