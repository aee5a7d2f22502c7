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

void WriteStandardError(std::string_view text) {
    // stdio locks the stream for the call.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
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
    std::string line(what);
    line += " cannot be read: ";
    line += Printable(key);
    line += " (";
    line += consequence;
    line += ")\n";
    WriteStandardError(line);
    return true;
}

} // namespace Core
