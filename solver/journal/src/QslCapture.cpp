#include "journal/QslCapture.h"

#include <fstream>

#include "qsl/QslModel.h"

QslCapture::QslCapture() = default;

QslCapture::~QslCapture() = default;

std::string QslCapture::getDimaintWeightLine(unsigned long) {
    return {};
}

void QslCapture::SetModel(QslModel* model) {
    mpModel = model;
    mpNamesManager = model != nullptr ? model->GetNamesManager() : nullptr;
}

// Journals are written byte for byte: the line ends are the builders' and writeln's own.
bool QslCapture::open(std::string name) {
    if (mFile.is_open())
        return false;
    return mFile.open(name, std::ios::out | std::ios::trunc | std::ios::binary) != nullptr;
}

// A journal already open stays the one that capture goes on in; replaying a second time would
// rebuild its objects again. The flag is set only once the journal is open for appending, so
// that the replayed operations write nothing and a failed start leaves capture off.
bool QslCapture::init(std::string name) {
    if (mFile.is_open() || mpModel == nullptr)
        return false;
    mbActive = false;
    if (std::ifstream(name, std::ios::binary).is_open() && !mpModel->playbackStart(name.c_str()))
        return false;
    mbActive = mFile.open(name, std::ios::out | std::ios::app | std::ios::binary) != nullptr;
    return mbActive;
}

bool QslCapture::close() {
    mbActive = false;
    return mFile.close() != nullptr;
}

bool QslCapture::writeln(std::string_view line) {
    return mFile.writeLine(line);
}

bool QslCapture::isActive() {
    return mbActive;
}
