/*
 * Supplies do-nothing defaults; a subclass without its own Clone is copied as a plain State.
 */
#include "renderer/Renderer_State.h"

namespace Renderer {

void State::Apply(IRenderer&) {}

void State::Fetch(IRenderer&) {}

void State::Reset() {}

State* State::Clone() {
    return new (__FILE__, __LINE__) State(*this);
}

} // namespace Renderer
