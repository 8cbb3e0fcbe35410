// ScriptCommons: a stateless library; the life-cycle actions and the user
// data slot are not used.
#include "ScriptCommonsFunctions.h"

#include "LibraryFunctionTable.h"
#include "PluginEntry.h"

#include <array>

namespace {

using Function = void (*)(LibraryCallBlock&);

// The position in the table is the index that scripts call, so entries follow the numbers in the
// header and not its grouping: entry 3 is DeleteNthWallItem. Reordering would redirect existing
// scripts.
constexpr std::array<Function, 12> kFunctions = {
    &ScriptCommons::GetRedrawState,    &ScriptCommons::SetRedrawState,
    &ScriptCommons::ShowMessageText,   &ScriptCommons::DeleteNthWallItem,
    &ScriptCommons::StringToInteger,   &ScriptCommons::BrowseForFolder,
    &ScriptCommons::IsPolygonClosed,   &ScriptCommons::ChooseFileToOpen,
    &ScriptCommons::MakeFolder,        &ScriptCommons::GetHostPathText,
    &ScriptCommons::GetNthFolderEntry, &ScriptCommons::ScaleObjectAboutPoint,
};

} // namespace

// The user data parameter stays unnamed because no function keeps state.
int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot) {
    return CallLibraryFunction(kFunctions, function, callBlock);
}
