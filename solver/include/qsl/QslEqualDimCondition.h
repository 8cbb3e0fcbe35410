#pragma once

#include <cstdint>
#include <vector>

#include "qsl/QslCondition.h"
#include "qsl/QslDimension.h"
#include "qsl/QslSerialOrder.h"

class QslModel;

// Keeps a chain of dimensions equal to one another without fixing their common value. The
// members are solved disabled; when they measure different values the condition pass gives them
// one common value: the value of the one enabled member, else the mean of the measured values,
// then each measured value in turn.
class QslEqualDimCondition : public QslCondition {
public:
    QslEqualDimCondition() = default;
    QslEqualDimCondition(const QslEqualDimCondition&) = delete;
    QslEqualDimCondition& operator=(const QslEqualDimCondition&) = delete;
    // Every remaining member is let go and reset to a reference.
    ~QslEqualDimCondition() override;

    // Disables the members but the driver.
    void RemoveImplementationDim() override;
    // Every member measures what the first one measures.
    bool IsConditionImplemented() override;
    // Gives the members the driver's value, or the mean of their values; null when two members
    // are enabled. more says whether a search must follow.
    QslDimension* CreateImplementationDim(bool* more) override;
    // The next recorded value for every member; null without a driverless implementation or once
    // every value was tried.
    QslDimension* UpdateImplementationDim() override;
    // Lists the members that are not yet dimensions of the model.
    void AddImplementationToDimensions(QslModel* model) override;

    // Adds the dimension and the dimension it was made equal to.
    void AddDimension(QslDimension* dimension);
    // Takes the dimension out. A destroyed one's followers are made equal to another member; the
    // followers of one that leaves go with it into a chain of their own. A chain left with fewer
    // than two members drops itself from the model and is deleted.
    void RemoveDimension(QslDimension* dimension, bool deleting);
    // Takes over the other chain's members; the other is left empty.
    void Merge(QslEqualDimCondition* other);
    bool Contains(QslDimension* dimension) const {
        return dimension != nullptr && mDimensions.count(dimension) != 0;
    }
    const QslSet<QslDimension*, QslSerialOrder>& GetDimensions() const { return mDimensions; }

private:
    void SetAll(double value);
    // Re-points the members that were equal to the destroyed dimension.
    void Repoint(QslDimension* destroyed, QslDimension* replacement);
    // Below two members: out of the model and deleted.
    void DissolveWhenSmall(QslModel* model);

    QslDimension* mpDriver = nullptr;
    QslSet<QslDimension*, QslSerialOrder> mDimensions;
    std::int16_t mTryIndex = 0;
    QslVector<double> mValues;
    // Nested removals of followers leave the dissolving to the outermost one.
    int mRemoving = 0;
};
