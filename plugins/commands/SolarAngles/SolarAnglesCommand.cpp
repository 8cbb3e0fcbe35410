// The menu command that points a light at the sun: the settings come from
// the drawing's 'AzEl' record and the dialog, the light is the selected one
// or a new one at the centre of the view.
#include "SolarDialog.h"
#include "SolarRecord.h"

#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "ObjectVariable.h"
#include "PluginEntry.h"
#include "TypedValue.h"
#include "UndoEvents.h"
#include "Vector2D.h"
#include "Vector3D.h"

#include <array>

namespace {

constexpr int32_t kUndoKind = 21;
constexpr int32_t kUndoNameList = 11115;
constexpr int32_t kUndoNameItem = 1;

// Light variables: its kind (0 the light that takes a direction), azimuth and
// altitude in radians.
constexpr int32_t kLightKindVariable = 55;
constexpr int32_t kAzimuthVariable = 57;
constexpr int32_t kAltitudeVariable = 58;
constexpr int16_t kDirectionalLight = 0;

constexpr double kNewLightBrightness = 0.75;
constexpr int32_t kNewLightFlag = 1;

bool IsDirectionalLight(intptr_t object) {
    int16_t kind = -1;
    return HostGetObjectType(gHostCallback, object) == kLightObject &&
           ReadObjectVariable(object, kLightKindVariable).GetShort(kind) &&
           kind == kDirectionalLight;
}

// The selected light, or a new one at the centre of the view, recorded in a
// new undo event; 0 when no light can be made.
intptr_t FindOrCreateLight() {
    BeginNamedUndoEvent(kUndoKind, kUndoNameList, kUndoNameItem);
    const intptr_t selected = HostGetFirstSelectedObject(gHostCallback);
    if (selected != 0 && IsDirectionalLight(selected)) {
        HostRecordUndoChange(gHostCallback, selected);
        return selected;
    }
    Vector2D centre;
    HostGetViewCenter(gHostCallback, HostAddress(centre));
    const Vector3D position(centre.x, centre.y, 0);
    const std::array<double, 3> white{1.0, 1.0, 1.0};
    const intptr_t light =
        HostCreateLight(gHostCallback, HostAddress(position), kDirectionalLight, 1,
                        kNewLightBrightness, HostAddress(white), kNewLightFlag);
    if (light != 0)
        HostRecordUndoCreate(gHostCallback, light);
    return light;
}

void AimAtTheSun(const SolarSettings& settings) {
    const intptr_t light = FindOrCreateLight();
    if (light == 0)
        return;
    const SunPosition sun = SolarAzimuthAltitude(SolarMomentOf(settings));
    const TypedValue azimuth(kHalfTurn - (settings.northAngle + sun.azimuth));
    const TypedValue altitude(sun.altitude);
    HostSetObjectVariable(gHostCallback, light, kAzimuthVariable, HostAddress(azimuth));
    HostSetObjectVariable(gHostCallback, light, kAltitudeVariable, HostAddress(altitude));
    HostResetObject(gHostCallback, light);
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    if (action != 3)
        return 0;
    const intptr_t record = FindOrCreateSolarRecord();
    if (record == 0)
        return 0;
    SolarSettings settings = ReadSolarSettings(record);
    if (!RunSolarDialog(settings))
        return 0;
    WriteSolarSettings(record, settings);
    AimAtTheSun(settings);
    return 0;
}
