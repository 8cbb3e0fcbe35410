#pragma once

#include "geo/records.h"

// The angle that the cells of a construction list define, by their number and kinds. Answers the
// GeoError code of the outcome: 0 with out set, 1 for coincident or incident inputs, 3 for kinds
// or a count that no form takes (out untouched unless 0).
char AngleFromCells(const list_item* cells, int count, double& out);
