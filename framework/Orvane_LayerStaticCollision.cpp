/*
 * Turns static-collision text into segment and circle records and hands each one to a callback as
 * soon as it has been read. The text holds two sections, segments and then circles, each opened by
 * a word and a count. One cursor walks the text from front to back, and its failure flag stays
 * set, so the reader tests it once per record instead of after every field. A failure ends the
 * read, but records already delivered stand; the result is marked complete only after the last
 * circle.
 */
#include "framework/Orvane_LayerStaticCollision.h"

#include "core/Lua_BindingTable.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Orvane::StaticCollision {

namespace ReaderDetail {

// Formatted extraction over a text in memory: every field first skips the
// blanks of the C locale. A failed field fails every later one.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text(text) {}

    bool Failed() const { return failed; }
    std::size_t Remaining() const { return text.size() - position; }

    // Steps over one run of non-blank characters without comparing it with anything, so a section
    // may be headed by any word. The run is empty only at the end of the text.
    void Word() {
        SkipBlanks();
        const std::size_t start = position;
        while (position < text.size() && !IsBlank(text[position]))
            ++position;
        if (position == start)
            failed = true;
    }

    // Takes the next non-blank character whatever it is, so "4,5" and "4 ; 5" read alike.
    void Separator() {
        SkipBlanks();
        if (position >= text.size())
            failed = true;
        else
            ++position;
    }

    std::int32_t Integer() {
        // Read in 64 bits so that the range can be tested before narrowing: 2147483648 is refused
        // instead of turning negative.
        std::int64_t value = 0;
        if (!Signed(value) || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            failed = true;
            return 0;
        }
        return static_cast<std::int32_t>(value);
    }

    // Unsigned extraction takes a minus sign and wraps, as the stream's
    // does; beyond 32 bits it fails.
    std::uint32_t Unsigned() {
        std::int64_t value = 0;
        if (!Signed(value) || value > 0xFFFFFFFFll || value < -0xFFFFFFFFll) {
            failed = true;
            return 0;
        }
        // The conversion is modulo 2^32: -1 gives 4294967295 and -4294967295 gives 1.
        return static_cast<std::uint32_t>(value);
    }

    float Float() {
        SkipBlanks();
        if (failed || position >= text.size()) {
            failed = true;
            return 0.0f;
        }
        std::size_t start = position;
        // from_chars takes a minus sign but not a plus sign.
        if (text[start] == '+')
            ++start;
        float value = 0.0f;
        const char* first = text.data() + start;
        const char* last = text.data() + text.size();
        // Parsing stops at the first character that cannot belong to the number, so "12.5,3"
        // yields 12.5 and leaves the comma for Separator. Unlike a stream, from_chars ignores the
        // locale.
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
        if (error == std::errc::result_out_of_range) {
            // The stream's extraction fails on a value beyond the float range.
            failed = true;
            return 0.0f;
        }
        // The stream reads neither "+-1" nor "inf" and "nan".
        if (error != std::errc() || (start != position && *first == '-') || !std::isfinite(value)) {
            failed = true;
            return 0.0f;
        }
        // The position moves past the number only on success.
        position = static_cast<std::size_t>(end - text.data());
        return value;
    }

private:
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    void SkipBlanks() {
        while (position < text.size() && IsBlank(text[position]))
            ++position;
    }

    // The sign is taken off first because from_chars accepts none for an unsigned type; "--5" and
    // a lone "-" therefore fail.
    bool Signed(std::int64_t& value) {
        SkipBlanks();
        if (failed || position >= text.size()) {
            failed = true;
            return false;
        }
        std::size_t start = position;
        bool negative = false;
        if (text[start] == '+' || text[start] == '-') {
            negative = text[start] == '-';
            ++start;
        }
        std::uint64_t magnitude = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(first, last, magnitude);
        // With the magnitude held to 32 bits, negating it in 64 bits cannot overflow.
        if (error != std::errc() || magnitude > 0xFFFFFFFFull) {
            failed = true;
            return false;
        }
        position = static_cast<std::size_t>(end - text.data());
        value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    }

    // Only a view: the caller's text must outlive the cursor.
    std::string_view text;
    std::size_t position = 0;
    bool failed = false;
};

// The count of a section, or -1 when it cannot be read or is refused.
std::int64_t SectionCount(Cursor& cursor, std::uint32_t maximumRecords) {
    cursor.Word();
    const std::int32_t count = cursor.Integer();
    if (cursor.Failed())
        return -1;
    // A zero or negative count is an empty section, not a failure, so the reader goes on.
    if (count <= 0)
        return 0;
    if (static_cast<std::uint32_t>(count) > maximumRecords)
        return -1;
    return count;
}

} // namespace ReaderDetail

std::uint8_t NarrowZLevel(float z) {
    // The same narrowing as the script's AddCollisionData uses, so a level means the same from a
    // file as from a script.
    return Lua::NarrowToByte(static_cast<double>(z));
}

ReadResult Read(std::string_view text, const std::function<void(const SegmentRecord&)>& onSegment,
                const std::function<void(const CircleRecord&)>& onCircle) {
    using ReaderDetail::Cursor;
    ReadResult result;
    Cursor cursor(text);

    const std::int64_t segments = ReaderDetail::SectionCount(cursor, MaximumSegmentRecords);
    if (segments < 0)
        return result;
    for (std::int64_t i = 0; i < segments; ++i) {
        SegmentRecord record;
        record.start.x = cursor.Float();
        cursor.Separator();
        record.start.y = cursor.Float();
        cursor.Separator();
        record.end.x = cursor.Float();
        cursor.Separator();
        record.end.y = cursor.Float();
        cursor.Separator();
        const float z = cursor.Float();
        cursor.Separator();
        record.userId = cursor.Unsigned();
        // One test covers the whole record, so a half-read one is neither counted nor delivered.
        if (cursor.Failed())
            return result;
        record.zLevel = NarrowZLevel(z);
        ++result.segments;
        // An empty callback is allowed; the records are still counted.
        if (onSegment)
            onSegment(record);
    }

    // The circle section must be present even when it is empty: text that ends after the segments
    // fails here and is not complete.
    const std::int64_t circles = ReaderDetail::SectionCount(cursor, MaximumCircleRecords);
    if (circles < 0)
        return result;
    for (std::int64_t i = 0; i < circles; ++i) {
        CircleRecord record;
        record.centre.x = cursor.Float();
        cursor.Separator();
        record.centre.y = cursor.Float();
        cursor.Separator();
        record.radius = cursor.Float();
        cursor.Separator();
        const float z = cursor.Float();
        cursor.Separator();
        record.userId = cursor.Unsigned();
        if (cursor.Failed())
            return result;
        record.zLevel = NarrowZLevel(z);
        ++result.circles;
        if (onCircle)
            onCircle(record);
    }
    // Text after the last circle is not looked at.
    result.complete = true;
    return result;
}

} // namespace Orvane::StaticCollision
