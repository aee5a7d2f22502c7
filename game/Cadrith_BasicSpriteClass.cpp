/*
 * Registers the class under its name, so the registry can create instances, and clones a sprite
 * through its protected copy constructor.
 */
#include "game/Cadrith_BasicSpriteClass.h"

#include "core/Core_ClassRegistry.h"

namespace BasicSpriteClassDetail {
const Core::ClassRegistration registration("BasicSpriteClass",
                                           &Core::CreateInstance<BasicSpriteClass>);
} // namespace BasicSpriteClassDetail

BasicSpriteClass* BasicSpriteClass::Clone() {
    return new (__FILE__, __LINE__) BasicSpriteClass(*this);
}
