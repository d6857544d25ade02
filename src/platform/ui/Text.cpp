#include "platform/ui/Text.h"

#include "platform/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(Text)

void Text::Reflect(Reflector<Text>& r) {
    r.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Method("SetText", &Text::SetText);
}

}  // namespace engine
