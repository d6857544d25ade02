/*
 * Plays the game from one loop in Run: each pass looks at what the current scene holds and takes
 * one step, be it a level attempt, a tap on a button or an idle frame. A step returns an empty
 * optional to go on, or the end of the run; Fail also stores that end and its message in _result.
 * A subscription in Run counts scene loads, and a new count restarts the screen's clock and tap
 * count and cuts a tap short. _shopVisited sends the menu to the shop first and to the start
 * button afterwards, until a won level clears it.
 */
#include "app/CampaignRun.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "combat/PlayerAimBehaviour.h"
#include "combat/WeaponData.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "hud/VictoryUI.h"
#include "level/LevelInfoManager.h"
#include "level/LevelManager.h"
#include "menus/InventoryUI.h"
#include "menus/InventoryWeaponUI.h"
#include "menus/LoadingMenu.h"
#include "menus/ShopUI.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"
#include "platform/math/Mathf.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/services/Preferences.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace game {

namespace {

// The world is stepped by this fixed amount, so game time depends on the number of frames and not
// on how fast they are computed.
constexpr float Frame = 1.0f / 60.0f;
// A level's end sequence loads the next scene within about six seconds.
constexpr double LeaveSeconds = 15;
// Taps on one screen before it counts as leading nowhere; buying the dearest weapon of a long
// carousel takes a few dozen at most.
constexpr int MaxTapsPerScreen = 40;

// The stored number is used as an enum value only when it lies within AllUsableWeapons; a negative
// one, or one at or past the list's size, reads as Rifle.
UsableWeapon StoredWeapon() {
    int stored = engine::Preferences::Current().GetInt(SaveSystem::EquipedWeapon, 0);
    if (stored < 0 || stored >= static_cast<int>(AllUsableWeapons.size()))
        return UsableWeapon::Rifle;
    return static_cast<UsableWeapon>(stored);
}

int StoredLoop() {
    return engine::Preferences::Current().GetInt(SaveSystem::LevelLoopNumber, 0);
}

// Counts as 0 until the inventory has been initialized, so it can be asked on a screen that comes
// before that.
int Silver() {
    return Inventory::Initialized() ? Inventory::GetItemCount(ItemName::Silver) : 0;
}

// The button whose designer-bound click calls `method` on `target`.
engine::Button* BoundButton(const engine::Component& target, std::string_view method) {
    // The target is compared by identity, so a button that calls a method of the same name on
    // another component is passed over. With no match the result is null, which Tap turns into a
    // Stuck end.
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        for (const engine::SceneEvent::Binding& binding : b->OnClick.bindings)
            if (binding.target.get() == &target && binding.method && binding.method->name == method)
                return b;
    return nullptr;
}

std::string SceneLabel(engine::World& world) {
    return fmt::format("scene {} '{}'", world.scene().buildIndex(), world.scene().name());
}

}  // namespace

// Works from the arguments alone and is asked again after each tap. Buying the dearest weapon thus
// unfolds over several calls: Next or Back until it is shown, then Buy, then Equip, then Leave.
CampaignRun::ShopAction CampaignRun::ChooseShopAction(const std::vector<ShopEntry>& carousel,
                                                      int shown, int silver,
                                                      UsableWeapon equipped) {
    const int n = static_cast<int>(carousel.size());
    int best = -1;
    int equippedAt = -1;
    for (int i = 0; i < n; ++i) {
        const ShopEntry& e = carousel[i];
        if (e.weapon == equipped && equippedAt < 0) equippedAt = i;
        // An owned weapon needs no silver, so the price only rules out the others. With 500
        // silver, an owned weapon at 600 stays in the choice and an unowned one at 600 drops out.
        if (!e.owned && e.price > silver) continue;
        // The strict comparison keeps the choice steady between taps: once bought, the entry is
        // owned and still the dearest, so the next call goes on to equip it.
        if (best < 0 || e.price > carousel[best].price) best = i;
    }
    // Nothing to choose, or a shown index outside the carousel (-1 when ShopStep did not find it),
    // gives no direction to move in.
    if (best < 0 || shown < 0 || shown >= n) return ShopAction::Leave;
    // This also ends the visit after a successful Equip, since the equipped weapon is then the
    // best one itself. An equipped weapon that the carousel does not list is not compared.
    if (equippedAt >= 0 && carousel[equippedAt].price >= carousel[best].price)
        return ShopAction::Leave;
    if (shown != best) {
        // The carousel is a ring, and adding n keeps the remainder from going negative. With n =
        // 5, from 4 to 1 is (1 - 4 + 5) % 5 = 2 steps forward against 3 back, so Next; from 1 to 4
        // is 3 against 2, so Back. A tie goes forward.
        int forward = (best - shown + n) % n;
        return forward <= n - forward ? ShopAction::Next : ShopAction::Back;
    }
    return carousel[best].owned ? ShopAction::Equip : ShopAction::Buy;
}

CampaignRun::CampaignRun(engine::World& world, Settings settings)
    : _world(world), _settings(settings), _wallStart(std::chrono::steady_clock::now()) {}

bool CampaignRun::WallOver() const {
    if (_settings.maxWallSeconds <= 0) return false;
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - _wallStart;
    return spent.count() >= _settings.maxWallSeconds;
}

double CampaignRun::Now() const {
    return engine::Time::time();
}

// Hands back the same end it stores, so a step can return the call directly, and a caller that
// only learned of the failure through Idle can read it from _result.
std::optional<CampaignEnd> CampaignRun::Fail(CampaignEnd end, std::string message) {
    _result.end = end;
    _result.message = std::move(message);
    return end;
}

// Game time is looked at first, so it names the cause when both bounds have run out at once.
std::optional<CampaignEnd> CampaignRun::CheckBounds() {
    if (Now() - _start >= _settings.maxSeconds)
        return Fail(CampaignEnd::TimeBound, fmt::format("the run used up its {} game seconds in {}",
                                                        _settings.maxSeconds, SceneLabel(_world)));
    if (WallOver())
        return Fail(CampaignEnd::TimeBound,
                    fmt::format("the run used up its {} real seconds in {}",
                                _settings.maxWallSeconds, SceneLabel(_world)));
    return std::nullopt;
}

// The input source is cleared before the step, so no earlier finger or bot acts during the frame.
// Callers in the main loop may ignore the result, because the next pass checks the bounds again.
bool CampaignRun::Idle() {
    engine::Input::SetSource(nullptr);
    _world.Step(Frame);
    return !CheckBounds();
}

// Counted from the scene's load and not from the last tap; the pause between taps is part of Tap.
bool CampaignRun::ScreenSettled() const {
    return Now() - _screenSince >= _settings.screenLookSeconds;
}

CampaignResult CampaignRun::Run() {
    _start = Now();
    _wallStart = std::chrono::steady_clock::now();
    _result = {};
    _result.loopAtStart = StoredLoop();
    auto loaded = _world.OnSceneLoaded.Subscribe([this](engine::Scene&) { ++_loads; });
    std::optional<CampaignEnd> end;
    while (!end) {
        // A scene load makes a new screen. _screenLoad starts at -1 and _loads at 0, so the scene
        // that is already there when the run begins counts as new too.
        if (_loads != _screenLoad) {
            _screenLoad = _loads;
            _screenSince = Now();
            _screenTaps = 0;
        }
        if ((end = CheckBounds())) break;
        LevelManager* level = engine::FindObjectOfType<LevelManager>();
        // A finished level is not played again: it falls through to the waiting below until its
        // end sequence loads another scene. After PlayLevel the pointer may be stale, hence the
        // fresh start of the loop.
        if (level && !level->LevelFinished()) {
            end = PlayLevel(*level);
            continue;
        }
        // Taps do not restart this clock, only a scene load does, so it also ends a wait for a
        // button that stays disabled.
        if (Now() - _screenSince > _settings.screenSeconds) {
            end =
                Fail(CampaignEnd::Stuck, fmt::format("stuck in {} for {} game seconds",
                                                     SceneLabel(_world), _settings.screenSeconds));
            break;
        }
        if (!ScreenSettled()) {
            Idle();
            continue;
        }
        if (ShopUI* shop = engine::FindObjectOfType<ShopUI>()) {
            end = ShopStep(*shop);
        } else if (LoadingMenu* menu = engine::FindObjectOfType<LoadingMenu>()) {
            end = MenuStep(*menu);
        } else if (InventoryUI* inventory = engine::FindObjectOfType<InventoryUI>()) {
            end = Tap(BoundButton(*inventory, "LoadMainMenu"), "back");
        } else {
            // None of the known screens is there, so frames run until one appears, a scene loads
            // or the time above is used up.
            Idle();
        }
    }
    // The handler captures this run, so it must not stay subscribed after Run returns.
    _world.OnSceneLoaded.Unsubscribe(loaded);
    // A tap cut off by a bound returns with its finger still set as the source; it is taken away
    // here.
    engine::Input::SetSource(nullptr);
    // Reached comes back without passing through Fail, so the end is stored here for all cases.
    _result.end = *end;
    _result.gameSeconds = Now() - _start;
    _result.loopAtEnd = StoredLoop();
    _result.silver = Silver();
    _result.weapon = StoredWeapon();
    return _result;
}

std::optional<CampaignEnd> CampaignRun::Tap(engine::Button* button, const char* what) {
    if (!button || !button->gameObject().activeInHierarchy())
        return Fail(CampaignEnd::Stuck,
                    fmt::format("{} shows no {} button to press", SceneLabel(_world), what));
    if (!button->interactable) {
        // A start button that has been pressed waits for its level to load.
        Idle();
        return std::nullopt;
    }
    // With a limit of 40, the 41st tap on one screen ends the run. Waiting on a disabled button
    // above does not count as a tap.
    if (++_screenTaps > MaxTapsPerScreen)
        return Fail(CampaignEnd::Stuck, fmt::format("{} did not lead on after {} taps",
                                                    SceneLabel(_world), MaxTapsPerScreen));
    const engine::Rect r = engine::UiLayout::ScreenRectOf(button->gameObject());
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The pointer takes fractions of the screen with y turned over. On a 1280 x 720 screen, a
    // button at x 600, y 100, 80 wide and 40 high has its centre at (640, 120), which gives (0.5,
    // 0.83).
    const engine::Vector2 at(engine::Mathf::Clamp01((r.x + r.width / 2) / w),
                             engine::Mathf::Clamp01(1.0f - (r.y + r.height / 2) / h));
    using Kind = engine::PointerScriptEvent::Kind;
    // The script runs on after the finger is lifted, and that tail is the pause before the next
    // tap: 0.1 s held plus 0.4 s of settling is about 30 frames by default.
    auto finger = std::make_shared<engine::PointerScript>(
        std::vector<engine::PointerScriptEvent>{{0, Kind::Down, at},
                                                {_settings.tapHoldSeconds, Kind::Up, at}},
        _settings.tapHoldSeconds + _settings.tapSettleSeconds);
    engine::Input::SetSource(finger);
    const long loadsBefore = _loads;
    // A scene load ends the tap early, as the rest of the pause belongs to a screen that is gone.
    while (!finger->finished() && _loads == loadsBefore) {
        _world.Step(Frame);
        if (auto end = CheckBounds()) return end;
    }
    engine::Input::SetSource(nullptr);
    return std::nullopt;
}

std::optional<CampaignEnd> CampaignRun::MenuStep(LoadingMenu& menu) {
    // After a defeat _shopVisited is still set, so a menu shown then leads straight to the start
    // button.
    if (!_shopVisited) return Tap(menu.ShopButton(), "shop");
    return Tap(menu.StartButton(), "start");
}

std::optional<CampaignEnd> CampaignRun::ShopStep(ShopUI& shop) {
    _shopVisited = true;
    const InventoryWeaponUI* shown = shop.SelectedWeapon();
    if (!shown) {
        // The carousel fills on the shop's first frame.
        Idle();
        return std::nullopt;
    }
    // Entries are pushed for null references too, so that positions here match the shop's own and
    // the step counts between them stay right.
    std::vector<ShopEntry> carousel;
    int shownAt = -1;
    for (const auto& ref : shop.Weapons()) {
        const InventoryWeaponUI* entry = ref.get();
        if (entry == shown) shownAt = static_cast<int>(carousel.size());
        ShopEntry e;
        if (entry && entry->Data()) {
            e.weapon = entry->Weapon();
            e.price = entry->Data()->Price();
            e.owned = Inventory::GetWeaponStatus(entry->Weapon());
        } else {
            // A price this high is above the silver, which keeps the entry out of the choice while
            // it still takes up its place.
            e.price = std::numeric_limits<int>::max();  // nothing to buy there
        }
        carousel.push_back(e);
    }
    const int silver = Silver();
    switch (ChooseShopAction(carousel, shownAt, silver, shop.EquipedWeapon())) {
        case ShopAction::Next:
            return Tap(BoundButton(shop, "MoveNext"), "next");
        case ShopAction::Back:
            return Tap(BoundButton(shop, "MoveBack"), "back-arrow");
        case ShopAction::Buy: {
            // Buy and Equip are only chosen when the shown entry is the best one, so shownAt is a
            // valid index here.
            const ShopEntry e = carousel[shownAt];
            auto end = Tap(shop.BuyButton(), "buy");
            // A purchase is reported only once the inventory shows the weapon as owned. A tap
            // without that effect is silent and is tried again on the next pass, up to the tap
            // limit.
            if (!end && Inventory::GetWeaponStatus(e.weapon) && onShopping)
                onShopping({CampaignShopping::Kind::Bought, e.weapon, e.price, Silver()});
            return end;
        }
        case ShopAction::Equip: {
            const ShopEntry e = carousel[shownAt];
            auto end = Tap(shop.EquipeButton(), "equip");
            if (!end && shop.EquipedWeapon() == e.weapon && onShopping)
                onShopping({CampaignShopping::Kind::Equipped, e.weapon, e.price, Silver()});
            return end;
        }
        case ShopAction::Leave:
            return Tap(BoundButton(shop, "LoadMainMenu"), "back");
    }
    return std::nullopt;
}

// Plays one attempt to its end, records it and then decides: stop the run, return to the menu
// after a victory, or wait for the level to come back after a defeat.
std::optional<CampaignEnd> CampaignRun::PlayLevel(LevelManager& level) {
    CampaignAttempt a;
    a.level = _world.scene().buildIndex();
    a.name = _world.scene().name();
    if (auto* info = engine::FindObjectOfType<LevelInfoManager>(true))
        a.areaLevel = info->AreaLevel();
    if (_orderOf.find(a.level) == _orderOf.end())
        _orderOf[a.level] = static_cast<int>(_orderOf.size()) + 1;
    a.order = _orderOf[a.level];
    a.attempt = ++_attemptsAt[a.level];
    a.weapon = StoredWeapon();
    const int silverBefore = Silver();

    // The scene can change while the bot plays, so the objects are held through Ref and tested on
    // each look instead of being kept as plain pointers.
    engine::Ref<LevelManager> manager(&level);
    PlayerBehaviour* p = engine::FindObjectOfType<PlayerBehaviour>();
    engine::Ref<PlayerBehaviour> player(p);
    engine::Ref<VictoryUI> victory(engine::FindObjectOfType<VictoryUI>(true));
    bool finishSeen = false;
    int loop = level.LevelLoopNumber();
    // Called between frames, it overwrites the attempt with what it sees, so the last values
    // outlive the scene. Loop count, lost allies and stars go on being read after the finish,
    // since the stars light up during the end sequence.
    auto observe = [&] {
        LevelManager* m = manager.get();
        if (!m) return;
        loop = m->LevelLoopNumber();
        PlayerBehaviour* pl = player.get();
        if (pl && pl->Aim()) a.alliesLost = pl->Aim()->DeadAllyCount();
        if (VictoryUI* v = victory.get())
            a.stars = static_cast<int>(std::count_if(
                v->Stars().begin(), v->Stars().end(),
                [](const auto& s) { return s.get() && s->gameObject().activeSelf(); }));
        // Time and health freeze with the first frame that shows the level finished: that frame is
        // still recorded, because the flag is set after the values are read.
        if (finishSeen) return;
        a.seconds = m->PlayingTime();
        if (pl && pl->Stats()) {
            a.maxHealth = pl->Stats()->MaxHealth();
            a.health = std::max(0.0f, pl->Stats()->CurrentHealth());
        }
        finishSeen = m->LevelFinished();
    };

    AutoplayLimits limits;
    // An attempt may not outlast the run. With 900 s per attempt and 14000 of 14400 s used, it
    // gets 400 s. One frame is the least, so the limit cannot be zero or negative.
    limits.maxSeconds = std::max(
        Frame * 1.0, std::min(_settings.attemptSeconds, _settings.maxSeconds - (Now() - _start)));
    limits.maxWallSeconds = 0;  // the run's own clock is checked between frames below
    auto bot = std::make_shared<AutoplayBot>(_settings.bot);
    AutoplayResult r = RunAutoplay(_world, limits, bot, [&] {
        observe();
        return !WallOver();
    });
    a.outcome = r.outcome;
    a.silverTotal = Silver();
    a.silver = a.silverTotal - silverBefore;
    _result.attempts.push_back(a);
    if (onAttempt) onAttempt(a);

    const std::string label = fmt::format("level {} '{}'", a.level, a.name);
    if (a.outcome == AutoplayOutcome::Timeout) {
        // A timeout can come from the run's own bounds or from the attempt's limit; the run's are
        // asked first so that the message names the right one.
        if (auto end = CheckBounds()) return end;
        return Fail(CampaignEnd::TimeBound,
                    fmt::format("{} did not end within {} game seconds", label, limits.maxSeconds));
    }
    if (a.outcome == AutoplayOutcome::Victory) {
        // The loop count is compared with the one at the start of the run, so a save that is
        // already in loop 2 ends when a victory raises it to 3.
        if (loop > _result.loopAtStart) return CampaignEnd::Reached;
        // The level's own scene load comes first; the menu then replaces whatever scene it
        // brought.
        if (auto end = AwaitSceneChange()) return end;
        ComeBackToTheMenu();
        return std::nullopt;
    }
    if (a.attempt >= _settings.maxAttempts)
        return Fail(CampaignEnd::TooManyDefeats,
                    fmt::format("{} was lost {} times in a row", label, a.attempt));
    // The level's own reload brings it back through scene 0.
    return AwaitSceneChange();
}

// Waits until no finished level is found, which covers both a menu and a newly loaded level. The
// level is looked up again after each frame, since the step may have destroyed the old one.
std::optional<CampaignEnd> CampaignRun::AwaitSceneChange() {
    const double since = Now();
    LevelManager* level = engine::FindObjectOfType<LevelManager>();
    while (level && level->LevelFinished()) {
        if (Now() - since > LeaveSeconds)
            return Fail(CampaignEnd::Stuck, fmt::format("{} did not leave {} game seconds after "
                                                        "its end",
                                                        SceneLabel(_world), LeaveSeconds));
        // Idle returns false only after Fail has stored the end, so _result.end is already set.
        if (!Idle()) return _result.end;
        level = engine::FindObjectOfType<LevelManager>();
    }
    return std::nullopt;
}

void CampaignRun::ComeBackToTheMenu() {
    // What a new start of the program begins with: no level to forward to yet, and the
    // inventory as saved.
    LevelManager::CurrentLevelIndex = 0;
    if (Inventory::Initialized()) Inventory::LoadValuesFromSave();
    // The index and the inventory are reset before this load, because scene 0 decides from them
    // what to show. The load also raises _loads, which gives the menu a new clock and tap count.
    _world.LoadSceneNow(0);
    _shopVisited = false;
}

// Each way to stop has its own status for scripts; a value outside the enum counts as Stuck, here
// and in CampaignEndName.
int ExitStatusOf(CampaignEnd end) {
    switch (end) {
        case CampaignEnd::Reached:
            return 0;
        case CampaignEnd::TooManyDefeats:
            return 3;
        case CampaignEnd::TimeBound:
            return 4;
        case CampaignEnd::Stuck:
            return 5;
    }
    return 5;
}

std::string_view CampaignEndName(CampaignEnd end) {
    switch (end) {
        case CampaignEnd::Reached:
            return "Reached";
        case CampaignEnd::TimeBound:
            return "TimeBound";
        case CampaignEnd::Stuck:
            return "Stuck";
        case CampaignEnd::TooManyDefeats:
            return "TooManyDefeats";
    }
    return "Stuck";
}

}  // namespace game
