/*
 * Moves the helix settings between the object's parameter record and a HelixParameters value. Both
 * directions look the record up afresh, and a field that cannot be read keeps the struct's
 * default. Reading also has a visible effect: it sets which of turns and pitch the user can edit.
 */
#include "HelixParameters.h"

#include "AttachedRecord.h"
#include "HelixFields.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ParameterFields.h"
#include "ParameterRecord.h"
#include "TXString.h"

#include <string>

namespace {

// Enables the given one of turns (field 2) and pitch (field 3) and disables
// the other.
void EnableGiven(intptr_t object, bool pitchGiven) {
    HostEnableObjectParameter(gHostCallback, object, kHelixPitchField, pitchGiven);
    HostEnableObjectParameter(gHostCallback, object, kHelixTurnsField, !pitchGiven);
}

} // namespace

HelixParameters ReadHelixParameters(intptr_t object) {
    HelixParameters p;
    intptr_t record = 0, format = 0;
    if (!FindParameterRecord(gHostCallback, object, record, format))
        return p;
    const AttachedRecord fields(record);
    // A mode that cannot be read as text gives the turns, as without record.
    std::string mode;
    ReadTextField(fields, kHelixModeField, mode);
    // The comparison ignores case, so "pitch" selects the pitch as "Pitch" does; any other text
    // selects the turns.
    const bool pitchText = TXString(mode.c_str()).CompareNoCase(kHelixPitchMode) == 0;
    ReadRealField(fields, kHelixPitchField, p.pitch);
    ReadRealField(fields, kHelixTurnsField, p.turns);
    EnableGiven(object, pitchText);
    ReadRealField(fields, kHelixAngleField, p.angle);
    ReadRealField(fields, kHelixFirstRadiusField, p.firstRadius);
    ReadRealField(fields, kHelixSecondRadiusField, p.secondRadius);
    ReadBooleanField(fields, kHelixFirstFlagField, p.firstFlag);
    ReadBooleanField(fields, kHelixTurnsOnlyField, p.turnsOnly);
    // The flag overrides the mode text, so the enabling done above is reversed. With mode "Pitch"
    // and the flag set, the pitch is enabled first, then the turns instead, and pitchMode ends
    // false.
    if (p.turnsOnly)
        EnableGiven(object, false);
    p.pitchMode = pitchText && !p.turnsOnly;
    return p;
}

void WriteHelixParameters(bool pitchMode, double turns, double pitch, intptr_t object) {
    intptr_t record = 0, format = 0;
    if (!FindParameterRecord(gHostCallback, object, record, format))
        return;
    AttachedRecord fields(record);
    // The mode passed in may differ from the stored text: when the turns-only flag overrode
    // "Pitch", this stores "Turns".
    WriteTextField(fields, kHelixModeField, HelixModeText(pitchMode));
    WriteRealField(fields, kHelixPitchField, pitch);
    WriteRealField(fields, kHelixTurnsField, turns);
}
