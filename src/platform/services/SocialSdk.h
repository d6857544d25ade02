#pragma once
// A local social-network SDK: initialisation with its two callbacks, app activation, and app
// events recorded in the analytics log with "source": "social" (see Analytics.h).
//
// Initialisation completes at the start of the next frame of the current world (from its
// OnInput hook, so it needs no routine and no component): the SDK then checks that it can
// record events, which is what "initialised" means here, and calls the init-complete callback
// whatever the outcome. With no world running it completes inside Init. Calling Init again
// replaces both callbacks; only the latest init-complete callback is called.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/services/Analytics.h"

namespace engine {

class SocialSdk {
public:
    SocialSdk() = delete;

    using InitCompleteCallback = std::function<void()>;
    // Receives true when the game is shown again, false when it is hidden.
    using HideGameCallback = std::function<void(bool isGameShown)>;

    static bool IsInitialized() { return _initialized; }
    static void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame);
    // Marks the start of a session in this scene; ignored with a warning before initialisation.
    static void ActivateApp();
    static int ActivationCount() { return _activations; }
    // Recorded whether or not initialisation succeeded: a failed init does not stop the game
    // from trying. Failed writes are logged by the analytics client.
    static void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                            const AnalyticsParams& params);

    // The platform tells the SDK when the game loses or regains the screen; the SDK forwards it
    // to the hide-game callback.
    static void SetGameShown(bool isGameShown);

    // Forgets initialisation, callbacks and activations; pending completions are dropped.
    static void ResetForTests();

private:
    static void Complete(unsigned generation);

    static inline bool _initialized = false;
    static inline bool _pending = false;
    static inline unsigned _generation = 0;
    static inline int _activations = 0;
    static inline InitCompleteCallback _onInitComplete;
    static inline HideGameCallback _onHideGame;
};

}  // namespace engine
