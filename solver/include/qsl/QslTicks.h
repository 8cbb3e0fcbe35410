#pragma once

// The solver's clock: milliseconds of a monotonic clock. The drag cut-off of a resolve counts
// these ticks; tests replace the source to control them.
using QslTickSource = long (*)();

long QslTickCount();
// Replaces the clock; null restores the monotonic one.
void QslSetTickSource(QslTickSource source);
