#pragma once

#include "geo/records.h"

class geobject;

// How objects, numbers, keywords and controls become cells of a list.

// The cell that stores o: a polygon member gives a point cell on its vertex, a list item its
// own cell (an object cell, or a copy of a number, keyword, control or owned value), and any
// other object an object cell that refers to it.
list_item ObjectCell(geobject& o);
list_item NumberCell(double x);
list_item KeywordCell(char code);
list_item ControlCell(char code);
