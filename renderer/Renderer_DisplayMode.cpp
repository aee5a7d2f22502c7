/*
 * Routes the desktop mode question through a replaceable function pointer. The pointer starts at
 * the default and null is swapped for it, so the query can call it unchecked.
 */
#include "renderer/Renderer_DisplayMode.h"

#include "renderer/Renderer_DisplayModes.h"

namespace Renderer {

namespace {

CurrentDisplayModeQuery currentQuery = &DisplayModes::GetCurrentDisplayMode;

} // namespace

DisplayMode QueryCurrentDisplayMode() {
    return currentQuery();
}

CurrentDisplayModeQuery SetCurrentDisplayModeQuery(CurrentDisplayModeQuery query) {
    CurrentDisplayModeQuery previous = currentQuery;
    currentQuery = query != nullptr ? query : &DisplayModes::GetCurrentDisplayMode;
    return previous;
}

} // namespace Renderer
