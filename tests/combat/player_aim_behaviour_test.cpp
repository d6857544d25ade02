/*
 * Runs a player with an aim behaviour through simulated frames and checks which target it picks,
 * when its attacks start, what damage lands and how long a bonus weapon stays in its hands. A test
 * builds the player, places dummies, starts the level and steps the world; nothing happens between
 * steps, so setup may still change after Start. Delays are measured by noting the game time in
 * event handlers or after the step in which a condition first holds. ListWeapon replaces the ray
 * query where a test needs to fix what is struck, and the critical hit tests peek at the shared
 * random source to predict a roll.
 */
#include "combat/PlayerAimBehaviour.h"

#include <gtest/gtest.h>

#include <optional>

#include "entities/PlayerFixture.h"
#include "platform/math/Random.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

class PlayerAimTest : public hbtest::PlayerFixture {
protected:
    // Steps until the predicate holds, at most the given seconds; the game time then, if it did.
    template <class P>
    std::optional<double> TimeWhen(P holds, float seconds) {
        // The count is cut to whole steps, so 2 seconds gives 120. The world steps before the
        // predicate is asked: one that already holds still costs a frame, and the returned time is
        // that of the frame in which it was first seen to hold.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Step(Frame);
            if (holds()) return engine::Time::time();
        }
        return std::nullopt;
    }
};

// ---- Target choice ----

struct Candidate {
    // The field order matters, as the cases fill these in by position.
    EntityType type;
    Vector3 feet;
    int priority;
};
struct ChoiceCase {
    const char* name;
    std::vector<Candidate> candidates;
    int chosen;  // index into candidates, -1 for none
    // Last and defaulted, so that cases without a wall can leave it out of their braces.
    bool wallBeforeFirst = false;
};

class TargetChoiceTest : public PlayerAimTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(TargetChoiceTest, PicksTheVisibleMostPressingNearestCandidate) {
    const ChoiceCase& c = GetParam();
    MakePlayer();  // vision radius 14
    // The wall needs to hide only the first candidate. In the one case that uses it the other
    // stands at (5, 0, 5), and its line of sight has already reached x = 1.5 at the wall's z,
    // beyond the wall's side.
    Start();
    // A thin wall across the line of sight to the first candidate only.
    if (c.wallBeforeFirst) Wall({0, 1.5f, 1.5f}, {1, 3, 0.2f});
    // Filled in the order of the candidates, so that the chosen index picks the matching dummy
    // here too.
    std::vector<EntityBehaviour*> made;
    for (const Candidate& k : c.candidates) made.push_back(Dummy(k.feet, 1000, k.type, k.priority));
    Frames(1);
    EXPECT_EQ(behaviour->Target(), c.chosen < 0 ? nullptr : made[c.chosen]);
}

// The case names become test names, so they may hold only letters, digits and underscores. The
// numbers sit close to the limits: an enemy at 15 is outside the vision radius of 14, which leaves
// the destroyable at 4.5, inside its own limit of 5, even with priority 0. In the last case both
// enemies are in view, at 3 and about 8.5 units, and the nearer wins with priority 0 against 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetChoiceTest,
    testing::Values(
        ChoiceCase{"HiddenNearestLosesToVisibleFarther",
                   {{EntityType::Enemy, {0, 0, 3}, 1}, {EntityType::Enemy, {5, 0, 5}, 1}},
                   1,
                   true},
        ChoiceCase{"HigherPriorityDestroyableBeatsNearerEnemy",
                   {{EntityType::Enemy, {0, 0, 3}, 0}, {EntityType::Destroyable, {4, 0, 0}, 1}},
                   1},
        ChoiceCase{"EqualPriorityNearerWins",
                   {{EntityType::Enemy, {0, 0, 3}, 1}, {EntityType::Destroyable, {4, 0, 0}, 1}},
                   0},
        ChoiceCase{"EqualPriorityAndDistanceEnemyWins",
                   {{EntityType::Destroyable, {-3, 0, 0}, 1}, {EntityType::Enemy, {3, 0, 0}, 1}},
                   1},
        ChoiceCase{
            "DestroyableBeyondFiveIsNeverChosen", {{EntityType::Destroyable, {6, 0, 0}, 9}}, -1},
        ChoiceCase{"EnemyBeyondVisionRadiusIsNeverChosen",
                   {{EntityType::Enemy, {0, 0, 15}, 1}, {EntityType::Destroyable, {0, 0, 4.5f}, 0}},
                   1},
        // Priority only settles enemy against destroyable; among enemies the nearest counts.
        ChoiceCase{"NearestEnemyBeforePriorityAmongEnemies",
                   {{EntityType::Enemy, {0, 0, 3}, 0}, {EntityType::Enemy, {3, 0, 8}, 5}},
                   0}),
    [](const testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerAimTest, ScanningBeginsTheScanTimeAfterTheLevelStarts) {
    MakePlayer(hbtest::PlainRifle(), {0, 0, 0}, 0.5f);
    TrainingDummy* d = Dummy({0, 0, 5});
    // A full second before the start is twice the scan time of 0.5. If waiting counted before
    // Start, the target would be found here or straight after it. Afterwards the checks at 0.45
    // and 0.55 seconds bracket the moment.
    Seconds(1);
    EXPECT_EQ(behaviour->Target(), nullptr);
    Start();
    Seconds(0.45f);
    EXPECT_EQ(behaviour->Target(), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(behaviour->Target(), d);
}

// ---- The attack routine ----

TEST_F(PlayerAimTest, AimPreShotAnimationAndDamageFollowInOrderWithTheirDelays) {
    auto v = hbtest::PlainRifle();
    v.aimDeley = 0.3f;
    v.startShootingDeley = 0.2f;
    v.applyDamageDeley = 0.1f;
    // Much shorter than the delays, which add up to 0.6 seconds, so the fire period does not hold
    // back the next attack and blur the measurements.
    v.fireRate = 0.05f;
    MakePlayer(v);
    Start();
    // 1000 health keeps the dummy alive through all three attacks; a dead one would end the
    // series.
    TrainingDummy* d = Dummy({0, 0, 5}, 1000);
    std::vector<double> preShots, hits;
    std::vector<ShootResult> aimed;
    weapon->OnPreShoot.Subscribe([&] {
        preShots.push_back(engine::Time::time());
        // Copied inside the handler, which proves that the weapon's record is already filled in
        // when the event is raised.
        aimed.push_back(weapon->ShootResult);
    });
    d->Stats()->OnDamageTaken.Subscribe([&] { hits.push_back(engine::Time::time()); });
    int shoot = PlayerAimBehaviour::ShootTriggerParam();

    std::vector<int> attackNumbers;
    for (int attack = 0; attack < 3; ++attack) {
        SCOPED_TRACE(testing::Message() << "attack " << attack);
        // The waits follow the order of the events. Each one steps the world, so waiting for a
        // later event first would run past an earlier one and give it a late time.
        std::optional<double> started = TimeWhen([&] { return !aim->AttackFinished(); }, 2);
        ASSERT_TRUE(started);
        std::optional<double> animated =
            TimeWhen([&] { return animator->ConsumeTrigger(shoot); }, 2);
        ASSERT_TRUE(animated);
        ASSERT_TRUE(TimeWhen([&] { return aim->AttackFinished(); }, 2));
        // Exact counts show one pre-shot and one hit per attack, and they make sure that back()
        // below belongs to this attack and not to the one before.
        ASSERT_EQ(preShots.size(), attack + 1u);
        ASSERT_EQ(hits.size(), attack + 1u);
        // Every attack on a live target waits the aim delay, the first and the later ones.
        const double slack = Frame + 1e-4;
        // A delay can only end on a frame, so each may run over by up to one frame but may not
        // fall short. The small extra margin absorbs rounding in the summed time.
        EXPECT_GE(preShots.back() - *started, 0.3 - 1e-4);
        EXPECT_LE(preShots.back() - *started, 0.3 + slack);
        EXPECT_GE(*animated - preShots.back(), 0.2 - 1e-4);
        EXPECT_LE(*animated - preShots.back(), 0.2 + slack);
        EXPECT_GE(hits.back() - *animated, 0.1 - 1e-4);
        EXPECT_LE(hits.back() - *animated, 0.1 + slack);
        attackNumbers.push_back(aim->AnimationAttackNumber());
        EXPECT_EQ(animator->GetFloat("AttackNumber"),
                  static_cast<float>(aim->AnimationAttackNumber()));
    }
    // The number alternates between attacks, and the first attack already shows 1.
    EXPECT_EQ(attackNumbers, (std::vector<int>{1, 0, 1}));
    // The pre-shot told the effects where the target stood, before any damage.
    ASSERT_FALSE(aimed.empty());
    EXPECT_EQ(aimed[0].HittedObject(), static_cast<ITakeDamage*>(d));
    // The end point is the target's own position, not the spot where a ray would meet its
    // collider. Comparing with positions read now works because neither the player nor the dummy
    // has moved.
    EXPECT_EQ(aimed[0].EndPoint, d->transform().position());
    EXPECT_EQ(aimed[0].StartPoint, weapon->ShootPoint().position());
    EXPECT_EQ(shooting->ShootResult().HittedObject(), static_cast<ITakeDamage*>(d));
}

// Reports a fixed list of objects to damage, whatever the ray would meet.
class ListWeapon : public WeaponObject {
public:
    std::vector<ITakeDamage*> list;
    // Ignores the layer mask. The shot is recorded as ending at start + direction, with the first
    // listed object as the one hit, or null when the list is empty.
    DamageList GetEnemiesToDamage(const Vector3& start, const Vector3& direction, int,
                                  game::ShootResult& result) override {
        result = game::ShootResult(start, direction, start + direction,
                                   list.empty() ? nullptr : list[0]);
        return list;
    }
};

TEST_F(PlayerAimTest, DamageFallsOffAlongTheStruckListAndSkipsThePlayersSide) {
    auto v = hbtest::PlainRifle();
    v.damage = 90;
    // Ten times the half second simulated below, so only one attack can land and each loss of
    // health comes from a single shot.
    v.fireRate = 5;
    auto* laser = MakePlayer<ListWeapon>(v);
    Start();
    std::vector<TrainingDummy*> struck;
    for (int i = 0; i < 5; ++i)
        struck.push_back(Dummy({static_cast<float>(i - 2) * 1.5f, 0, 5}, 1000,
                               i == 2 ? EntityType::Player : EntityType::Enemy));
    // The list is filled after Start but before any time passes, so the first attack already sees
    // all five entries.
    for (auto* s : struck) laser->list.push_back(s);
    // The middle dummy is on the player's side by both its entity type and its layer.
    struck[2]->gameObject().SetLayer(GameConstants::AllyLayerIndex);
    std::vector<ITakeDamage*> completed;
    aim->OnAttackComplated.Subscribe([&](ITakeDamage* o) { completed.push_back(o); });
    Seconds(0.5f);
    // Entry 0 takes the full 90, and the later values fit 90 / (1.5 * i): 60 for entry 1, 20 for
    // entry 3 and 15 for entry 4. The skipped ally takes nothing but keeps its place in the list;
    // if it were left out of the count, entry 3 would take 30.
    const float expected[] = {90, 60, 0, 20, 15};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(1000 - struck[i]->CurrentHealth(), expected[i], 1e-3f) << "entry " << i;
    // Completion is reported once per damaged object, in list order, and not for the skipped ally.
    EXPECT_EQ(completed, (std::vector<ITakeDamage*>{struck[0], struck[1], struck[3], struck[4]}));
}

// ---- Critical hits ----

class CritTest : public PlayerAimTest {
protected:
    // The next float the shared random source will give for a 0..100 roll.
    static float NextRoll() {
        // Saving the state, drawing and restoring it leaves the source as it was, so the next draw
        // gives this same number. Any other draw in between would make the prediction wrong.
        engine::RandomState s = engine::Random::State();
        float r = engine::Random::Range(0.0f, 100.0f);
        engine::Random::SetState(s);
        return r;
    }
    HumanBehaviour* Ally(const Vector3& feet) {
        engine::GameObject* a = engine::CreateGameObject("Ally");
        a->SetLayer(GameConstants::AllyLayerIndex);
        a->transform().SetPosition(feet);
        // Kept inactive while the parts are added, and switched on only when the stats hold their
        // type and health.
        a->SetActive(false);
        a->AddComponent<engine::CharacterController>();
        hbtest::AddConfigured<EntityStats>(a, [](EntityStats& s) {
            SetField(s, "_type", EntityType::Player);
            SetField(s, "_maxHealth", 10.0f);
        });
        HumanBehaviour* h = a->AddComponent<hbtest::CountedAlly>();
        a->SetActive(true);
        return h;
    }
};

// The factors follow max(health / 30, 0.75) / (1 + dead allies). At 25 health that is 25 / 30; at
// 20 the quotient of 0.67 is raised to 0.75, and one dead ally halves it. Above 30 there is no
// roll.
TEST_F(CritTest, RollIsPossibleOnlyAtOrBelowTheThresholdAndShrinksWithEachDeadAlly) {
    struct Case {
        float health;  // of 100
        int deadAllies;
        float factor;  // of the roll; 0 for no roll (100)
    };
    MakePlayer();
    // Both allies must exist before the first frame to be counted, as the next test shows.
    std::vector<HumanBehaviour*> allies{Ally({-5, 0, 0}), Ally({5, 0, 0})};
    // Far outside the vision radius of 14, and the level is not started, so no attack changes its
    // health between cases.
    TrainingDummy* t = Dummy({0, 0, 50});
    Frames(1);
    behaviour->SetTarget(t);
    for (Case c : {Case{50, 0, 0}, Case{30, 0, 1}, Case{25, 0, 25.0f / 30}, Case{20, 0, 0.75f},
                   Case{50, 1, 0}, Case{20, 1, 0.75f / 2}, Case{10, 2, 0.75f / 3}}) {
        SCOPED_TRACE(testing::Message()
                     << "health " << c.health << ", dead allies " << c.deadAllies);
        // Each case starts again from full health, so the damage below leaves exactly the health
        // it names.
        t->Stats()->ResetHealth();
        t->Stats()->TakeDamage(100 - c.health);
        // The count doubles as the index of the next ally to kill. It only grows, so the cases
        // must be listed with their dead allies in rising order.
        while (aim->DeadAllyCount() < c.deadAllies) {
            allies[aim->DeadAllyCount()]->Stats()->InstaDeath();
        }
        ASSERT_EQ(aim->DeadAllyCount(), c.deadAllies);
        // Must come directly before GetCritChance, which has to draw this very number.
        float roll = NextRoll();
        float chance = aim->GetCritChance(*t);
        if (c.factor == 0)
            EXPECT_EQ(chance, 100);
        else
            EXPECT_NEAR(chance, roll * c.factor, 1e-3f);
    }
}

TEST_F(CritTest, EachAllyDiesOnceForTheCountAndLateHumansAreNotAllies) {
    MakePlayer();
    HumanBehaviour* a = Ally({-5, 0, 0});
    Frames(1);
    // Created one frame after the player's first, so it is not among the allies that were
    // gathered.
    HumanBehaviour* late = Ally({5, 0, 0});
    Frames(1);
    a->Stats()->InstaDeath();
    EXPECT_EQ(aim->DeadAllyCount(), 1);
    // Revived so that it can die again. The final check would show 2 if this second death or that
    // of the late human were counted.
    a->Stats()->ResetHealth();
    a->Stats()->InstaDeath();
    late->Stats()->InstaDeath();
    EXPECT_EQ(aim->DeadAllyCount(), 1);
}

TEST_F(CritTest, CertainCritWeaponKillsOnlyTargetsAtOrBelowTheThreshold) {
    // 31 and 30 sit on either side of the threshold, which is inclusive. At 5 health the normal 10
    // damage would kill as well, so there only the critical flag tells the two apart.
    for (float health : {50.0f, 31.0f, 30.0f, 5.0f}) {
        SCOPED_TRACE(testing::Message() << "health " << health);
        auto v = hbtest::PlainRifle();
        v.critChance = 100;
        v.fireRate = 10;
        MakePlayer(v, {40, 0, 0});
        TrainingDummy* t = Dummy({40, 0, 5});
        t->Stats()->TakeDamage(100 - health);
        Start();
        Seconds(0.5f);
        bool critical = health <= 30;
        EXPECT_EQ(t->Stats()->IsDead(), critical);
        EXPECT_EQ(t->LastAttackInfo().IsCritical(), critical);
        if (!critical) {
            EXPECT_FLOAT_EQ(t->CurrentHealth(), health - 10);
        }
        // Each round builds its own player and target at the same place. Both are removed, with a
        // frame for that to take effect, or the next player could aim at the old target.
        engine::Destroy(player);
        engine::Destroy(&t->gameObject());
        Frames(1);
    }
}

// ---- Reach, tolerance and the point-blank fallback ----

TEST_F(PlayerAimTest, AttackStartsOnlyWithinReachOfTheTargetsCapsule) {
    // With an attack radius of 3, an attack starts at 3.4 but not at 3.5: the target's capsule
    // extends the reach by an amount between 0.4 and 0.5.
    for (float distance : {3.4f, 3.5f}) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        auto v = hbtest::PlainRifle();
        v.attackRadius = 3;
        // Keeps a started attack still aiming when it is checked one frame later.
        v.aimDeley = 1;
        MakePlayer(v, {-40, 0, 0});
        TrainingDummy* t = Dummy({-40, 0, distance});
        Start();
        Frames(1);
        // The target is chosen at both distances; reach decides only whether the attack begins.
        EXPECT_EQ(behaviour->Target(), t);
        EXPECT_EQ(aim->AttackFinished(), distance > 3.45f);
        engine::Destroy(player);
        engine::Destroy(&t->gameObject());
        Frames(1);
    }
}

TEST_F(PlayerAimTest, SwingToleratesOneMoreRadiusOfRetreatWhileShotsFireAnyway) {
    struct Case {
        WeaponType type;
        float retreatTo;
        bool lands;
    };
    for (Case c : {Case{WeaponType::Bat, 3.9f, true}, Case{WeaponType::Bat, 4.4f, false},
                   Case{WeaponType::Rifle, 4.4f, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "weapon " << static_cast<int>(c.type) << " at " << c.retreatTo);
        auto v = hbtest::PlainRifle();
        v.type = c.type;
        v.attackRadius = 3;
        // Leaves time to move the target after the attack has begun and before its damage is
        // applied.
        v.applyDamageDeley = 0.3f;
        v.fireRate = 10;
        // The weapon's own query always reports the target: only the loop decides here.
        auto* w = MakePlayer<ListWeapon>(v, {0, 0, -40});
        TrainingDummy* t = Dummy({0, 0, -37});
        w->list = {t};
        Start();
        Frames(1);
        ASSERT_FALSE(aim->AttackFinished());
        // The attack began at distance 3. A retreat to 3.9 is past the radius but still within the
        // swing's tolerance, and 4.4 is beyond it.
        t->TeleportTo({0, 0, -40 + c.retreatTo});
        Seconds(0.5f);
        EXPECT_TRUE(aim->AttackFinished());
        EXPECT_FLOAT_EQ(t->CurrentHealth(), c.lands ? 90.0f : 100.0f);
        engine::Destroy(player);
        engine::Destroy(&t->gameObject());
        Frames(1);
    }
}

TEST_F(PlayerAimTest, ShotRefusedByTheFirePeriodStillLandsFullDamageAtPointBlank) {
    // The gap counts from half a unit in front of the player's centre, so the target stands at 1.3
    // or 1.7. The fallback reaches only the first.
    for (float gap : {0.8f, 1.2f}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        auto v = hbtest::PlainRifle();
        v.attackRadius = 3;
        v.critChance = 100;  // a crit would kill: the fallback never crits
        v.startShootingDeley = 0.2f;
        v.applyDamageDeley = 0.1f;
        MakePlayer(v, {40, 0, 40});
        // Low enough for a critical hit to be possible.
        TrainingDummy* t = Dummy({40, 0, 40 + 0.5f + gap});
        t->Stats()->TakeDamage(80);
        Start();
        Frames(1);
        ASSERT_FALSE(aim->AttackFinished());
        // Someone else's shot starts a long fire period while the attack winds up.
        v.fireRate = 5;
        // Changes the data in place, after the attack was allowed to start under the old period.
        // Set any earlier, the long period would not be the one begun by the shot below.
        hbtest::WeaponDataAccess::Set(*const_cast<WeaponData*>(weapon->Data()), v);
        // This shot must really fire, as it starts the period that refuses the attack's own shot.
        // It takes no health itself: at the wider gap the target keeps its 20.
        ASSERT_TRUE(shooting->Shoot({0, 0, 1}, true));
        Seconds(0.5f);
        EXPECT_TRUE(aim->AttackFinished());
        EXPECT_FLOAT_EQ(t->CurrentHealth(), gap < 1 ? 10.0f : 20.0f);
        EXPECT_FALSE(t->LastAttackInfo().IsCritical());
        engine::Destroy(player);
        engine::Destroy(&t->gameObject());
        Frames(1);
    }
}

// ---- Bonus weapons ----

TEST_F(PlayerAimTest, BonusWeaponIsHeldForItsTimeAndALaterBonusReplacesIt) {
    MakePlayer();
    engine::GameObject* hand = engine::CreateGameObject("Hand", &player->transform());
    hand->transform().SetLocalPosition({0.3f, 0.1f, 0.2f});
    // The transform that a bonus weapon is attached to; the checks below compare its parent and
    // position with this hand.
    SetField(*aim, "_weaponHandler", engine::Ref<engine::GameObject>(hand));
    auto minigun = hbtest::PlainRifle();
    minigun.type = WeaponType::Minigun;
    auto bat = hbtest::PlainRifle();
    bat.type = WeaponType::Bat;
    WeaponObject* first = AddWeapon(minigun);
    WeaponObject* second = AddWeapon(bat);
    first->gameObject().SetActive(false);
    second->gameObject().SetActive(false);
    std::vector<std::pair<WeaponObject*, float>> equipped;
    aim->OnBonusEquiped.Subscribe([&](WeaponObject* w, float t) { equipped.emplace_back(w, t); });
    Frames(1);
    // Being held takes all three: the shooting behaviour uses the weapon, its object is visible
    // and the player owns it.
    auto holds = [&](WeaponObject* w) {
        return shooting->Weapon() == w && w->gameObject().activeSelf() && w->Owner() == behaviour;
    };

    aim->SetBonusWeapon(first, 1);
    EXPECT_TRUE(holds(first));
    EXPECT_FALSE(weapon->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &hand->transform());
    EXPECT_EQ(first->transform().position(), hand->transform().position());
    EXPECT_EQ(animator->GetFloat("WeaponType"), 3);
    Seconds(1);
    // One more frame, because the bonus's time may run out just after the step that completes the
    // second.
    Frames(1);
    EXPECT_TRUE(holds(weapon));
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(animator->GetFloat("WeaponType"), 1);

    aim->SetBonusWeapon(first, 1);
    Seconds(0.5f);
    // Replaces the first bonus halfway. Counted from the first, that one would end at 1.0 and this
    // one at 1.5 seconds.
    aim->SetBonusWeapon(second, 1);
    EXPECT_TRUE(holds(second));
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(animator->GetBool("IsMelee"));
    // The first bonus's end no longer matters.
    Seconds(0.7f);
    // About 1.2 seconds in, past the end of the first bonus. A timer left over from it would have
    // brought the rifle back by now.
    EXPECT_TRUE(holds(second));
    Seconds(0.4f);
    EXPECT_TRUE(holds(weapon));
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_FALSE(animator->GetBool("IsMelee"));
    // Raised once per bonus given, with its duration, and not when the player's own weapon
    // returns.
    EXPECT_EQ(equipped,
              (std::vector<std::pair<WeaponObject*, float>>{{first, 1}, {first, 1}, {second, 1}}));
}

}  // namespace
}  // namespace game
