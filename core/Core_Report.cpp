#include "core/Core_Report.h"

#include "core/Core_Path.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace Core {

bool ReportUnreadable(std::string_view what, std::string_view path, std::string_view consequence) {
    static std::mutex mutex;
    // Never destroyed: a report may come from a destructor at exit.
    static auto* reported = new std::set<std::string, std::less<>>();
    const String native = ToNativePath(path);
    const std::string key(native.data(), native.size());
    const std::lock_guard lock(mutex);
    if (!reported->insert(key).second)
        return false;
    std::fprintf(stderr, "%.*s cannot be read: %s (%.*s)\n", static_cast<int>(what.size()),
                 what.data(), key.c_str(), static_cast<int>(consequence.size()),
                 consequence.data());
    std::fflush(stderr);
    return true;
}

} // namespace Core
