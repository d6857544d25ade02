// What the trace records about hits and deaths.
#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "TestFields.h"
#include "entities/EntityBehaviour.h"
#include "entities/EntityStats.h"
#include "platform/object/World.h"
#include "platform/services/Trace.h"

namespace game {
namespace {

// The entity base is only ever used through a subclass.
class Actor : public EntityBehaviour {};

// The members are built before the constructor body runs, so the temporary directory object exists
// by the time the trace is opened inside it.
class DamageTraceTest : public ::testing::Test {
protected:
    DamageTraceTest() {
        std::filesystem::create_directories(data.Path());
        engine::Trace::Open(data.Path() / "trace.jsonl");
    }
    // The destructor body runs before the members are destroyed, so the trace file is closed while
    // the directory that holds it still exists.
    ~DamageTraceTest() override { engine::Trace::Close(); }
    EntityBehaviour* MakeEntity(const char* name, float health) {
        engine::GameObject* go = engine::CreateGameObject(name);
        hbtest::AddConfigured<EntityStats>(
            go, [&](EntityStats& s) { hbtest::SetField(s, "_maxHealth", health); });
        return go->AddComponent<Actor>();
    }
    // Closes the trace before reading it back, so a test calls this once, after the last hit it
    // wants to see.
    std::vector<engine::TraceRecord> Lines() {
        engine::Trace::Close();
        return engine::Trace::ReadFile(data.Path() / "trace.jsonl");
    }

    hbtest::TempDataDir data;
    engine::World world;
};

TEST_F(DamageTraceTest, HitsAndTheKillNameVictimAttackerAmountAndHealthLeft) {
    EntityBehaviour* player = MakeEntity("Player", 100);
    EntityBehaviour* enemy = MakeEntity("Cannibal", 30);
    enemy->TakeDamage(AttackInfo(10, player, false));
    enemy->TakeDamage(AttackInfo(10, player, true));   // critical: the whole health at once
    enemy->TakeDamage(AttackInfo(10, player, false));  // the dead take no more hits
    enemy->Stats()->InstaDeath();
    player->Stats()->InstaDeath();  // no attacker known

    auto lines = Lines();
    // The plain hit gives one line, the critical hit a damage and a death line, and the player's
    // InstaDeath() another such pair: 1 + 2 + 2 = 5. The two calls on the dead enemy add nothing.
    ASSERT_EQ(lines.size(), 5u);
    using engine::TraceValue;
    const struct {
        const char* event;
        const char* who;
        const char* by;
    } expected[] = {{"damage", "Cannibal", "Player"},
                    {"damage", "Cannibal", "Player"},
                    {"death", "Cannibal", "Player"},
                    {"damage", "Player", ""},
                    {"death", "Player", ""}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Event(), expected[i].event) << i;
        EXPECT_EQ(*lines[i].Find("who"), TraceValue(expected[i].who)) << i;
        EXPECT_EQ(*lines[i].Find("by"), TraceValue(expected[i].by)) << i;
    }
    // 30 health less 10 leaves 20. The critical hit also asks for 10, but the trace holds the 999
    // it is counted as.
    EXPECT_EQ(*lines[0].Find("amount"), TraceValue(10.0));
    EXPECT_EQ(*lines[0].Find("health"), TraceValue(20.0));
    EXPECT_EQ(*lines[1].Find("amount"), TraceValue(999.0));
}

}  // namespace
}  // namespace game
