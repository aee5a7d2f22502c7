/*
 * Loads a font on its first request and files it, so later requests for that name share the
 * object, even if its metrics file was missing.
 */
#include "engine/Engine_FontCache.h"

namespace Engine {

Core::Ref<BitmapFont> FontCache::GetFont(const Core::String& name) {
    auto found = fonts.find(name);
    if (found != fonts.end())
        return found->second;
    Core::Ref<BitmapFont> font(new (__FILE__, __LINE__) BitmapFont(name));
    fonts.emplace(name, font);
    return font;
}

} // namespace Engine
