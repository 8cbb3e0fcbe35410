// The helix object's parameters, which the helix command writes as defaults.
#pragma once

enum HelixField : int {
    kHelixModeField = 1, // text: "Pitch" (the pitch is given) or "Turns"
    kHelixTurnsField = 2,
    kHelixPitchField = 3,
    kHelixFirstRadiusField = 4,
    kHelixSecondRadiusField = 5,
    kHelixAngleField = 6, // degrees
    kHelixFirstFlagField = 7,
    kHelixTurnsOnlyField = 8, // when set, the turns are given whatever field 1 says
};

inline constexpr const char* kHelixPitchMode = "Pitch";
inline constexpr const char* kHelixTurnsMode = "Turns";

inline const char* HelixModeText(bool pitchMode) {
    return pitchMode ? kHelixPitchMode : kHelixTurnsMode;
}
