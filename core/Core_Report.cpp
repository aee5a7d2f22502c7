#include "core/Core_Report.h"

#include "core/Core_Path.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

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

// Where standard error pointed before a holder pointed it away (-1 while it
// is not held away). Changed and used under its own lock, which is held only
// for a descriptor swap or one write, so a late line never waits long.
std::mutex& AwayLock() {
    static auto* lock = new std::mutex();
    return *lock;
}
int realStandardError = -1;

void WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

void StandardErrorTurnLock::lock() {
    std::unique_lock hold(guard);
    freed.wait(hold, [this] { return !held; });
    held = true;
}

void StandardErrorTurnLock::unlock() {
    {
        const std::lock_guard hold(guard);
        held = false;
    }
    freed.notify_one();
}

bool StandardErrorTurnLock::try_lock_for(std::chrono::milliseconds wait) {
    std::unique_lock hold(guard);
    if (!freed.wait_for(hold, wait, [this] { return !held; }))
        return false;
    held = true;
    return true;
}

StandardErrorTurnLock& StandardErrorTurn() {
    // Never destroyed: a line may be written from a destructor at exit.
    static auto* turn = new StandardErrorTurnLock();
    return *turn;
}

void WriteStandardError(std::string_view text) {
    std::unique_lock turn(StandardErrorTurn(), std::defer_lock);
    if (turn.try_lock_for(StandardErrorWait)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
        return;
    }
    // The holder is stuck: write beside it, to the real standard error.
    const std::lock_guard away(AwayLock());
    std::fflush(stderr);
    WriteAll(realStandardError >= 0 ? realStandardError : STDERR_FILENO, text);
}

StandardErrorAway::StandardErrorAway(bool away) : turn(StandardErrorTurn()) {
    // With standard error closed there is nothing to hold away, and the
    // sink would take its number, which a file opened meanwhile on another
    // thread could then get and lose at the swap back.
    if (!away || ::fcntl(STDERR_FILENO, F_GETFD) < 0)
        return;
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0)
        return;
    std::fflush(stderr);
    const std::lock_guard lock(AwayLock());
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved >= 0 && ::dup2(sink, STDERR_FILENO) >= 0) {
        realStandardError = saved;
        holdsAway = true;
    } else if (saved >= 0) {
        ::close(saved);
    }
    ::close(sink);
}

StandardErrorAway::~StandardErrorAway() {
    if (!holdsAway)
        return;
    std::fflush(stderr);
    const std::lock_guard lock(AwayLock());
    ::dup2(realStandardError, STDERR_FILENO);
    ::close(realStandardError);
    realStandardError = -1;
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
