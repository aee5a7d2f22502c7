/*
 * Reset assigns a default-constructed context, so fields added later are covered too.
 */
#include "engine/Engine_TextRenderContext.h"

namespace Engine {

TextRenderContext::~TextRenderContext() = default;

void TextRenderContext::Reset() {
    *this = TextRenderContext();
}

void TextRenderContext::Prepare() {}

} // namespace Engine
