// The script tool functions that read or drive the host's tool state
// directly: clicks and cursor in user units, feedback shapes, the mode bar,
// the message line, the undo name and the object under the cursor. Those
// that use the library's resource file take the event manager.
#pragma once

#include "EventManager.h"

#include "LibraryCallBlock.h"

namespace ObjectExtras {

// Host preference 150: drawing units per user unit; 1.0 when the host
// leaves it unset or gives no usable (positive, finite) value.
double UnitScale();

void AddModeRadioGroup(EventManager& events, LibraryCallBlock& block); // 8
void GetClickCount(LibraryCallBlock& block);                           // 9
void GetClickPoint(LibraryCallBlock& block);                           // 10
void GetCursorPoint(LibraryCallBlock& block);                          // 11
void DrawOvalFeedback(LibraryCallBlock& block);                        // 15
void GetModeGroupValue(LibraryCallBlock& block);                       // 16
void SetMessageText(LibraryCallBlock& block);                          // 17
void DrawRectangleFeedback(LibraryCallBlock& block);                   // 20
void SetUndoEventName(LibraryCallBlock& block);                        // 23
void GetClickPoint3D(LibraryCallBlock& block);                         // 25
void GetCursorPoint3D(LibraryCallBlock& block);                        // 26
void NotifyTool(LibraryCallBlock& block);                              // 27
void GetIndexedString(EventManager& events, LibraryCallBlock& block);  // 28
void AddModeButton(EventManager& events, LibraryCallBlock& block);     // 33
void GetObjectUnderCursor(LibraryCallBlock& block);                    // 43
void EnableModeGroup(LibraryCallBlock& block);                         // 44

} // namespace ObjectExtras
