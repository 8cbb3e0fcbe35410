/*
 * Passes script capture, playback and dumping on to the model behind a handle. An unknown handle
 * makes the calls return false, or 0 for the string dump. Unlike the building calls, none of these
 * writes to the flight record.
 */
#include "QslModelRegistry.h"
#include "QslNumberText.h"
#include "qsl/QslModel.h"
#include "qsl/qsl.h"

namespace {

QslModel* Lookup(unsigned long handle) {
    return QslModelRegistry::instance().Lookup(handle);
}

} // namespace

bool qslStartCapture(unsigned long handle, const char* name) {
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->captureInit(name);
}

bool qslEndCapture(unsigned long handle) {
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->captureClose();
}

bool qslStartPlayback(unsigned long handle, const char* name) {
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->playbackStart(name);
}

bool qslStartPlaybackFromString(unsigned long handle, std::string& text) {
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->playbackStartFromString(text);
}

bool qslDump2ScriptFile(unsigned long handle, const char* name) {
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->Dump2ScriptFile(name, false);
}

int qslDump2String(unsigned long handle, std::string* text) {
    const QslModelCall model(QslModelRegistry::instance().Find(handle));
    // A null text is refused here because the string is dereferenced below for its length. A
    // return of 0 can therefore mean a missing model or a missing string.
    if (model == nullptr || text == nullptr)
        return 0;
    QslCaptureVCR writer;
    model->GetCommandString(writer, text);
    return QslLength(*text);
}
