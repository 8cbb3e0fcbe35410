/*
 * Adds distances, constraints, angular and radial dimensions to a model, and reads or changes
 * their values and weights. The adding and setting calls write their arguments to the flight
 * record before the lookup, so calls on unknown handles are recorded as well. The reading calls
 * are not recorded and share the helper Get, which turns a failure into an empty value plus an
 * error code. Adding returns the new handle, or 0 if there is no model.
 */
#include <string>

#include "QslFlightRecord.h"
#include "QslModelRegistry.h"
#include "qsl/QslModel.h"
#include "qsl/qsl.h"

namespace {

QslModelRegistry& Models() {
    return QslModelRegistry::instance();
}

// Runs a model getter; on an unknown model or a failing getter the process-wide error becomes 2
// and the empty result is returned.
template <typename Value, typename Getter>
Value Get(unsigned long handle, unsigned long object, Getter getter) {
    Value value{};
    const QslModelCall model(Models().Lookup(handle));
    if (model != nullptr && getter(*model, object, value))
        return value;
    Models().SetLastError(QSL_UNKNOWN_MODEL);
    // A fresh value is returned because a failing getter may already have written to the first
    // one. As 0 or an empty text can also be a real answer, only the error code tells the two
    // apart, and success does not clear an older code.
    return Value{};
}

} // namespace

unsigned long qslAddDistance(unsigned long handle, unsigned long first, unsigned long second,
                             QSLEntityType type, int weight) {
    QslFlightRecord::Write(8, handle, first, second, type, weight);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->CreateDistance(first, second, type, weight) : 0;
}

unsigned long qslAddConstraint(unsigned long handle, unsigned long first, unsigned long second,
                               unsigned long third, QSLEntityType type, int weight) {
    // The record keeps the caller's order of arguments, while CreateConstraint takes the type
    // first.
    QslFlightRecord::Write(9, handle, first, second, third, type, weight);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->CreateConstraint(type, first, second, third, weight) : 0;
}

unsigned long qslAddAngular(unsigned long handle, unsigned long first, unsigned long second,
                            unsigned long third, unsigned long fourth, int weight) {
    QslFlightRecord::Write(1, handle, first, second, third, fourth, weight);
    const QslModelCall model(Models().Lookup(handle));
    if (model == nullptr)
        return 0;
    // A second handle of 0 selects the form for a single object. With first 7 and second 0, the
    // model is given just 7 and the weight; third and fourth are recorded but otherwise ignored.
    if (second == 0)
        return model->CreateAngular(first, weight);
    return model->CreateAngular(first, second, third, fourth, weight);
}

unsigned long qslAddRadial(unsigned long handle, unsigned long circle, int weight) {
    QslFlightRecord::Write(10, handle, circle, weight);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->CreateRadial(circle, weight) : 0;
}

bool qslSetDimensionValue(unsigned long handle, unsigned long dimension, double value,
                          QSLDimensionType type) {
    // The three overloads of this function use different record numbers, so that a value, a text
    // and a source handle stay distinct in the record.
    QslFlightRecord::Write(12, handle, dimension, value, type);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr && model->SetDimensionValue(dimension, value, type);
}

bool qslSetDimensionValue(unsigned long handle, unsigned long dimension, std::string& text) {
    QslFlightRecord::Write(13, handle, dimension, text);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr && model->SetDimensionValue(dimension, text);
}

bool qslSetDimensionValue(unsigned long handle, unsigned long dimension, unsigned long source) {
    QslFlightRecord::Write(14, handle, dimension, source);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr && model->SetDimensionValue(dimension, source);
}

double qslGetDimensionValue(unsigned long handle, unsigned long dimension) {
    return Get<double>(handle, dimension, [](QslModel& model, unsigned long h, double& value) {
        return model.GetDimensionValue(h, value);
    });
}

std::string qslGetDimensionValueString(unsigned long handle, unsigned long dimension) {
    return Get<std::string>(handle, dimension,
                            [](QslModel& model, unsigned long h, std::string& text) {
                                return model.GetDimensionValue(h, text);
                            });
}

void qslSetWeight(unsigned long handle, unsigned long dimaint, int weight) {
    QslFlightRecord::Write(29, handle, dimaint, weight);
    // An unknown model is passed over without a result, as the function returns nothing.
    if (const QslModelCall model{Models().Lookup(handle)})
        model->SetWeight(dimaint, weight);
}

int qslGetWeight(unsigned long handle, unsigned long dimaint) {
    // Adapts the pointer parameter of GetWeight to the reference that Get hands to its getters.
    return Get<int>(handle, dimaint, [](QslModel& model, unsigned long h, int& weight) {
        return model.GetWeight(h, &weight);
    });
}
