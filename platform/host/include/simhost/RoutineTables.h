// The host's routine tables, one registration function per table.
#pragma once

#include "simhost/HostRoutineRegistry.h"

namespace simhost {

void RegisterObjectRoutines(HostRoutineRegistry& routines);
void RegisterAttributeRoutines(HostRoutineRegistry& routines);
void RegisterClassRoutines(HostRoutineRegistry& routines);
void RegisterPluginObjectRoutines(HostRoutineRegistry& routines);
void RegisterMemoryRoutines(HostRoutineRegistry& routines);
void RegisterResourceRoutines(HostRoutineRegistry& routines);
void RegisterStringRoutines(HostRoutineRegistry& routines);
void RegisterSettingsRoutines(HostRoutineRegistry& routines);
void RegisterDialogRoutines(HostRoutineRegistry& routines);
void RegisterToolRoutines(HostRoutineRegistry& routines);
void RegisterUndoRoutines(HostRoutineRegistry& routines);
void RegisterViewRoutines(HostRoutineRegistry& routines);
void RegisterShapeRoutines(HostRoutineRegistry& routines);
void RegisterTransformRoutines(HostRoutineRegistry& routines);
void RegisterWallRoofRoutines(HostRoutineRegistry& routines);
void RegisterTextLightCurveRoutines(HostRoutineRegistry& routines);

// Makes the current host's scripted user answer the system's file and folder
// dialogs that plug-ins open.
void RegisterFileDialogUser();

// Services of HostCallByCode, by code.
class SimHost;
// Code 700: an alert with the text of a length-prefixed string in the in block.
void RegisterAlertService(SimHost& host);
void RegisterTextLayoutService(SimHost& host);
// Code 1000: the base height of a layer.
void RegisterLayerServices(SimHost& host);
// Codes 1002, 1003, 2012, 2013, 2015, 2030, 2031 and 3500: roof creation.
void RegisterRoofServices(SimHost& host);
// Codes 3463 (guide lines), 3469 (planarity of a curve) and 3470 (a curve
// from a shape): the reshape mode of object plug-ins.
void RegisterReshapeServices(SimHost& host);
// Codes 3474 (a swept solid), 3475 (a helix curve), 3476 (the scaling options
// of a path) and 2023 (recorded): sweeps and helices.
void RegisterSweepServices(SimHost& host);
// The script routine "OffsetHandle" (an offset of a polygon, polyline or
// curve) and code 3477 (recorded): the drawing tools.
void RegisterToolServices(SimHost& host);
// Code 5678: text conversion between the host's code page and the system's text.
void RegisterTextConversionService(SimHost& host);

} // namespace simhost
