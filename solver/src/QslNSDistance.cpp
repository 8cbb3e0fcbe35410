/*
 * Keeps a node at a set distance from the line of a segment. Create pairs the segment's tracker
 * with a parallel line through the node, and two DFs let either line move while the other guides
 * it. Solve walks those DFs and then the ones that turn the segment's line, returning the first
 * workable move, and Adjust carries that move out on the geometry. A node-to-node distance to one
 * end of the segment can act as a substitute; while Delegates() holds, Solve, Adjust and the
 * orientation are passed on to it.
 */
#include "qsl/QslNSDistance.h"

#include <algorithm>
#include <utility>

#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

// mpModel is set only near the end of Create, so a refused dimension skips the model calls. The
// two DFs are made together, which is why testing mpDF1 covers both. mpOwnTracker is null when the
// parallel line belongs to the node, and that line is left alone.
QslNSDistance::~QslNSDistance() {
    if (mpModel != nullptr) {
        mpModel->RemoveCondition(this);
        mpModel->RemoveDimension(this);
    }
    if (mpDF1 != nullptr) {
        delete mpDF1;
        delete mpDF2;
    }
    delete mpOwnTracker;
}

QslNode* QslNSDistance::Node() const {
    return static_cast<QslNode*>(mpStart);
}

QslSegment* QslNSDistance::Segment() const {
    return static_cast<QslSegment*>(mpEnd);
}

// Reads through mpDF2, so it works only once Create has made the DFs.
QslLinTracker* QslNSDistance::SegmentTracker() const {
    return static_cast<QslLinTracker*>(mpDF2->mpTracker);
}

QslLinTracker* QslNSDistance::ParallelTracker() const {
    return static_cast<QslLinTracker*>(mpDF1->mpTracker);
}

unsigned long QslNSDistance::Create(QslModel* model, QslNode* node, QslSegment* segment) {
    auto* carrier = dynamic_cast<QslLinTracker*>(segment->GetTracker());
    // A segment whose tracker is not linear is refused, and so is a node that already belongs to
    // that tracker. Nothing has been stored by then, so the object stays as it was.
    if (carrier == nullptr || node->BelongTo(carrier)) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = node;
    mpEnd = segment;
    const unsigned long handle = model->AddDimension(this);
    if (handle == 0) {
        model->SetError(QSL_UNKNOWN_OBJECT);
        return 0;
    }
    // A parallel line that the node already has is shared. Otherwise one is made and kept in
    // mpOwnTracker, which marks it for deletion by this object.
    auto* parallel = dynamic_cast<QslLinTracker*>(node->GetParallelTracker(carrier));
    if (parallel == nullptr)
        parallel = mpOwnTracker = new QslLinTracker(model, node, carrier);
    // The two DFs mirror each other: the first moves the parallel line with the segment's line as
    // guide, the second the reverse. They must exist before CreateDFs, which reads both trackers
    // through them.
    mpDF1 = new QslDF(nullptr, parallel, carrier);
    mpDF2 = new QslDF(nullptr, carrier, parallel);
    CreateDFs();
    mpModel = model;
    node->AddDimaint(this);
    segment->AddDimaint(this);
    CalculateOrientation();
    model->AddCondition(this);
    return handle;
}

void QslNSDistance::CreateDFs() {
    QslLinTracker* carrier = SegmentTracker();
    QslLinTracker* parallel = ParallelTracker();
    // Room is asked for two entries per node, so a line with three nodes gets six. GetNextDF
    // relies on the two entries of a node being neighbours.
    DFLayout layout(this, mNodeDFs, 2 * static_cast<std::size_t>(carrier->GetNumOfNodes()));
    for (int i = 0; i < carrier->GetNumOfNodes(); ++i) {
        QslNode* node = carrier->GetNode(static_cast<short>(i));
        layout.Add(node, carrier, parallel);
        layout.Add(node, carrier, parallel);
    }
}

// After the two line moves come the segment tracker's node DFs, each node twice: the first of a
// later pair turns the line through the node's contact circles, the other entries turn it about
// the node.
QslDF* QslNSDistance::GetNextDF(QslDF* df, bool* twin) {
    *twin = false;
    if (df == nullptr)
        return mpDF1;
    if (df == mpDF1)
        return mpDF2;
    if (df == mpDF2) {
        QslTracker* carrier = SegmentTracker();
        // The line may turn only while it is free and has no alignment, so otherwise the walk ends
        // at mpDF2. IsLastDF repeats this test and has to change with it. The contact circles are
        // collected here because Solve and Adjust use mCirContacts for the entries that follow.
        if (carrier->GetAlignment() != QSL_EMPTY || carrier->GetStatus() != QSL_FREE ||
            mNodeDFs.empty())
            return nullptr;
        carrier->GetCirContacts(mCirContacts);
        return mNodeDFs.data();
    }
    QslDF* begin = mNodeDFs.data();
    QslDF* end = begin + mNodeDFs.size();
    if (df < begin || df >= end || df + 1 == end)
        return nullptr;
    // For nodes A and B the entries run A, A, B, B. The first A is returned above with twin false,
    // and the second A is followed by B, so twin is false again. The first B is followed by its
    // double, so twin is true.
    QslDF* next = df + 1;
    *twin =
        next + 1 != end && next[1].mpNode == next->mpNode && next[1].mpTracker == next->mpTracker;
    return next;
}

bool QslNSDistance::IsLastDF(QslDF* df) const {
    QslTracker* carrier = mpDF2->mpTracker;
    if (df == mpDF2)
        return carrier->GetAlignment() != QSL_EMPTY || carrier->GetStatus() != QSL_FREE;
    return !mNodeDFs.empty() && df == &mNodeDFs.back();
}

QslDimSolution* QslNSDistance::Solve(QslDF* df) {
    if (Delegates())
        return mpImplementationDim->Solve(df);
    bool twin = false;
    // Starting behind df lets a caller resume the search: null begins at mpDF1, and the DF of an
    // earlier solution carries on after it.
    for (QslDF* p = GetNextDF(df, &twin); p != nullptr; p = GetNextDF(p, &twin)) {
        auto* tracker = static_cast<QslLinTracker*>(p->mpTracker);
        // A line that turns about the measured node keeps its distance to that node, so it is
        // passed over just like a fixed one.
        if (tracker->GetStatus() == QSL_FIXED || tracker->GetPivot() == Node())
            continue;
        // A twin entry is solved without a pivot node and needs at least one contact circle. Its
        // retryable code leads Adjust to the branch that uses the contacts.
        if (twin) {
            if (mCirContacts.empty())
                continue;
            if (QslTrackerSolution* ts = tracker->Solve(p->mpGuide, nullptr, false))
                return new QslDimSolution(p, ts, QSL_OP_RETRYABLE);
            continue;
        }
        const bool nodeDF = p != mpDF1 && p != mpDF2;
        if (QslTrackerSolution* ts = tracker->Solve(p->mpGuide, p->mpNode, nodeDF))
            return new QslDimSolution(p, ts, static_cast<OpCode>(ts->mKind));
    }
    return nullptr;
}

void QslNSDistance::RefitOwnTracker() {
    line& own = mpOwnTracker->GetLine();
    // The order matters: this assignment takes the segment's whole line, so done second it would
    // overwrite what the node's point has set.
    own = SegmentTracker()->GetLine();
    own = Node()->GetPoint();
}

bool QslNSDistance::Adjust(QslDimSolution* solution) {
    if (Delegates())
        return mpImplementationDim->Adjust(solution);
    QslDF* df = solution->GetDF();
    line& segmentLine = SegmentTracker()->GetLine();
    const double value = GetValue(nullptr);
    if (solution->mOpCode == QSL_OP_FOLLOW) {
        angle direction = Segment()->GetAngle();
        angle right(90.0);
        // mbOrientation holds the node's side. The parallel line is set off towards that side and
        // the segment's line away from it, so the sign flips with the DF. With a direction of 30
        // degrees, a right angle of 90 and mbOrientation true, mpDF1 heads for 120 degrees and
        // mpDF2 for -60.
        const bool plus = (df == mpDF1) == mbOrientation;
        angle towards = plus ? direction + right : direction - right;
        if (df == mpDF1) {
            g_point base(Segment()->GetStart()->GetPoint() & towards & value);
            line& parallel = ParallelTracker()->GetLine();
            parallel = segmentLine;
            parallel = base;
        } else {
            // Here the node stays put and the segment's line is set off from it. The own parallel
            // line is copied from the segment's line, so it is refitted only after that line has
            // moved.
            g_point base(Node()->GetPoint() & towards & value);
            static_cast<QslLinTracker*>(df->mpTracker)->GetLine() = base;
            if (mpOwnTracker != nullptr)
                RefitOwnTracker();
        }
        return true;
    }
    // Taken from the line as it stands, before either branch below replaces it.
    g_point foot(segmentLine & Node()->GetPoint());
    // The pivot named by the solution goes before the DF's own node. With neither, the method
    // gives up before it has changed anything.
    QslNode* pivot = solution->mpPivot != nullptr ? solution->mpPivot : df->mpNode;
    if (pivot == nullptr)
        return false;
    // A line lies at the wanted distance from the node exactly when it touches the circle of that
    // radius around it, so both branches build their line from this circle.
    circle reach(Node()->GetPoint(), value);
    if (solution->mOpCode == QSL_OP_TURN) {
        segmentLine = line(reach & pivot->GetPoint() & foot);
    } else {
        g_point centre = QslLinTracker::GetSafeCenter(mCirContacts);
        segmentLine = line(reach & centre & foot);
    }
    QslNode* other = Segment()->GetOtherNode(pivot);
    // The far node is moved only when it lies on a single tracker, since a second one would also
    // have a claim on its place. The single equals sign in the condition below is an assignment,
    // and its result decides whether the node moves.
    if (other != nullptr && other->GetNumOfTrackers() == 1 && !(pivot->GetPoint() == reach)) {
        geolist_ref crossings = reach % segmentLine;
        g_point nearest = other->GetPoint();
        if (nearest = crossings)
            other->GetPoint() = nearest;
    }
    return true;
}

void QslNSDistance::SetStatus(QSLStatusType status, QslDF*) {
    // The own line is refitted before the base class handles the fixed status, so that it is fixed
    // where the node is now.
    if (mbEnabled && status == QSL_FIXED && mpOwnTracker != nullptr)
        RefitOwnTracker();
    QslSSDistance::SetStatus(status, nullptr);
}

double QslNSDistance::GetImplementedValue() const {
    if (mbUseImplementationDim && mpImplementationDim != nullptr)
        return mpImplementationDim->GetImplementedValue();
    return GeoDistance(Node()->GetPoint(), Segment()->GetTracker()->GetGeometry());
}

QslNode* QslNSDistance::GetOtherNode(QslNode* node) const {
    // Only one end of this distance is a node: null asks for that node, and a given node has no
    // counterpart.
    return node == nullptr ? Node() : nullptr;
}

void QslNSDistance::CalculateOrientation() {
    if (Delegates()) {
        mpImplementationDim->CalculateOrientation();
        return;
    }
    // Adjust uses this side to choose the direction of its offset, so it has to be recomputed when
    // the node or the segment is replaced, as Update does.
    mbOrientation = Node()->GetPoint() < Segment()->GetGeometry();
}

int QslNSDistance::GetNumOfEquations() const {
    if (!mbEnabled)
        return 0;
    if (mpOwnTracker == nullptr)
        return 1;
    // An own parallel line without an alignment brings a second equation; a line shared with the
    // node or an aligned one does not.
    return mpOwnTracker->GetAlignment() != QSL_EMPTY ? 1 : 2;
}

void QslNSDistance::Update(QslEntity*, QslEntity*) {
    auto* carrier = static_cast<QslLinTracker*>(Segment()->GetTracker());
    auto* parallel = dynamic_cast<QslLinTracker*>(Node()->GetParallelTracker(carrier));
    // The node may have gained or lost a parallel line. If it has one now, the own line is dropped
    // in its favour; if it has none and no own line exists, one is made. An own line stays in use
    // while the node offers nothing else.
    if (parallel != mpDF1->mpTracker) {
        QslLinTracker* use = nullptr;
        if (parallel != nullptr && mpOwnTracker != nullptr) {
            delete std::exchange(mpOwnTracker, nullptr);
            use = parallel;
        } else if (parallel == nullptr && mpOwnTracker == nullptr) {
            use = mpOwnTracker = new QslLinTracker(mpModel, Node(), carrier);
        }
        if (use != nullptr) {
            mpDF1->mpTracker = use;
            mpDF2->mpGuide = use;
        }
    }
    // Set before CreateDFs, which reads the segment's line through mpDF2.
    mpDF2->mpTracker = carrier;
    mpDF1->mpGuide = carrier;
    CreateDFs();
    CalculateOrientation();
    mbImplementable = Node()->IsMovable() || Segment()->IsMovable();
}

bool QslNSDistance::IsConditionImplemented() {
    // A disabled distance counts as met.
    if (!mbEnabled)
        return true;
    return GeoEQ(GetValue(nullptr), GeoDistance(Node()->GetPoint(), Segment()->GetGeometry()));
}

QslNNDistance* QslNSDistance::AllocateImplementationDim() {
    return new QslNNDistance;
}

void QslNSDistance::SetupImplementationDim(QslNNDistance* implementation, bool first) {
    // The first substitute frees and disables this distance, after which GetNumOfEquations gives 0
    // for it. A later substitute finds that already done.
    if (first) {
        QslSSDistance::SetStatus(QSL_FREE, nullptr);
        SetEnabled(false);
    }
    implementation->SetValue(mValue, QSL_EQUAL);
}

QslNNDistance* QslNSDistance::MakeImplementation(QslNode* end) {
    QslNNDistance* implementation = AllocateImplementationDim();
    // Create returns 0 on failure; the new object is then deleted here and the caller gets null.
    if (implementation->Create(mpModel, Node(), end, false) != 0)
        return implementation;
    delete implementation;
    return nullptr;
}

QslDimension* QslNSDistance::CreateImplementationDim(bool* addToModel) {
    if (mpImplementationDim != nullptr || mpImplementationNode != nullptr || Node() == nullptr)
        return nullptr;
    QslNode* start = Segment()->GetStart();
    QslNode* end = Segment()->GetEnd();
    g_point& at = Node()->GetPoint();
    // The nearer end is picked. The comparison is strict, so distances of 4 and 4 pick the end
    // node.
    mpImplementationNode =
        GeoDistance(at, start->GetPoint()) < GeoDistance(at, end->GetPoint()) ? start : end;
    QslNNDistance* implementation = MakeImplementation(mpImplementationNode);
    if (implementation == nullptr) {
        // Reset so that the guard at the top lets a later call try again.
        mpImplementationNode = nullptr;
        return nullptr;
    }
    SetupImplementationDim(implementation, true);
    implementation->SetOwner(this);
    *addToModel = false;
    mpImplementationDim = implementation;
    return implementation;
}

// Moves the substitute to the segment's other end, once. After success the node field is null, and
// after a failed attempt the dimension field is null, so a further call returns null either way.
QslDimension* QslNSDistance::UpdateImplementationDim() {
    if (mpImplementationDim == nullptr || mpImplementationNode == nullptr)
        return nullptr;
    mpImplementationNode = Segment()->GetOtherNode(mpImplementationNode);
    delete std::exchange(mpImplementationDim, nullptr);
    QslNNDistance* implementation = MakeImplementation(mpImplementationNode);
    if (implementation == nullptr)
        return nullptr;
    mpImplementationNode = nullptr;
    SetupImplementationDim(implementation, false);
    implementation->SetOwner(this);
    mpImplementationDim = implementation;
    return implementation;
}

void QslNSDistance::RemoveImplementationDim() {
    QslCondition::RemoveImplementationDim();
    // Takes back what the first SetupImplementationDim did. Clearing the node also lifts one of
    // the two conditions that stop CreateImplementationDim.
    SetEnabled(true);
    mStatus = QSL_FREE;
    mpImplementationNode = nullptr;
}
