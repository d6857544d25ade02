#include "platform/services/SocialSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

// The SDK is usable when its events have somewhere to go.
bool CanRecord() {
    try {
        std::filesystem::path file = Analytics::LogFile();
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            Log::Errorf("Social SDK: cannot open '{}': {}", file.string(), std::strerror(errno));
            return false;
        }
        ::close(fd);
        return true;
    } catch (const std::exception& e) {
        Log::Errorf("Social SDK: {}", e.what());
        return false;
    }
}

}  // namespace

void SocialSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
    _onInitComplete = std::move(onInitComplete);
    _onHideGame = std::move(onHideGame);
    _pending = true;
    unsigned generation = ++_generation;
    World* world = World::Current();
    if (!world) {
        Complete(generation);
        return;
    }
    // Each Init subscribes afresh: an earlier subscription may have died with its world, and
    // one that is still alive sees a newer generation and stands down.
    auto id = std::make_shared<Event<>::Id>();
    *id = world->OnInput.Subscribe([world, generation, id] {
        world->OnInput.Unsubscribe(*id);
        Complete(generation);
    });
}

void SocialSdk::Complete(unsigned generation) {
    if (generation != _generation || !_pending) return;
    _pending = false;
    _initialized = CanRecord();
    // Copied: the callback may call Init again and replace the stored one.
    InitCompleteCallback callback = _onInitComplete;
    if (callback) callback();
}

void SocialSdk::ActivateApp() {
    if (!_initialized) {
        Log::Warning("Social SDK: ActivateApp before initialisation completed; ignored.");
        return;
    }
    ++_activations;
    Log::Debugf("Social SDK: app activated ({} times in this process)", _activations);
}

void SocialSdk::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                            const AnalyticsParams& params) {
    AnalyticsRecord r;
    r.time = Analytics::NowMilliseconds();
    r.source = "social";
    r.event = std::string(name);
    r.valueToSum = valueToSum;
    r.params = params;
    Analytics::Write(r);
}

void SocialSdk::SetGameShown(bool isGameShown) {
    HideGameCallback callback = _onHideGame;
    if (callback) callback(isGameShown);
}

void SocialSdk::ResetForTests() {
    _initialized = false;
    _pending = false;
    ++_generation;
    _activations = 0;
    _onInitComplete = nullptr;
    _onHideGame = nullptr;
}

}  // namespace engine
