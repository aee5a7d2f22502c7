#pragma once

// Core::String: the engine's byte string, on the pool allocator.
//
// Text is single-byte. A buffer goes back to the pool with the size it was
// taken with. None of the operations throws on a bad index: they leave the
// string unchanged or give an empty one.

#include "core/Core_Allocator.h"

#include <cstring>
#include <string>
#include <string_view>

namespace Core {

using StringBase = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
using WideString = std::basic_string<char16_t, std::char_traits<char16_t>, PoolAllocator<char16_t>>;

class String : public StringBase {
public:
    using StringBase::StringBase;
    String() = default;
    String(const StringBase& text) : StringBase(text) {}
    String(StringBase&& text) noexcept : StringBase(std::move(text)) {}
    String(std::string_view text) : StringBase(text.data(), text.size()) {}

    // True when the string ends with suffix, byte for byte; an empty suffix
    // gives true, one longer than the string false.
    bool EndsWith(std::string_view suffix) const;
    // Erases count characters at index, only when count > 0, index < length
    // and index + count <= length.
    void Remove(size_type index, size_type count);
    // The text from index to the end; empty for an index past the end.
    String SubstringFrom(size_type index) const;
    // One 16-bit unit per byte, each byte sign-extended (0xE9 gives 0xFFE9).
    WideString ToWide() const;
};

String operator+(const String& left, const String& right);
String operator+(const String& left, const char* right);
String operator+(const char* left, const String& right);
String operator+(const String& left, char right);

// The part after the last backslash; the whole path when there is none.
String GetFileName(std::string_view path);

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>()(text);
    }
};

} // namespace Core
