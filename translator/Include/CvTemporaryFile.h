#pragma once

// Writing a file so that a failed write never leaves a broken file in its place: the content goes
// to a new temporary file beside the target, which replaces the target only when the write
// succeeded.

#include "CvStdString.h"

#include <type_traits>

// Writes the content of a file to the path it is given; 1000 on success.
using CvFileContentWrite = long (*)(void* context, const CvStdString& path);

// Creates a new temporary file in target's folder, calls write(context, its name) and, when that
// returns 1000, renames the temporary file over target. On any failure the temporary file is
// removed and an existing target is left as it was. 1000; the write's failure; 1002 when a name
// cannot be made; 2004 when the temporary file cannot be created or cannot replace target.
long CvWriteThroughTemporaryFile(const CvStdString& target, CvFileContentWrite write,
                                 void* context);

// The same with a callable write(const CvStdString& path) returning a status.
template <class Write>
requires std::is_invocable_r_v<long, Write&, const CvStdString&>
long CvWriteThroughTemporaryFile(const CvStdString& target, Write&& write) {
    auto* callable = &write;
    return CvWriteThroughTemporaryFile(
        target,
        [](void* context, const CvStdString& path) -> long {
            return (*static_cast<decltype(callable)>(context))(path);
        },
        callable);
}
