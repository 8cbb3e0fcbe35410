#pragma once

#include <cstdint>
#include <string>

#include "qsl/QSLStatusType.h"

class QslDF;
class QslDimension;
class QslModel;
class QslNode;
class QslPrimitive;
class QslTracker;
class g_point;
class line;

// How two tangent circles lie: apart, the first inside the second, or the first around it.
enum QslTangentAttribute : std::int32_t {
    TangentNone = 0,
    TangentOutside = 1,
    TangentInside = 2,
    TangentEnvelops = 3,
};

// What the tangency kinds share besides their distance: the two primitives, the double-tangency
// degrees of freedom, the tangencies found solved earlier in the same step, the side flags handed
// to the geometry library, and the status of a circle held at its radius for a while.
class QslTangent {
public:
    // A tracker status that is not saved.
    static constexpr int kNothingSaved = 8;

    QslTangent() = default;
    QslTangent(const QslTangent&) = default;
    QslTangent& operator=(const QslTangent&) = default;
    virtual ~QslTangent() = default;

    virtual unsigned long Create(QslModel* model, QslPrimitive* first, QslPrimitive* second) = 0;
    // The side flag of a tangency with a line; a pair of circles has none (true).
    virtual bool GetOrientation() { return true; }
    virtual QslTangentAttribute GetConfiguration() { return TangentNone; }
    // Gives the circle held at its radius its saved status back.
    virtual void RestoreStatus(QslNode* node) = 0;

    QslPrimitive* GetPrimitive1() const { return mpPrimitive1; }
    QslPrimitive* GetPrimitive2() const { return mpPrimitive2; }
    // The tangency as a dimension: its status with all its tracker updates.
    void SetStatus(QSLStatusType status);
    // Counts as solved without telling its trackers.
    void MarkAsSolved();
    void UpdateOtherTangent(QSLStatusType status);
    QslDimension* GetOtherTangentDim1() const;
    QslDimension* GetOtherTangentDim2() const;
    QslDimension* AsDimension() const;

protected:
    // The keyword for the circle being built against its partner: "OUTSIDE", or "INSIDE" and
    // "ENVELOPS" from the first circle's side; empty for no pair of circles.
    static std::string SetConfiguration(bool first, QslTangentAttribute attribute);
    // Whether the point lies left of the way from the circle's centre to its foot on the line.
    static bool IsLeftOfFoot(g_point& point, g_point& centre, line& l);
    // Undoes a radius hold before a status or a search that starts from the DF's node.
    void StatusGuard(QslDF* df);
    // Holds a circle at its radius: status 7 from 1, else 6; a circle held so already stays.
    void HoldRadius(QslTracker* circle);
    void Restore(QslTracker* circle);

    QslPrimitive* mpPrimitive1 = nullptr;
    QslPrimitive* mpPrimitive2 = nullptr;
    QslDF* mpTangentDF1 = nullptr;
    QslDF* mpTangentDF2 = nullptr;
    QslTangent* mpOtherTangent1 = nullptr;
    QslTangent* mpOtherTangent2 = nullptr;
    bool mbLeft = false;
    bool mbSameDirection = false;
    int mSavedStatus = kNothingSaved;
};
