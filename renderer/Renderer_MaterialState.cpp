/*
 * Carries four colours and a shininess to the renderer through Apply and back through Fetch;
 * changing the fields or calling Reset has no effect on drawing until the next Apply.
 */
#include "renderer/Renderer_MaterialState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

Material::Material(Math::Color ambient, Math::Color diffuse, Math::Color specular,
                   Math::Color emission, float shininess)
    : ambient(ambient), diffuse(diffuse), specular(specular), emission(emission),
      shininess(shininess) {}

void Material::Apply(IRenderer& renderer) {
    renderer.SetMaterial(*this);
}

void Material::Fetch(IRenderer& renderer) {
    renderer.GetMaterial(*this);
}

// Sets each field by hand, as there is no default-constructed Material to assign; a new field
// needs a line here and in operator==.
void Material::Reset() {
    ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
    specular = {0.0f, 0.0f, 0.0f, 1.0f};
    emission = {0.0f, 0.0f, 0.0f, 1.0f};
    shininess = 0.0f;
}

Material* Material::Clone() {
    return new (__FILE__, __LINE__) Material(*this);
}

bool Material::operator==(const Material& other) const {
    return ambient == other.ambient && diffuse == other.diffuse && specular == other.specular &&
           emission == other.emission && shininess == other.shininess;
}

} // namespace Renderer
