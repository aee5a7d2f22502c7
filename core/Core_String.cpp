/*
 * Adds bounds-checked operations, widening and concatenation to the pool-backed string. The
 * operator+ overloads share Concatenate, which reserves the full length before appending.
 */
#include "core/Core_String.h"

namespace Core {

bool String::EndsWith(std::string_view suffix) const {
    return suffix.size() <= size() &&
           compare(size() - suffix.size(), suffix.size(), suffix.data(), suffix.size()) == 0;
}

void String::Remove(size_type index, size_type count) {
    // Comparing with size() - index avoids a sum that could wrap: at index 3 of 5 characters, a
    // count of npos would sum to 2 and pass.
    if (count > 0 && index < size() && count <= size() - index)
        erase(index, count);
}

String String::SubstringFrom(size_type index) const {
    if (index >= size())
        return String();
    return String(data() + index, size() - index);
}

WideString String::ToWide() const {
    WideString wide;
    wide.reserve(size());
    // Going through signed char gives the same result where plain char is unsigned: 0xE9 becomes
    // -23, then 0xFFE9.
    for (char byte : *this)
        wide.push_back(
            static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte))));
    return wide;
}

static String Concatenate(std::string_view left, std::string_view right) {
    String result;
    result.reserve(left.size() + right.size());
    result.append(left.data(), left.size());
    result.append(right.data(), right.size());
    return result;
}

String operator+(const String& left, const String& right) {
    return Concatenate(left, right);
}

String operator+(const String& left, const char* right) {
    return Concatenate(left, right);
}

String operator+(const char* left, const String& right) {
    return Concatenate(left, right);
}

String operator+(const String& left, char right) {
    return Concatenate(left, std::string_view(&right, 1));
}

String GetFileName(std::string_view path) {
    // Only backslashes separate: "a\b.png" gives "b.png", and a path ending in one gives an empty
    // name.
    std::size_t slash = path.rfind('\\');
    return String(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace Core
