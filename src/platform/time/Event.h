#pragma once
// Code-level callback lists (OnDied, OnLevelFinished ...). Handlers may subscribe and
// unsubscribe anything, themselves included, while the event is being raised: a handler
// removed mid-raise is not called again, a handler added mid-raise waits for the next raise,
// and the list itself is only tidied once the outermost raise has returned.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include "platform/debug/Assert.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    // The owner lets a component drop all of its handlers at once when it goes away.
    // Returns a nonzero id, unique within this event (0 only for an empty handler).
    Id Subscribe(Handler handler, const void* owner = nullptr) {
        HB_ASSERT(handler, "Event::Subscribe was given an empty handler; nothing could be called.");
        if (!handler) return 0;
        Id id = _nextId++;
        // A running handler lives in _handlers; growing that vector now could move it
        // out from under itself, so newcomers wait until the raise is over.
        auto& target = _raiseDepth > 0 ? _pending : _handlers;
        target.push_back(Entry{id, owner, std::move(handler), true});
        return id;
    }

    // False when the id is unknown or already unsubscribed.
    bool Unsubscribe(Id id) {
        if (id == 0) return false;
        bool removed = false;
        Retire([&](const Entry& e) {
            if (e.Key != id) return false;
            removed = true;
            return true;
        });
        return removed;
    }

    // A null owner would match every anonymous handler, which is never what the caller meant.
    void UnsubscribeOwner(const void* owner) {
        if (owner == nullptr) return;
        Retire([owner](const Entry& e) { return e.Owner == owner; });
    }

    void Clear() {
        Retire([](const Entry&) { return true; });
    }

    std::size_t Count() const {
        auto alive = [](const Entry& e) { return e.Alive; };
        return static_cast<std::size_t>(std::count_if(_handlers.begin(), _handlers.end(), alive) +
                                        std::count_if(_pending.begin(), _pending.end(), alive));
    }

    // Handlers run in subscription order.
    void Raise(Args... args) const {
        RaiseGuard guard{*this};
        // Entries are only appended after the outermost raise, so the size cannot change here;
        // indices stay valid even though handlers may flag entries as dead.
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_handlers[i].Alive) _handlers[i].Fn(args...);
        }
    }

    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        Id Key;
        const void* Owner;
        Handler Fn;
        bool Alive;
    };

    // Ends the outermost raise even when a handler throws.
    struct RaiseGuard {
        const Event& Self;
        explicit RaiseGuard(const Event& self) : Self(self) { ++Self._raiseDepth; }
        ~RaiseGuard() {
            if (--Self._raiseDepth == 0) Self.Compact();
        }
        RaiseGuard(const RaiseGuard&) = delete;
        RaiseGuard& operator=(const RaiseGuard&) = delete;
    };

    // Removes matching handlers; while raising, only flags them so the running one survives.
    template <class Pred>
    void Retire(Pred matches) {
        if (_raiseDepth > 0) {
            for (Entry& e : _handlers) {
                if (e.Alive && matches(e)) {
                    e.Alive = false;
                    _dirty = true;
                }
            }
        } else {
            std::erase_if(_handlers, [&](const Entry& e) { return matches(e); });
        }
        // Pending handlers never run before they are merged, so they can go at once.
        std::erase_if(_pending, [&](const Entry& e) { return matches(e); });
    }

    void Compact() const {
        if (_dirty) {
            std::erase_if(_handlers, [](const Entry& e) { return !e.Alive; });
            _dirty = false;
        }
        if (!_pending.empty()) {
            for (Entry& e : _pending) _handlers.push_back(std::move(e));
            _pending.clear();
        }
    }

    // Raise is const (raising does not change who listens) but tidies the lists afterwards.
    mutable std::vector<Entry> _handlers;
    mutable std::vector<Entry> _pending;
    mutable int _raiseDepth = 0;
    mutable bool _dirty = false;
    Id _nextId = 1;
};

}  // namespace engine
