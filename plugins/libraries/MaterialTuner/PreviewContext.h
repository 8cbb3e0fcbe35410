// The live preview of the shader dialog: the module's copy of the host's
// preview context, refreshed at every call and event and handed back when
// the user changes it, and the seven preview controls that show it.
#pragma once

#include "ShaderParameterRecords.h"

#include <cstddef>
#include <cstdint>

namespace MaterialTuner {

// The item ids of the preview controls; all 0 when the dialog has none.
struct PreviewControlIds {
    int32_t group = 0;
    int32_t caption = 0;
    int32_t firstRadio = 0;
    int32_t secondRadio = 0;
    int32_t firstCheck = 0;
    int32_t secondCheck = 0;
    int32_t status = 0;

    bool Exist() const { return group != 0; }
};

// The host's context (code 3502) into the module's copy; the copy stays as
// it was when the host does not answer.
void RefreshContext();
// The module's copy back to the host (code 3503).
void SendContext();
uint8_t ContextByte(ShaderParameters::ContextOffset offset);
void SetContextByte(ShaderParameters::ContextOffset offset, bool on);
int16_t ContextShort(ShaderParameters::ContextOffset offset);

// Creates the preview controls from item first on, below item first - 2,
// and stores their ids.
void CreatePreviewControls(intptr_t dialog, int32_t first, PreviewControlIds& ids);
// Sets the radios and check boxes from the context.
void SetPreviewControls(intptr_t dialog, const PreviewControlIds& ids);
// Centres the dialog over the preview area when the context asks for it.
void PlaceOverPreview(intptr_t dialog);
// A click on a preview control: the context follows it and goes back to the
// host; true when the click asks for a preview.
bool PreviewControlEvent(intptr_t dialog, const PreviewControlIds& ids, int32_t item);

} // namespace MaterialTuner
