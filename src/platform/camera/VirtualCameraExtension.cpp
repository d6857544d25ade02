/*
 * Ties an extension to the virtual camera on its own object from Awake until OnDestroy. Disabling
 * does not unregister it, so an override must test enabled() itself.
 */
#include "platform/camera/VirtualCameraExtension.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"

namespace engine {

HB_REGISTER(VirtualCameraExtension)

void VirtualCameraExtension::Reflect(Reflector<VirtualCameraExtension>&) {}

void VirtualCameraExtension::Awake() {
    _camera = gameObject().GetComponent<VirtualCamera>();
    if (VirtualCamera* c = _camera.get()) c->AddExtension(this);
}

void VirtualCameraExtension::OnDestroy() {
    if (VirtualCamera* c = _camera.get()) c->RemoveExtension(this);
}

}  // namespace engine
