/*
 * Takes one socket record through its life: open and bind, option setting, mutex creation, and
 * closing. Open has to succeed before ApplyOptions, which works on the handle and type that Open
 * stores. The two mutexes have their own lifetime: CloseHandle leaves them alone, and they go back
 * to the manager passed to DestroyMutexes.
 */
#include "network/Network_Socket.h"

#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Network {

bool Socket::Open(int socketType, const Address& bindAddress, int optionBits) {
    // An open record is left as it is; the type, address and options passed in are then ignored.
    if (IsOpen())
        return true;
    const Sockets::Handle opened = Sockets::Open(socketType);
    if (opened == Sockets::InvalidHandle)
        return false;
    // Linux shares a port only between sockets that all asked for address
    // reuse before they were bound, so that one option goes first.
    const bool reuse = (optionBits & OptionReuseAddress) == 0 ||
                       Sockets::SetIntOption(opened, SOL_SOCKET, SO_REUSEADDR, 1);
    if (!reuse || !Sockets::Bind(opened, bindAddress.GetSockAddr())) {
        Sockets::Close(opened);
        return false;
    }
    // Binding to port 0 lets the kernel pick the port, so the real one has to be read back. A
    // failed query doesn't fail Open; localAddress just keeps its former value.
    sockaddr_in name{};
    if (Sockets::GetLocalName(opened, name)) {
        localAddress.GetSockAddr() = name;
        localAddress.UpdateText();
    }
    // Stored last, so that after a failure above IsOpen still reports false.
    handle = opened;
    type = socketType;
    return true;
}

bool Socket::ApplyOptions(int optionBits) {
    struct Rule {
        int bit;
        int level;
        int name;
    };
    static constexpr Rule rules[] = {
        {.bit = OptionBroadcast, .level = SOL_SOCKET, .name = SO_BROADCAST},
        {.bit = OptionDebug, .level = SOL_SOCKET, .name = SO_DEBUG},
        {.bit = OptionDontRoute, .level = SOL_SOCKET, .name = SO_DONTROUTE},
        {.bit = OptionKeepAlive, .level = SOL_SOCKET, .name = SO_KEEPALIVE},
        {.bit = OptionReuseAddress, .level = SOL_SOCKET, .name = SO_REUSEADDR},
        {.bit = OptionNoDelay, .level = IPPROTO_TCP, .name = TCP_NODELAY},
    };
    // For example, optionBits 36 (4 + 32) sets SO_DONTROUTE and then TCP_NODELAY. Options set
    // before a failure stay in force.
    for (const Rule& rule : rules) {
        if ((optionBits & rule.bit) != 0 && !Sockets::SetIntOption(handle, rule.level, rule.name, 1))
            return false;
    }
    if ((optionBits & OptionNonBlocking) != 0 && !Sockets::SetNonBlocking(handle, true))
        return false;
    if ((optionBits & OptionDontLinger) != 0 && type == Sockets::StreamType &&
        !Sockets::SetDontLinger(handle))
        return false;
    return true;
}

bool Socket::CreateMutexes(PAL::ThreadManager& manager) {
    receiveMutex = manager.CreateMutex(0);
    sendMutex = manager.CreateMutex(0);
    return receiveMutex != nullptr && sendMutex != nullptr;
}

void Socket::DestroyMutexes(PAL::ThreadManager& manager) {
    manager.DestroyMutex(receiveMutex);
    manager.DestroyMutex(sendMutex);
    receiveMutex = sendMutex = nullptr;
}

bool Socket::CloseHandle() {
    if (!IsOpen())
        return true;
    // On failure handle and type are kept, so the record still counts as open.
    if (!Sockets::Close(handle))
        return false;
    handle = Sockets::InvalidHandle;
    type = -1;
    return true;
}

} // namespace Network
