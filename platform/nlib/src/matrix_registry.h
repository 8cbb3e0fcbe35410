// The matrix storages of open work areas and the headers they were given to.
// It lets M_inirma tell a header that owns live storage from an uninitialised
// one without trusting the header's bytes.
#pragma once

#include "nlib/records.h"

namespace nlib {

// False when the registry cannot grow.
bool rememberMatrixStorage(double** rows, const rmatrix* owner, long maxRow, long maxCol);
// True, with the storage's size, when `rows` is live storage given to `owner`.
bool recallMatrixStorage(double** rows, const rmatrix* owner, long& maxRow, long& maxCol);
void forgetMatrixStorage(double** rows);

} // namespace nlib
