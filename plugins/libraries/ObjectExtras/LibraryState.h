// The library's module-wide objects, made at initialisation (-1) and
// destroyed at termination (-2), and the functions of its table.
#pragma once

#include "EventManager.h"
#include "PropertyStore.h"

#include "LibraryCallBlock.h"
#include "PluginEntry.h"

namespace ObjectExtras {

struct LibraryState {
    PropertyStore* store = nullptr;
    EventManager* events = nullptr;
    EntryArrayBuffer* entries = nullptr;
};

LibraryState& State();

// The functions that work on the property store and the host's type
// service (indexes 0 to 4, 24, 29 to 32, 45 and 46).
void ServiceRead(LibraryCallBlock& block, UserDataSlot userData);
void SetCurrentTypeBit(LibraryCallBlock& block, UserDataSlot userData);
void SetCurrentTypeByte(LibraryCallBlock& block, UserDataSlot userData);
void ServiceWrite(LibraryCallBlock& block, UserDataSlot userData);
void PropertyCommand(LibraryCallBlock& block, UserDataSlot userData);
void Constant(LibraryCallBlock& block, UserDataSlot userData);
void ServiceFill(LibraryCallBlock& block, UserDataSlot userData);
void InsertCurrentTypeEntry(LibraryCallBlock& block, UserDataSlot userData);
void CheckCurrentType(LibraryCallBlock& block, UserDataSlot userData);
void AppendCurrentTypeEntry(LibraryCallBlock& block, UserDataSlot userData);
void SetCurrentTypePropertyItem(LibraryCallBlock& block, UserDataSlot userData);
void SetCurrentTypeProperty(LibraryCallBlock& block, UserDataSlot userData);

} // namespace ObjectExtras
