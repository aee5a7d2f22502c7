#pragma once

// Engine::FontCache: every bitmap font made once per name.
//
// The rendering application owns the one cache; a font lives at least as
// long as the cache. Fonts are filed under the name they were asked for (the
// empty name stays the empty name, not the default font's resolved path).

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"

namespace Engine {

class FontCache {
public:
    // The font filed under name, or a new one loaded from name and filed
    // under it. A missing font file is no error (see BitmapFont).
    Core::Ref<BitmapFont> GetFont(const Core::String& name);

    std::size_t GetCount() const { return fonts.size(); }

private:
    Core::Map<Core::String, Core::Ref<BitmapFont>> fonts;
};

} // namespace Engine
