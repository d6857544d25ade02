/*
 * Registers the label type and exposes its four layout fields and SetText by name through
 * reflection.
 */
#include "platform/ui/Text.h"

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(Text)

void Text::Reflect(Reflector<Text>& r) {
    r.Field(HB_FIELD(text))
        .Field(HB_FIELD(fontSize))
        .Field(HB_FIELD(alignment))
        .Field(HB_FIELD(wrap))
        .Method(HB_METHOD(SetText));
}

}  // namespace engine
