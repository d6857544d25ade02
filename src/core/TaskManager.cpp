#include "core/TaskManager.h"

#include <algorithm>
#include <utility>
#include "platform/debug/Assert.h"

namespace game {

const SimpleTask* TaskManager::Find(std::string_view name) const {
    for (const SimpleTask& task : _tasks) {
        if (task.Name() == name) return &task;
    }
    return nullptr;
}

bool TaskManager::ContainsTaskInQueue(std::string_view name) const {
    return std::any_of(_tasksToAdd.begin(), _tasksToAdd.end(),
                       [name](const SimpleTask& task) { return task.Name() == name; });
}

bool TaskManager::IsQueuedForRemoval(std::string_view name) const {
    return std::find(_tasksToRemove.begin(), _tasksToRemove.end(), name) != _tasksToRemove.end();
}

void TaskManager::AddTask(std::string_view name, float lifeTime, SimpleTask::TaskMethod method) {
    if (ContainsTask(name) && !ContainsTaskInQueue(name)) return;
    if (_isRuntime) {
        _tasksToAdd.emplace_back(std::string(name), lifeTime, std::move(method));
        return;
    }
    // A live task of that name wins over the new one (it can only be live here if a copy is
    // also waiting in the queue).
    if (ContainsTask(name)) return;
    _tasks.emplace_back(std::string(name), lifeTime, std::move(method));
}

void TaskManager::RemoveTask(std::string_view name) {
    if (!ContainsTask(name)) return;
    if (_isRuntime) {
        _tasksToRemove.emplace_back(name);
        return;
    }
    std::erase_if(_tasks, [name](const SimpleTask& task) { return task.Name() == name; });
    // A removal a task method queued for this name is now done; left in the queue it would
    // remove a task the owner adds again before the next update.
    std::erase(_tasksToRemove, name);
}

bool TaskManager::ContainsTask(std::string_view name) const {
    return Find(name) != nullptr;
}

float TaskManager::GetTaskTime(std::string_view name) const {
    const SimpleTask* task = Find(name);
    return task != nullptr ? task->CurrentTime() : 0.0f;
}

std::vector<std::string> TaskManager::GetTasks() const {
    std::vector<std::string> names;
    names.reserve(_tasks.size());
    for (const SimpleTask& task : _tasks) names.push_back(task.Name());
    return names;
}

void TaskManager::UpdateTasks(float time) {
    HB_ASSERT(!_isRuntime,
              "TaskManager::UpdateTasks was called from inside one of its own task methods; "
              "queue the work as a task instead.");
    _isRuntime = true;

    // The first queued task of a name wins; queued copies of a live name are dropped.
    for (SimpleTask& task : _tasksToAdd) {
        if (!ContainsTask(task.Name())) _tasks.push_back(std::move(task));
    }
    _tasksToAdd.clear();

    // Finished tasks and removals queued during the last update leave before any method runs.
    std::erase_if(_tasks, [this](const SimpleTask& task) {
        return task.Finished() || IsQueuedForRemoval(task.Name());
    });
    _tasksToRemove.clear();

    // Methods only fill the queues while _isRuntime is set, so the table does not move here.
    for (SimpleTask& task : _tasks) task.Tick(time);

    _isRuntime = false;
}

}  // namespace game
