// The component searches' cast answers as dynamic_cast does, the first time for a class and
// every time after, wherever the wanted part sits in the object.
#include <gtest/gtest.h>

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/ComponentCast.h"

namespace engine {
namespace {

struct Hurtable {
    virtual ~Hurtable() = default;
    int health = 3;
};
struct Named {
    virtual ~Named() = default;
    const char* name = "named";
};

// The interfaces sit before and after the component part, so each is found at its own
// distance from the component.
class Plain : public Component {};
class HurtableThing : public Named, public Component, public Hurtable {};
class HurtableOnly : public Component, public Hurtable {};
class DeeperHurtable : public HurtableThing {
public:
    double extra = 1;
};

TEST(ComponentCastTest, AnswersAsDynamicCastForEveryClassAndEveryCall) {
    std::unique_ptr<Component> made[] = {
        std::make_unique<Plain>(),         std::make_unique<HurtableThing>(),
        std::make_unique<HurtableOnly>(),  std::make_unique<DeeperHurtable>(),
        std::make_unique<HurtableThing>(), std::make_unique<Plain>(),
    };
    for (int round = 0; round < 3; ++round)
        for (auto& owned : made) {
            Component* c = owned.get();
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(ComponentCast<Hurtable>(c), dynamic_cast<Hurtable*>(c));
            EXPECT_EQ(ComponentCast<Named>(c), dynamic_cast<Named*>(c));
            EXPECT_EQ(ComponentCast<HurtableThing>(c), dynamic_cast<HurtableThing*>(c));
            const Component* k = c;
            EXPECT_EQ(ComponentCast<const Hurtable>(k), dynamic_cast<const Hurtable*>(k));
            if (Hurtable* h = ComponentCast<Hurtable>(c)) {
                EXPECT_EQ(h->health, 3);
            }
        }
}

}  // namespace
}  // namespace engine
