#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"

class QslCirTracker;
class QslEntity;
class QslLinTracker;
class QslNode;

// The positions and loci a solving step changes, so that a step that fails is taken back at the
// cost of what it moved rather than of the whole model. While a list records, a node or tracker
// lists what it held before its first change in the step; nodes and trackers made during the
// step are not listed, and one deleted during the step leaves the list.
class QslUndoList {
public:
    QslUndoList() = default;
    QslUndoList(const QslUndoList&) = delete;
    QslUndoList& operator=(const QslUndoList&) = delete;
    ~QslUndoList() { Stop(); }

    // Records a new step from here; one list records at a time.
    void Begin();
    // Puts every listed node and tracker back as it was at Begin and stops recording.
    void Undo();
    // Stops recording and keeps the changes.
    void Stop();

    // The stamp of the step being recorded, 0 when no list records.
    static std::uint64_t Stamp() { return mpRecording != nullptr ? mStamp : 0; }
    // Lists the entity with what it holds now and marks it listed for the step; callers ask
    // QslEntity::IsUnlisted() first, so an entity is listed once a step.
    static void Keep(QslNode* node, const g_point& position);
    static void Keep(QslLinTracker* tracker, const line& locus);
    static void Keep(QslCirTracker* tracker, const circle& locus);
    // A deleted entity leaves the list of the step.
    static void Forget(QslEntity* entity);

private:
    std::vector<std::pair<QslNode*, g_point>> mNodes;
    std::vector<std::pair<QslLinTracker*, line>> mLines;
    std::vector<std::pair<QslCirTracker*, circle>> mCircles;

    static inline QslUndoList* mpRecording = nullptr;
    static inline std::uint64_t mStamp = 0;
};
