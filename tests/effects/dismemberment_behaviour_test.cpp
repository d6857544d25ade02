/*
 * Checks which body pieces an enemy loses, and in what order, as it takes damage and dies. Each
 * piece is a visible part paired with a hidden stump, and a small logging component on the part
 * writes down its name when it is switched off. The tests hit the enemy and then read that shared
 * log, by count or by position. The fixture empties the log before each test and builds the pieces
 * while the body is inactive, so building adds no entries.
 */
#include "effects/DismembermentBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "platform/data/ReflectionBuilder.h"

namespace effects_test {
namespace {

// Writes its object's name to the log when the object is switched off: the order pieces go.
class PartLog : public engine::Component {
    HB_REFLECT(PartLog, engine::Component)
public:
    // Shared by every instance, so the entries of all pieces land in one list in the order they
    // were switched off.
    static inline std::vector<std::string> log;

protected:
    void OnDisable() override { log.push_back(gameObject().name()); }
};
HB_REGISTER(PartLog)
void PartLog::Reflect(engine::Reflector<PartLog>&) {}

class DismembermentTest : public EffectsFixture {
protected:
    // The log is static and outlives a test, so it is emptied before anything new is built.
    DismembermentTest() { PartLog::log.clear(); }
    // Makes n pairs named after their kind, such as part0 with partStump. Only the part gets a
    // logger, so stumps never enter the counts even though their names share the prefix.
    std::vector<game::BodyPiece> Pieces(engine::GameObject& body, const std::string& kind, int n) {
        std::vector<game::BodyPiece> out;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* part = engine::CreateGameObject((kind + std::to_string(i)).c_str());
            part->transform().SetParent(&body.transform(), false);
            // Added after the part has been hung under the inactive body, so the logger is not
            // enabled yet and has no switch-off to report during setup.
            part->AddComponent<PartLog>();
            engine::GameObject* stump = engine::CreateGameObject((kind + "Stump").c_str());
            stump->transform().SetParent(&body.transform(), false);
            stump->SetActive(false);
            out.push_back({part, stump, {}});
        }
        return out;
    }
    game::DismembermentBehaviour* Dismemberment(TestEnemy* e, int parts, int crit = 0,
                                                int critRandom = 0, int dead = 0) {
        engine::GameObject& go = e->gameObject();
        // The body goes inactive before the component is added and comes back once all four lists
        // are filled, so the component wakes with its complete setup.
        go.SetActive(false);
        auto* d = go.AddComponent<game::DismembermentBehaviour>();
        hbtest::SetField(*d, "_entity", engine::Ref<game::EntityStats>(e->Stats()));
        hbtest::SetField(*d, "_parts", Pieces(go, "part", parts));
        hbtest::SetField(*d, "_critParts", Pieces(go, "crit", crit));
        hbtest::SetField(*d, "_critRandomParts", Pieces(go, "random", critRandom));
        hbtest::SetField(*d, "_deadParts", Pieces(go, "dead", dead));
        go.SetActive(true);
        return d;
    }
    static int Count(const std::string& prefix) {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test. Each match adds 1.
        for (const std::string& s : PartLog::log) n += s.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(DismembermentTest, EachPieceStandsForAnEqualShareOfEightyFivePercent) {
    TestEnemy* e = Enemy({0, 0, 5}, 100);
    auto* d = Dismemberment(e, 5);
    // 85 % of 100 health is 85, and shared among five pieces that is 17 each.
    EXPECT_FLOAT_EQ(d->HealthDelta(), 17);
    struct Step {
        float hit;
        int lost;  // pieces gone after the hit
    } steps[] = {{10, 0}, {10, 1}, {20, 2}, {30, 4}, {16, 5}};
    // Pieces follow the total damage, not the single hit: 10, 20, 40, 70 and 86 contain 17 zero,
    // one, two, four and five times. The second hit of 10 therefore costs a piece where the first
    // did not, and 14 health is left at the end.
    for (const Step& s : steps) {
        e->TakeDamage(game::AttackInfo(s.hit, nullptr, false));
        EXPECT_EQ(Count("part"), s.lost) << "after a hit of " << s.hit;
    }
    EXPECT_EQ(d->PartsLeft(), 0u);
    EXPECT_GT(e->CurrentHealth(), 0);  // all gone with 15 % of the health left
}

TEST_F(DismembermentTest, AKillingBlowTakesTheDamagePiecesThenCritThenOneRandomThenDeath) {
    TestEnemy* e = Enemy({0, 0, 5}, 100);
    Dismemberment(e, 4, 2, 3, 2);
    // Far more than the 100 health, so one blow crosses all four damage shares and also kills. The
    // log then shows the order of the groups.
    e->TakeDamage(game::AttackInfo(999, nullptr, false));
    ASSERT_EQ(PartLog::log.size(), 4u + 2 + 1 + 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PartLog::log[i].rfind("part", 0), 0u) << PartLog::log[i];
    EXPECT_EQ(PartLog::log[4], "crit0");
    EXPECT_EQ(PartLog::log[5], "crit1");
    // Which of the three random pieces goes is not fixed, so only its kind is checked.
    EXPECT_EQ(PartLog::log[6].rfind("random", 0), 0u);
    EXPECT_EQ(PartLog::log[7], "dead0");
    EXPECT_EQ(PartLog::log[8], "dead1");
    // Every stump of a lost piece shows.
    int stumps = 0;
    // The stumps are direct children of the enemy, so one pass over its children finds them all.
    for (engine::Transform* c : e->transform().children())
        stumps += c->gameObject().name().find("Stump") != std::string::npos &&
                  c->gameObject().activeSelf();
    EXPECT_EQ(stumps, 4 + 2 + 1 + 2);
}

TEST_F(DismembermentTest, ABodyWithNoHealthLosesNothingByDamageAndDoesNotHang) {
    TestEnemy* e = Enemy({0, 0, 5}, 0);
    // With no health, the share per piece is 0 as well. Taking off one share at a time would then
    // never use up the damage, which is the endless loop this test guards against.
    Dismemberment(e, 3);
    e->TakeDamage(game::AttackInfo(5, nullptr, false));
    EXPECT_EQ(Count("part"), 0);
}

}  // namespace
}  // namespace effects_test
