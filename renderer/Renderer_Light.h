#pragma once

// Renderer::Light and its three kinds: the lights the renderer's eight light
// slots hold. The renderer tells the kinds apart by class.

#include "core/Core_Object.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"

namespace Renderer {

class Light : public Core::Object {
public:
    Math::Color ambient = Math::Color::Black;
    Math::Color diffuse = Math::Color::White;
    Math::Color specular = Math::Color::White;
    bool isEnabled = true;
};

// Light from one direction, as from a distant sun.
class DirectionalLight : public Light {
public:
    Math::Vector3D direction{0.0f, 0.0f, -1.0f}; // the way the light travels
};

// Light from a point in all directions, fading with distance.
class PointLight : public Light {
public:
    Math::Vector3D position;
    // Intensity is divided by constant + linear d + quadratic d^2 at distance d.
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

// A point light limited to a cone.
class SpotLight : public Light {
public:
    Math::Vector3D position;
    Math::Vector3D direction{0.0f, 0.0f, -1.0f}; // axis of the cone
    float exponent = 0.0f;                       // focus towards the axis, 0 to 128
    float cutoff = 45.0f;                        // half-angle of the cone in degrees, 0 to 90
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
