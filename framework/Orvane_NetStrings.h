#pragma once

// The strings of network data and records: a u32 length, then the bytes
// without terminator (nothing more for an empty string).

#include "core/Core_File.h"
#include "core/Core_String.h"

namespace Orvane {

Core::File& WriteString(Core::File& file, const Core::String& text);
// Reads a length and that many bytes; the string becomes them up to the
// first zero among them. A length of 0 leaves text unchanged. A length
// beyond the bytes left is refused: text unchanged, file failed.
Core::File& ReadString(Core::File& file, Core::String& text);

} // namespace Orvane
