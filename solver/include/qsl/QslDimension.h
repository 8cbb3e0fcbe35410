#pragma once

#include <cstddef>
#include <string>

#include "qsl/QSLDimensionType.h"
#include "qsl/QSLStatusType.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimaint.h"

class QslCondition;
class QslDimSolution;
class QslEqualDimCondition;
class QslEntity;
class QslNode;
class QslTracker;

// Base of the dimensional rules: a value kept between two measured entities (one for a radius),
// with a relation. An equality is solved directly; a bound ("bracket", with an optional second
// bound) or "==" keeps the dimension disabled and registers a condition that the condition pass
// checks and, when it fails, implements by switching the dimension to an equality.
class QslDimension : public QslDimaint {
public:
    // The signs of the relations, indexed by QSLDimensionType.
    static const char* const DimensionTypeSigns[8];
    // The degree of freedom that marks a dimension with no further one to offer.
    static QslDF* mpStopDF;

    // Drops the bracket condition, leaves an equal-dimension chain and lets an owning condition
    // forget this dimension.
    ~QslDimension() override;

    void GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) override {
        e1 = GetStart();
        e2 = GetEnd();
        e3 = nullptr;
    }
    // An equality holds within the tolerance; a bracket as IsConditionImplemented says. A
    // reference and "==" never count as implemented.
    bool IsImplemented() const override;
    // True unless an equal dimension is met only within the snap tolerance: its measure then
    // differs from its value by more than rounding. Rounding is allowed 1e-10 of the value (and
    // 1e-10 below 1): the positions of a large model carry errors of 1e-12 of its extent, and a
    // dimension carried again and again onto a value it cannot meet closer keeps the search
    // from ending.
    bool IsExact() const;
    static constexpr double kExactTolerance = 1e-10;
    // The same kind between the same two entities, in either order.
    virtual bool SameAs(QslDimension* other) const;
    // Asks for what steps of the search or the application on the coming dimensions read, in
    // stages two steps apart so that each stage's memory arrives while the steps between run:
    // the trackers of the nodes of the next dimension, the entities of the one three steps ahead
    // and the one five steps ahead itself. Each stage reads only what the stage before asked for.
    // coming(steps) names the dimension that many steps ahead, or null.
    static constexpr std::size_t kFurthestComing = 5;
    template <typename Coming> static void PrefetchComing(Coming coming) {
        PrefetchStages(coming(1), coming(3), coming(kFurthestComing));
    }
    static void PrefetchStages(const QslDimension* next, const QslDimension* later,
                               const QslDimension* latest);
    // Asks for the first kBytes bytes of the measured entities.
    template <std::size_t kBytes> void PrefetchEntities() const;
    // The first bytes of a dimension hold its kind, its switches, its status and its measured
    // entities: what the passes over all dimensions read.
    static constexpr std::size_t kHeadBytes = 96;
    // The bytes to ask for to have a dimension whole: those of a distance between nodes, the
    // commonest kind and one of the largest.
    static const std::size_t kPrefetchBytes;
    virtual QslEntity* GetStart() const { return mpStart; }
    virtual QslEntity* GetEnd() const { return mpEnd; }
    // The tracker the dimension uses for the node; null unless a kind says otherwise.
    virtual QslTracker* GetTracker(QslNode*) const { return nullptr; }
    // The node at the other side from the given one; null unless a kind says otherwise.
    virtual QslNode* GetOtherNode(QslNode*) const { return nullptr; }
    // The tracker at the other side from the given one; null unless a kind says otherwise.
    virtual QslTracker* GetOtherTracker(QslTracker*) const { return nullptr; }
    // A line the dimension records was merged into another line; nothing unless a kind keeps
    // lines that no refresh re-reads.
    virtual void ReplaceTracker(QslTracker*, QslTracker*) {}
    // The direction the dimension keeps from the entity's side; (0, 0) unless a kind says
    // otherwise.
    virtual void GetOrientation(double& dx, double& dy, QslEntity*) const {
        dx = 0;
        dy = 0;
    }
    // Applies a solution whose move the kind makes itself; false unless a kind can.
    virtual bool Adjust(QslDimSolution*) { return false; }
    // The second solution that a kind applies along with its first; null unless a kind has one.
    virtual QslDimSolution* GetExtraSolution() { return nullptr; }
    // The status of the dimension's sides, with the degree of freedom that fixed them.
    virtual void SetStatus(QSLStatusType status, QslDF* df) = 0;
    // The status the sides have from the entities' own fixing: 0 free, 2 both fixed, 5 one.
    virtual QSLStatusType CalculateStatus() const = 0;
    // A new way of meeting the dimension, for the degree of freedom after the given one (null:
    // from the first); null when none is left. The caller owns the solution.
    virtual QslDimSolution* Solve(QslDF* df) = 0;
    // Puts the degree-of-freedom enumeration back to where the solution was found.
    virtual void RestoreDFState(QslDimSolution*) {}
    // The degree of freedom of a double solution over both of the dimension's nodes.
    virtual QslDF* GetDoubleNodeDF() { return nullptr; }
    // The node other than the given one holds its trackers but keep.
    virtual void SetFixedTrackers(QslNode*, QslTracker*) {}
    virtual void CalculateOrientation() = 0;
    // Shares a start or end entity with the other dimension; a missing end shares nothing.
    virtual bool IsAdjacent(QslDimension* other) const;
    // The equations the dimension adds to the model's count: one while enabled.
    virtual int GetNumOfEquations() const { return mbEnabled ? 1 : 0; }
    // The value the geometry has now.
    virtual double GetImplementedValue() const = 0;
    // The target; the measured value of a reference.
    virtual double GetValue(QslDF* df) const;
    // Sets a relation and its value; false, nothing changed, for a value that is not finite or a
    // second bound that contradicts the first. Any relation but "~" first takes the dimension out
    // of its equal-dimension chain;
    // "~" by value only sets the value and enables the dimension (a chain member keeps its chain,
    // any other dimension drops its bracket condition).
    virtual bool SetValue(double value, QSLDimensionType type);
    // Keeps this dimension equal to the other (relation "~"), joining or merging their chains;
    // false for null or this dimension.
    virtual bool SetValue(QslDimension* other);
    // Whether the dimension's value or bracket holds in the current geometry.
    virtual bool IsConditionImplemented() const;
    // Enables a bracket as an equality with a target that meets it; the relations stay.
    virtual void SwitchToEqualence();
    virtual QslDF* GetStopDF() { return mpStopDF; }
    // Whether the degree of freedom is the last one the dimension offers; true unless a kind
    // enumerates more.
    virtual bool IsLastDF(QslDF*) const { return true; }

    // The value string: "12.50", ">=5.00&&<=10.00", "" for a reference.
    std::string GetValueString() const;
    // Adjacency of two dimensions through their trackers and nodes: two that each relate two
    // trackers share one (AA); one that relates two trackers and one that relates a tracker and
    // nodes share the tracker or a node (AN); two that relate nodes share a node, or, on parallel
    // trackers, a line common to a node of each crosses both trackers at right angles (NN).
    static bool IsAdjacentAA(QslDimension* first, QslDimension* second);
    static bool IsAdjacentAN(QslDimension* first, QslDimension* second);
    static bool IsAdjacentNN(QslDimension* first, QslDimension* second);

    // Reads a value string; false, nothing changed, for a text it cannot read or whose numbers
    // are not finite.
    bool SetValue(std::string& text);
    // Whether no number that the value string gives is infinite or not a number (a text that
    // names an object or that cannot be read gives none).
    static bool HasFiniteNumbers(const std::string& text);

    QSLDimensionType GetPrimaryType() const { return mPrimaryType; }
    void SetPrimaryType(QSLDimensionType type) { mPrimaryType = type; }
    QSLDimensionType GetSecondaryType() const { return mSecondaryType; }
    double GetSecondaryValue() const { return mSecondaryValue; }
    QSLStatusType& GetStatus() { return mStatus; }
    void SetStart(QslEntity* start) { mpStart = start; }
    void SetEnd(QslEntity* end) { mpEnd = end; }
    // The condition this dimension implements; null for the dimensions a host asked for.
    QslCondition* GetOwner() const { return mpOwner; }
    void SetOwner(QslCondition* owner) { mpOwner = owner; }
    // The bracket condition the dimension holds while its relation is a bound or "==", or the
    // equal-dimension chain while it is made equal to another dimension.
    QslCondition* GetCondition() const { return mpCondition; }
    void SetCondition(QslCondition* condition) { mpCondition = condition; }
    // The dimension this one was made equal to; null when none.
    QslDimension* GetEqualDim() const { return mpEqualDim; }
    void SetEqualDim(QslDimension* dimension) { mpEqualDim = dimension; }
    // The chain this dimension is a member of; null when none.
    QslEqualDimCondition* GetEqualDimensionChain() const;
    bool IsImplementable() const { return mbImplementable; }
    // An auxiliary dimension that the model deletes in its extra-rule clean-up.
    bool IsExtraRule() const { return mbExtraRule; }
    // Tells the model, if any, so that its clean-up looks for extra rules among its dimensions.
    void SetExtraRule();

protected:
    QslDimension() = default;
    QslDimension(const QslDimension&) = default;
    QslDimension& operator=(const QslDimension&) = default;

    // Whether the measured value meets the bound of the relation (the primary or the secondary).
    bool CheckBracket(double measured, QSLDimensionType type) const;

    // Lays a dimension's list of DFs out anew, one DF after the other, leaving in place each one
    // that stays the same. Kept solutions name DFs by address: before the list first changes, the
    // model lets go of the solutions of the dimension. What the layout does not reach is dropped
    // when it ends.
    class DFLayout {
    public:
        // Room is made for the count once the list changes.
        DFLayout(QslDimension* owner, QslVector<QslDF>& dfs, std::size_t count);
        ~DFLayout();
        DFLayout(const DFLayout&) = delete;
        DFLayout& operator=(const DFLayout&) = delete;

        void Add(QslNode* node, QslTracker* tracker, QslTracker* guide);

    private:
        void Change();

        QslDimension* mpOwner;
        QslVector<QslDF>& mDFs;
        std::size_t mCount;
        std::size_t mPlace = 0;
        bool mbChanged = false;
    };

    // Ordered so that the narrow fields fill the room behind the dimaint's and leave room for
    // the derived ones' behind the last.
    bool mbImplementable = true;
    bool mbExtraRule = false;
    QSLStatusType mStatus = QSL_FREE;
    QSLDimensionType mPrimaryType = QSL_REFERENCE;
    QslEntity* mpStart = nullptr;
    QslEntity* mpEnd = nullptr;
    double mValue = 0;
    double mPrimaryValue = 0;
    double mSecondaryValue = 0;
    QslCondition* mpOwner = nullptr;
    QslCondition* mpCondition = nullptr;
    QslDimension* mpEqualDim = nullptr;
    QSLDimensionType mSecondaryType = QSL_REFERENCE;

private:
    // Drops the bracket condition from the model and deletes it.
    void DropCondition();
    // Out of the chain; the dimensions made equal to this one go with it into a chain of their
    // own. False when it was in none.
    bool LeaveChain();
};
