#pragma once
// One named activity in a TaskManager: alive for LifeTime seconds, optionally running an action
// on every tick while it lives.
#include <functional>
#include <string>

namespace game {

class SimpleTask {
public:
    // Owners bind a lambda or a member function of themselves.
    using TaskMethod = std::function<void()>;

    SimpleTask(std::string name, float lifeTime, TaskMethod method = {});

    const std::string& Name() const { return _name; }
    float LifeTime() const { return _lifeTime; }        // seconds
    float CurrentTime() const { return _currentTime; }  // seconds lived so far
    bool Finished() const { return _lifeTime <= _currentTime; }

    // The action sees the time lived before this tick.
    void Tick(float time);

private:
    std::string _name;
    float _lifeTime = 0.0f;
    float _currentTime = 0.0f;
    TaskMethod _methodToPlay;
};

}  // namespace game
