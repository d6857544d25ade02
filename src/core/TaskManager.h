#pragma once
// A per-owner table of named tasks. AI code treats a present name as "busy with that activity"
// and the task's method as that activity's per-frame action.
//
// Task methods run while the table is walked, so whatever they add or remove is queued and
// applied at the start of the next UpdateTasks.
#include <string>
#include <string_view>
#include <vector>

#include "core/SimpleTask.h"

namespace game {

class TaskManager {
public:
    // A live task of that name is left alone: adding never restarts or extends an activity.
    void AddTask(std::string_view name, float lifeTime, SimpleTask::TaskMethod method = {});
    // Names that are not live (including ones still waiting to be added) are ignored.
    void RemoveTask(std::string_view name);
    // Tasks still waiting to be added do not count.
    bool ContainsTask(std::string_view name) const;
    // Seconds the live task of that name has run, or 0 when there is none.
    float GetTaskTime(std::string_view name) const;
    std::vector<std::string> GetTasks() const;

    // Owners call this once per frame with the frame delta.
    void UpdateTasks(float time);

private:
    const SimpleTask* Find(std::string_view name) const;
    bool ContainsTaskInQueue(std::string_view name) const;
    bool IsQueuedForRemoval(std::string_view name) const;

    // A handful of tasks per owner: a vector in insertion order beats a map and visits
    // tasks in the same order on every run.
    std::vector<SimpleTask> _tasks;
    std::vector<std::string> _tasksToRemove;
    std::vector<SimpleTask> _tasksToAdd;
    bool _isRuntime = false;
};

}  // namespace game
