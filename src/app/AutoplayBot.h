#pragma once
// A finger that plays a level: an input source that only ever holds, moves and lifts pointer 0.
// Each poll it reads the scene: before the level has started it holds the start target; then it
// drags towards the next objective (a living enemy while the area is to be cleared, then the
// finish; straight for the finish in a running level) along the navigation path, lets go while
// the player's aim loop has an enemy in weapon reach, and works round obstacles when the player
// stops making headway. It never touches the player itself.
//
// The drag is worked out backwards through the joystick's mapping: the wanted ground direction
// (x, z) becomes an offset (x, z-as-y) on the input plane in front of the main camera, which is
// projected to the screen. The drag is kept short, inside the joystick's dead zone, where the
// axis has the fixed minimum length (full speed with the joystick's defaults).
//
// Like a person, it is neither instant nor exact: a change of mind (a new enemy to go for, an
// enemy coming into reach, the last one falling) is acted on only after its reaction delay, and
// each drag is off in direction and length by an error drawn from the seeded random source and
// corrected now and then. Delay 0 and precision 1 play with no lag and no error (and draw
// nothing from the random source).
#include <optional>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/math/Vector.h"
#include "platform/object/GameObject.h"

namespace game {

class EntityBehaviour;
class PlayerBehaviour;

class AutoplayBot final : public engine::InputSource {
public:
    struct Settings {
        // Where a drag starts, as fractions of the screen (bottom-left origin).
        engine::Vector2 dragOrigin{0.5f, 0.4f};
        float dragLength = 0.1f;      // fraction of the screen height
        float repathPeriod = 0.5f;    // seconds
        float waypointReach = 0.35f;  // units on the ground plane
        // Less headway than this over stuckTime counts as stuck.
        float stuckDistance = 0.4f;  // units
        float stuckTime = 1.0f;      // seconds
        float sidestepTime = 0.5f;   // seconds of walking sideways when stuck
        // An enemy the path cannot reach, or that stays alive this long while chased, is left
        // alone for skipTime.
        float giveUpTime = 40;  // seconds
        float skipTime = 15;    // seconds
        // A hold on the start target that has not started the level by then is tried again
        // elsewhere on the target.
        float startRetryTime = 1.5f;  // seconds
        // Standing in reach this long without hurting the target (the shots hit cover) sends
        // the player on towards the objective for pressOnTime.
        float stalledTime = 2.5f;  // seconds
        float pressOnTime = 1.5f;  // seconds

        // An average player's: a choice reaction on a phone takes about a third of a second,
        // and a thumb's swipe is some ten degrees off the line it means.
        float reactionDelay = 0.3f;   // seconds before a new decision is acted on
        float dragPrecision = 0.85f;  // 1 exact; the error grows linearly to 0
        // At precision 0 a drag is up to this far off.
        float maxAngleError = 60;       // degrees
        float maxLengthError = 0.5f;    // fraction of the drag length
        float correctionPeriod = 0.5f;  // seconds between redraws of the error while dragging

        // No lag and no error: the bot's play before it had either.
        static Settings Exact() {
            Settings s;
            s.reactionDelay = 0;
            s.dragPrecision = 1;
            return s;
        }
    };

    // What the command line accepts for the two skill settings.
    static constexpr float MaxReactionDelay = 5;  // seconds

    enum class Phase { WaitingForStart, Driving, Over };

    // How far inside the held weapon's reach the player stops to shoot.
    static constexpr float ReachMargin = 0.5f;  // units

    AutoplayBot();
    explicit AutoplayBot(Settings settings);

    engine::PointerState Poll() override;

    Phase phase() const { return _phase; }
    // Where the bot is heading this frame, if anywhere.
    const std::optional<engine::Vector3>& Objective() const { return _objective; }
    // The current path's corners, player first.
    const std::vector<engine::Vector3>& Path() const { return _path; }
    // The ground direction the last drag was meant for, before its error.
    const engine::Vector3& Heading() const { return _lastDirection; }

    // The screen point at which a drag that started at `origin` (screen pixels) makes the
    // player's joystick point along the ground direction `direction` (x and z used), with the
    // drag `length` pixels long. None without a main camera.
    static std::optional<engine::Vector2> DragPoint(engine::Vector2 origin,
                                                    engine::Vector3 direction, float length);

private:
    struct Skipped {
        engine::Ref<engine::GameObject> enemy;
        double until;
    };

    engine::PointerState Release();
    engine::PointerState Hold(engine::Vector2 position);
    engine::PointerState PressStartTarget();
    engine::PointerState Drive(PlayerBehaviour& player);
    // Steers along the path to the objective; `lagging` keeps the last drag's direction.
    engine::PointerState Steer(const engine::Vector3& position, double now, bool lagging);
    // Applies the drag error to a wanted ground direction and drag length (pixels).
    engine::Vector3 Misaim(const engine::Vector3& direction, float& length, double now);
    // The objective this frame: a living level target, else (when the area is to be cleared) a
    // living enemy, else the finish; none when there is nothing left to go for.
    std::optional<engine::Vector3> ChooseObjective(PlayerBehaviour& player);
    // The nearest living enemy not given up on; with targetsOnly, of the level's targets.
    EntityBehaviour* NearestLivingEnemy(const engine::Vector3& from, bool targetsOnly) const;
    bool IsSkipped(const engine::GameObject& enemy) const;
    void Skip(engine::GameObject& enemy);
    // Whether the aim loop is busy with an enemy in reach of the held weapon.
    static bool Engaged(PlayerBehaviour& player);
    // Whether standing still stopped paying off: the aim loop's target has not lost health for
    // a while. Then the player walks on for a moment.
    bool ShotsStalled(PlayerBehaviour& player, double now);
    void Repath(const engine::Vector3& from);
    engine::Vector3 SteeringDirection(const engine::Vector3& from);
    void WatchHeadway(const engine::Vector3& position, double now);

    Settings _settings;
    Phase _phase = Phase::WaitingForStart;
    bool _held = false;
    engine::Vector2 _position{0, 0};
    engine::Vector2 _dragOrigin{0, 0};
    bool _dragging = false;
    double _pressedAt = 0;
    std::size_t _startSpot = 0;

    std::optional<engine::Vector3> _objective;
    engine::Ref<engine::GameObject> _chased;
    double _chasedSince = 0;
    std::vector<Skipped> _skipped;

    std::vector<engine::Vector3> _path;
    std::size_t _nextCorner = 0;
    double _lastRepath = -1e9;
    engine::Vector3 _pathGoal{0, 0, 0};

    engine::Ref<engine::GameObject> _shotAt;
    float _shotAtHealth = 0;
    double _shotAtSince = 0;
    double _pressOnUntil = -1;

    // What the bot has decided (stand, or go for an enemy or the finish) and the decision it is
    // still reacting to.
    struct Decision {
        bool stand = true;
        const engine::GameObject* goal = nullptr;  // the chased enemy; none for the finish
        friend bool operator==(const Decision&, const Decision&) = default;
    };
    Decision _acting;
    Decision _pending;
    double _pendingSince = 0;
    engine::Vector3 _lastDirection{0, 0, 0};

    float _angleError = 0;   // degrees
    float _lengthError = 1;  // factor
    double _errorDrawnAt = -1e9;

    engine::Vector3 _headwayMark{0, 0, 0};
    double _headwayMarkTime = 0;
    double _sidestepUntil = -1;
    float _sidestepSign = 1;
};

}  // namespace game
