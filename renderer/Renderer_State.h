#pragma once

// Renderer::State: the base of the render states.
//
// A render state is a small value object for one piece of fixed-function
// pipeline state (depth test, blending, a texture unit, ...). It only records
// values: Apply hands it to the renderer's setter for its class, Fetch fills
// it from the renderer's current values of that class. The renderer keeps one
// current object per class, passes hold the states they set, and techniques
// keep restore copies made with Clone.
//
// States are told apart by their exact dynamic type (TextureUnit0State and
// TextureUnit1State are different types). They keep the class name "Object",
// are never registered, never saved and copied only through Clone.

#include "core/Core_Object.h"

namespace Renderer {

class IRenderer;

class State : public Core::Object {
public:
    // Hands this state to the renderer's setter for its class; the base does
    // nothing.
    virtual void Apply(IRenderer& renderer);
    // Fills this state from the renderer's current state of its class; the
    // base does nothing.
    virtual void Fetch(IRenderer& renderer);
    // Puts the fields back to the class's reset values.
    virtual void Reset();

    // A new object of the same class with copies of all fields (count 0).
    State* Clone() override;
};

} // namespace Renderer
