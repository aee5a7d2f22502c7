#pragma once

// Internal to the framework library: the save folder's listing, shared by
// the saved-game and replay halves of Orvane::Game.

#include "core/Core_String.h"
#include "core/Core_Allocator.h"

#include <string_view>

namespace Orvane::GameDetail {

// Whether name ends with suffix (given in upper case), ignoring case.
bool EndsWithUpper(std::string_view name, std::string_view suffix);

// The regular files of folder, in listing order; hidden names left out.
void ListSaveFiles(const Core::String& folder, Core::Vector<Core::String>& names);

} // namespace Orvane::GameDetail
