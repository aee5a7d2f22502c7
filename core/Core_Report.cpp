#include "core/Core_Report.h"

#include "core/Core_Path.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace Core {

namespace {

// A path comes from outside (a level's rows, a saved game): its control
// characters are shown as \xNN, so a name cannot drive the terminal.
std::string Printable(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

std::mutex& StandardErrorTurn() {
    // Never destroyed: a line may be written from a destructor at exit.
    static auto* turn = new std::mutex();
    return *turn;
}

bool ReportUnreadable(std::string_view what, std::string_view path, std::string_view consequence) {
    static std::mutex mutex;
    // Never destroyed: a report may come from a destructor at exit.
    static auto* reported = new std::set<std::string, std::less<>>();
    const String native = ToNativePath(path);
    const std::string key(native.data(), native.size());
    const std::lock_guard lock(mutex);
    if (!reported->insert(key).second)
        return false;
    const std::lock_guard turn(StandardErrorTurn());
    std::fprintf(stderr, "%.*s cannot be read: %s (%.*s)\n", static_cast<int>(what.size()),
                 what.data(), Printable(key).c_str(), static_cast<int>(consequence.size()),
                 consequence.data());
    std::fflush(stderr);
    return true;
}

} // namespace Core
