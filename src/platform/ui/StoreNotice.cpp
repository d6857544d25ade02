#include "platform/ui/StoreNotice.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"

namespace engine {

HB_REGISTER(StoreNotice)

void StoreNotice::Awake() {
    Component::Awake();
    // Opening the store here, if nothing has yet, is what tells whether it works.
    (void)Preferences::Current();
    const std::optional<std::string>& problem = Preferences::CurrentProblem();
    Text* label = gameObject().GetComponent<Text>();
    if (!label) return;
    label->SetText(problem ? _lead + " " + *problem : std::string());
    label->SetEnabled(problem.has_value());
}

void StoreNotice::Reflect(Reflector<StoreNotice>& r) {
    r.Field(HB_FIELD(_lead));
}

}  // namespace engine
