// The twelve script functions of ScriptCommons, by the index that scripts
// call them with. Each reads its arguments from the call block and reports
// through it.
#pragma once

#include "LibraryCallBlock.h"

namespace ScriptCommons {

// Host flags and texts.
void GetRedrawState(LibraryCallBlock& block);  // 0
void SetRedrawState(LibraryCallBlock& block);  // 1
void ShowMessageText(LibraryCallBlock& block); // 2
void StringToInteger(LibraryCallBlock& block); // 4
void GetHostPathText(LibraryCallBlock& block); // 9

// Files and folders.
void BrowseForFolder(LibraryCallBlock& block);   // 5
void ChooseFileToOpen(LibraryCallBlock& block);  // 7
void MakeFolder(LibraryCallBlock& block);        // 8
void GetNthFolderEntry(LibraryCallBlock& block); // 10

// Objects.
void DeleteNthWallItem(LibraryCallBlock& block);     // 3
void IsPolygonClosed(LibraryCallBlock& block);       // 6
void ScaleObjectAboutPoint(LibraryCallBlock& block); // 11

} // namespace ScriptCommons
