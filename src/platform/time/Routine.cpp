/*
 * Moves coroutine routines between suspension and resumption. Each awaiter's await_suspend records
 * in the shared RoutineState either the innermost coroutine or the wait it began; Tick later tests
 * that record and Resume continues the leaf. Start attaches the state and runs the routine at once
 * to its first suspension. Finish destroys the root frame, while entries leave _routines only when
 * _ticking is zero, because Tick and StopAll may be walking the list.
 */
#include "platform/time/Routine.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // A finished sub-routine makes its parent the leaf again and jumps straight into it. The
        // root has no continuation, so it is marked finished and control returns to Resume.
        if (p.state) p.state->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = _h.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = _h;
    // The child was created suspended, so returning its handle starts it now, within the same
    // Resume call.
    return _h;
}

void Routine::await_resume() {
    // Rethrown inside the parent, which may catch it; an error that escapes the root is thrown on
    // by Resume.
    if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineState* s = h.promise().state) {
        s->wait = RoutineState::Wait::Seconds;
        // Tick demands a later frame than this one, so even a wait of 0 seconds gives up the
        // current frame. At time 10 a wait of 0.5 sets wakeTime to 10.5.
        s->frame = Time::frameCount();
        s->wakeTime = Time::time() + seconds;
    }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineState* s = h.promise().state) {
        s->wait = RoutineState::Wait::Frame;
        s->frame = Time::frameCount();
    }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    if (RoutineState* s = h.promise().state) {
        s->wait = RoutineState::Wait::Until;
        s->frame = Time::frameCount();
        s->until = std::move(condition);
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : _routines)
        if (s->root) s->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // Release takes the frame away from the parameter, whose destructor would otherwise destroy
    // it; from here Finish or the scheduler's destructor does.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = _nextId++;
    state->owner = owner;
    state->root = h;
    state->leaf = h;
    h.promise().state = state.get();
    RoutineState& s = *state;
    _routines.push_back(std::move(state));
    // Built before Resume, which can finish the routine and free s.
    RoutineHandle handle{s.id};
    Resume(s);
    return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.wait = RoutineState::Wait::None;
    // While set, Stop and StopAll only request the stop, since a coroutine that is executing must
    // not be destroyed.
    s.running = true;
    s.leaf.resume();
    s.running = false;
    std::exception_ptr error;
    // Copied out first: Finish destroys the promise that holds the error, and may free s too.
    if (s.finished) error = s.root.promise().error;
    if (s.finished || s.stopRequested) Finish(s);
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.root) s.root.destroy();
    s.root = {};
    s.leaf = {};
    s.finished = true;
    s.owner = nullptr;
    if (_ticking == 0) std::erase_if(_routines, [](auto& r) { return r->finished; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : _routines)
        if (s->id == handle.id && !s->finished) {
            if (s->running)
                s->stopRequested = true;
            else
                Finish(*s);
            return;
        }
}

void RoutineScheduler::StopAll(const Component* owner) {
    ++_ticking;  // Finish must not erase while this walk runs
    for (auto& s : _routines)
        if (s->owner == owner && !s->finished) {
            if (s->running)
                s->stopRequested = true;
            else
                Finish(*s);
        }
    --_ticking;
    if (_ticking == 0) std::erase_if(_routines, [](auto& r) { return r->finished; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& s : _routines)
        if (s->id == handle.id) return !s->finished && !s->stopRequested;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](auto& r) {
        return !r->finished && !r->stopRequested;
    }));
}

void RoutineScheduler::Tick() {
    ++_ticking;
    std::int64_t frame = Time::frameCount();
    double now = Time::time();
    // The count is fixed up front, so routines started during this pass wait for the next Tick.
    // Indexing stays valid if such a start reallocates the vector.
    for (std::size_t i = 0, n = _routines.size(); i < n; ++i) {
        RoutineState& s = *_routines[i];
        if (s.finished || s.running) continue;
        bool ready = false;
        switch (s.wait) {
            case RoutineState::Wait::None:
                ready = false;
                break;
            case RoutineState::Wait::Frame:
                ready = frame > s.frame;
                break;
            case RoutineState::Wait::Seconds:
                // The small tolerance absorbs rounding: with wakeTime 10.5, a clock at
                // 10.4999999995 is already due.
                ready = frame > s.frame && now >= s.wakeTime - 1e-9;
                break;
            case RoutineState::Wait::Until:
                ready = frame > s.frame && s.until();
                break;
        }
        if (ready) {
            try {
                Resume(s);
            } catch (...) {
                --_ticking;
                throw;
            }
        }
    }
    --_ticking;
    if (_ticking == 0) std::erase_if(_routines, [](auto& r) { return r->finished; });
}

}  // namespace engine
