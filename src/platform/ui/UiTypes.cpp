// Keeps every UI component in programs that only name them in scene files.
#include "platform/data/ReflectionBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace engine {

void RegisterUiTypes() {
    for (const TypeInfo* type :
         {&TypeOf<Canvas>(), &TypeOf<UiRect>(), &TypeOf<Graphic>(), &TypeOf<Image>(),
          &TypeOf<Text>(), &TypeOf<Button>(), &TypeOf<InputField>(), &TypeOf<GraphicRaycaster>(),
          &TypeOf<EventSystem>()})
        Types::Register(*type);
}

}  // namespace engine
