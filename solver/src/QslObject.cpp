/*
 * Gives every object a serial number of its own, copies included; assignment takes over only the
 * model pointer, and structure changes pass to that model if set.
 */
#include "qsl/QslObject.h"

#include "qsl/QslModel.h"

namespace {

std::uint64_t NextSerial() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

QslObject::QslObject() : mSerial(NextSerial()) {}

QslObject::QslObject(const QslObject& other) : mpModel(other.mpModel), mSerial(NextSerial()) {}

QslObject& QslObject::operator=(const QslObject& other) {
    mpModel = other.mpModel;
    return *this;
}

void QslObject::NoteStructureChange() const {
    if (mpModel != nullptr)
        mpModel->NoteStructureChange();
}
