// The entry protocol between the host and a plug-in: the argument lists of
// `main` for each plug-in kind and the handlers that the SDK's entry wrappers
// call. A plug-in's `main` comes from the entry file of its kind (sdk/entry),
// except in tools and commands that dispatch themselves and declare their
// `main` with SX_PLUGIN_MAIN.
#pragma once

#include "HostCallback.h"
#include "LibraryCallBlock.h"

#include <cstdint>

// The user data slot: a pointer-sized cell that the host keeps for the plug-in
// from call to call and never interprets.
using UserDataSlot = intptr_t*;

using MenuCommandMain = int32_t (*)(int32_t action, intptr_t parameterBlock, UserDataSlot userData,
                                    HostCallbackProc callback);
using ObjectMain = int32_t (*)(int32_t action, intptr_t object, intptr_t message,
                               UserDataSlot userData, HostCallbackProc callback);
using LibraryMain = int32_t (*)(int32_t function, LibraryCallBlock* callBlock,
                                UserDataSlot userData, HostCallbackProc callback);
using ToolMain = int32_t (*)(int32_t action, intptr_t message1, intptr_t message2,
                             UserDataSlot userData, HostCallbackProc callback);

// Declares a function as the plug-in's only export: C linkage, visible, and
// named `main` in the symbol table. Usage:
//   SX_PLUGIN_MAIN int32_t ToolEntry(...) SX_PLUGIN_MAIN_SYMBOL;
#define SX_PLUGIN_MAIN extern "C" __attribute__((visibility("default")))
#define SX_PLUGIN_MAIN_SYMBOL __asm__("main")

// Handlers that each plug-in of a wrapped kind supplies.
int32_t HandleMenuCommand(int32_t action, intptr_t parameterBlock, UserDataSlot userData);
int32_t HandleObjectEvent(int32_t action, intptr_t object, intptr_t message, UserDataSlot userData);
int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot userData);

// Actions 5 and 6 of a menu command. Every command answers them with 0 and
// does nothing else, so the SDK supplies this handler once.
int32_t HandleMenuCommandAux(int32_t action, intptr_t parameterBlock, UserDataSlot userData);
