#pragma once

// Network::Zel_Session: one network session: the local host's identity, a
// table of sockets addressed by small integer keys the caller chooses, an
// event dispatcher, a worker thread that does all the waiting, and the
// announcement thread of a hosting session. ("Zel_" is the name this engine
// has always given its network classes; it is spelled so on purpose.)
//
// The worker watches the sockets with poll (at most 64 per set and turn,
// taken in rotation when more wait so that none is starved),
// accepts connections, reads streams and datagrams, completes the connects
// and sends that operations queued, and closes sockets; everything it learns
// becomes an event for the handler given to Start, delivered by the
// dispatcher's mode (polled through ProcessEvents in the network game API).
// Start, CreateSocket and Stop deliver their events at once on their caller.
//
// Keys the engine itself uses: 0 the announcement socket (StartBroadcast),
// 1 the discovery socket (OpenDiscoverySocket), 2 the listening socket
// (Listen; its accepted connections carry key 2 too).
//
// Threads and locks:
// - The socket-table lock (a read-write lock) guards the socket list, the
//   connection list and the three command lists; lookups read, changes
//   write. Records are freed only by the worker (or by Stop once the worker
//   has ended), and only when no operation holds a use of them.
// - Events made under the table lock are posted only after it is released,
//   and posting never waits for a running handler: a handler may call any
//   operation that takes the table lock, and may wait for a close.
// - Stop must not be called from the worker or while another thread may
//   still call into the session; from a handler run under the queue mutex
//   it is refused.
// - Outside input: received lengths are checked (Network_MessageHeader.h);
//   empty datagrams and resets are ignored on every datagram socket, so no
//   peer can close a session's discovery socket.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "core/Core_Time.h"
#include "network/Network_Address.h"
#include "network/Network_EventDispatcher.h"
#include "network/Network_SessionEvent.h"
#include "network/Network_Socket.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstdint>

namespace Network {

class Zel_Broadcast_Data;

class Zel_Session : public Core::Object {
public:
    // Keys the engine gives a meaning.
    static constexpr int BroadcastKey = 0;
    static constexpr int DiscoveryKey = 1;
    static constexpr int ListenKey = 2;
    // Option bits of the discovery and announcement sockets: broadcast,
    // address reuse, non-blocking.
    static constexpr int DiscoveryOptions = OptionBroadcast | OptionReuseAddress | OptionNonBlocking;
    // Milliseconds a blocking operation (a blocking Connect, Receive, a
    // stream Send whose peer does not read) waits before it gives up.
    static constexpr int DefaultBlockingTimeout = 5000;
    // Bytes of queued sends one stream connection may hold before its peer
    // counts as gone (every message is charged QueuedMessageCharge on top of
    // its length, so a flood of tiny messages is bounded too). A single
    // message larger than the limit is still taken onto an empty queue.
    static constexpr std::uint32_t DefaultSendQueueLimit = 4u * 1024u * 1024u;
    static constexpr std::uint32_t QueuedMessageCharge = 64;

    Zel_Session();
    // Stop, then frees everything; commands still queued go with their data.
    ~Zel_Session() override;

    // --- Start and stop.
    // Resolves the local host, starts the dispatcher (threadedDispatch,
    // maxDispatchThreads, dispatchIdleMs), makes the locks and the worker
    // thread (polling every selectTimeoutMs), and delivers SessionStarted on
    // the calling thread. False, with nothing left made and no event, when
    // any step fails or the session was started before.
    bool Start(const Core::String& name, const Core::String& password, bool passwordProtected,
               EventHandler handler, int threadPriority, bool threadedDispatch,
               std::uint32_t maxDispatchThreads, std::uint32_t dispatchIdleMs,
               std::uint32_t selectTimeoutMs);
    // Ends the announcement and worker threads, closes every socket and
    // connection (SocketClosed and ConnectionClosed events), dispatches what
    // is still queued on this thread and delivers SessionStopped. False when
    // the session is not running, and when called from a handler that the
    // dispatcher runs under its queue mutex (stop after ProcessEvents).
    bool Stop();
    bool IsRunning() const { return running.load(std::memory_order_relaxed); }

    // --- Sockets.
    // Creates, binds and configures a socket under a free key (type 1 stream
    // or 2 datagram; flags SocketFlag; options SocketOption) and delivers
    // SocketCreated on the calling thread. Null when the key is taken, the
    // session is not running, or a call fails: the record made is then
    // closed as by CloseSocket (the key is free at once; SocketClosed
    // follows from the worker).
    Socket* CreateSocket(int key, int type, const Address& bindAddress, int flags, int options);
    // Key 1: a datagram socket on any address and the port, read by the
    // worker, with the discovery options.
    bool OpenDiscoverySocket(std::uint16_t port);
    bool CloseDiscoverySocket(bool wait);
    // Key 2: a listening stream socket read by the worker (non-blocking). The
    // last two arguments have no effect. False when already listening.
    bool Listen(const Address& bindAddress, int backlog, int unusedFlags = 1, int unusedOptions = 0x40);
    bool StopListening(bool wait);
    bool StartListening(int key, int backlog);
    // Non-blocking socket: queues a connect for the worker (the outcome comes
    // as Connected); false when one is already queued for the key. Blocking
    // socket: connects now, waiting at most the blocking time-out.
    bool Connect(int key, const Address& address);
    // Marks the live socket of the key (or the accepted connection of the key
    // and peer) closed and queues its close for the worker; with wait,
    // returns once the worker has removed it (or the session stopped). False
    // when there is nothing live to close. Never wait from the worker.
    bool CloseSocket(int key, bool wait);
    bool CloseConnection(int key, const Address& peer, bool wait);
    // The live accepted connection of the key and peer; the caller holds the
    // table lock.
    Socket* FindConnection(int key, const Address& peer);
    // The live socket's bound address as the system reports it (the port it
    // chose for port 0), with its dotted text.
    bool GetLocalAddress(int key, Address& out);
    bool GetPeerAddress(int key, Address& out);
    bool SetSocketFlags(int key, int flags);

    // --- Messages.
    // Sends one message {type, size + 8} and the payload to the address
    // (datagrams), the peer (a connected stream; another address fails) or
    // the accepted connection with that address (a listening key). Queued
    // sends (flag bit 1) return true at once and never wait for a peer; the
    // outcome comes as SendDone. Queued stream messages leave in order, each
    // whole, from a queue per connection bounded by the send-queue limit: a
    // message that would overflow it, or a queue that makes no progress for
    // the blocking time-out, gives the connection up (false for the message
    // that overflowed; the close is reported as for any other: SocketClosed
    // or ConnectionClosed). A direct stream message leaves whole, or the
    // result is false: the connection is closed when part of it left, and
    // kept when none did. sent, when given, receives the bytes sent (direct
    // sends only).
    bool Send(int key, int type, const void* data, int size, const Address& address, int* sent);
    // Waits for what arrives on a socket the worker does not read and
    // returns it as MessageReceived events (at most the blocking time-out on
    // a blocking socket; a non-blocking one returns false when nothing is
    // pending). False on a closed or reset stream, a bad header, a time-out.
    bool Receive(int key, EventList& events);
    // Dispatches every event of the list in order on this thread.
    void DispatchEventList(EventList& events);
    // Frees the data of every event of the list and empties it.
    static void FreeEventList(EventList& events);

    // --- Events.
    void ProcessEvents(std::uint32_t maxMs, std::uint32_t idleMs, int& processed, int& remaining);
    // The dispatch function of every session: calls the event's handler;
    // frees a received message unless the handler returned false.
    static void DispatchEvent(SessionEvent* event);

    // --- Announcements (hosting).
    // Opens key 0 and starts a thread that sends one message {type, size + 8}
    // and the payload every intervalMs to the broadcast address (the setting,
    // or the local address widened by scope: 1 a.b.c.255, 2 a.b.255.255,
    // 3 a.255.255.255, else 255.255.255.255) on the port. False when one
    // runs already or anything fails (nothing is left behind then).
    bool StartBroadcast(std::uint16_t port, int scope, std::uint32_t intervalMs, int type,
                        const void* payload, int size, int threadPriority);
    // Replaces the announcement's payload while it runs.
    bool SetBroadcastData(const void* payload, std::uint32_t size);
    // The destination for a local IPv4 address (host order) and a scope.
    static std::uint32_t GetBroadcastDestination(std::uint32_t localAddress, int scope);

    // --- What the session was started with.
    const Core::String& GetName() const { return name; }
    const Core::String& GetPassword() const { return password; }
    bool IsPasswordProtected() const { return passwordProtected; }
    const Core::String& GetHostName() const { return hostName; }
    const Address& GetLocalHostAddress() const { return localAddress; }
    const Core::String& GetLocalAddressText() const { return localAddressText; }
    EventHandler GetHandler() const { return handler; }
    EventDispatcher& GetDispatcher() { return dispatcher; }
    // For the application's handler: a pointer it chose, unused here.
    void SetUserData(void* data) { userData.store(data, std::memory_order_relaxed); }
    void* GetUserData() const { return userData.load(std::memory_order_relaxed); }
    void SetBlockingTimeout(int milliseconds) { blockingTimeout.store(milliseconds); }
    int GetBlockingTimeout() const { return blockingTimeout.load(); }
    void SetSendQueueLimit(std::uint32_t bytes) { sendQueueLimit.store(bytes); }
    std::uint32_t GetSendQueueLimit() const { return sendQueueLimit.load(); }

    // Records in the table now (closed ones still waiting for the worker
    // included): for tests and tools.
    std::size_t GetSocketCount();
    std::size_t GetConnectionCount();

    // Takes the local host's identity (the setting, else the host name's
    // first IPv4 address).
    bool ResolveLocalHost();

private:
    using SocketList = Core::List<Socket*>;
    using CommandList = Core::List<SessionEvent>;

    static void WorkerThread(PAL::Thread* thread);
    static void BroadcastThread(PAL::Thread* thread);
    void WorkerLoop(PAL::Thread* thread);
    // One pass of the worker's command phase, under the write lock.
    void RunCloseCommands(EventList& made);
    void RunConnectCommands(EventList& made, Sockets::PollSets& sets, SocketList& writable,
                            SocketList& errorWatched);
    void RunSendCommands(EventList& made, Sockets::PollSets& sets, SocketList& writable);
    void HandleReadable(Socket* record, bool connected, const Address& peer, PAL::Thread* thread);
    void HandleWritable(Socket* record, PAL::Thread* thread);
    void HandleConnectFailed(Socket* record, PAL::Thread* thread);
    void AcceptConnection(Socket* listener, PAL::Thread* thread);
    // Closes a record the worker found ended or failed: its connection or
    // its socket, discarding the sends queued for it.
    void CloseEnded(Socket* record);
    // Under the write lock: marks the record closed and queues its close
    // (done, when given, is set once the worker removed it).
    void QueueCloseLocked(Socket* record, std::atomic<bool>* done);
    // Under the write lock: gives up the record's queued sends and closes it.
    void AbandonSendsLocked(Socket* record);
    // Under the write lock: the record a queued stream message to the
    // address is counted against (null: none now, the worker fails it).
    Socket* FindQueueTarget(Socket* record, int key, const Address& address);
    // Under the write lock: drops a send command, reporting SendDone, and
    // takes it off its record's count.
    CommandList::iterator FinishSendCommand(CommandList::iterator command, bool failed,
                                            EventList& made);
    // Under the write lock: one writable stream's queued messages, in order,
    // as far as the socket takes them.
    void SendQueued(Socket* record, EventList& made);
    void PostOrFree(SessionEvent& event, PAL::Thread* thread);

    // Lookups; the caller holds the table lock.
    Socket* FindLive(int key);
    // Takes a use of the live socket of the key under the read lock.
    Socket* AcquireLive(int key);
    void FreeRecord(Socket* record);

    // Sends a whole message on a stream socket, waiting for room up to the
    // blocking time-out; the bytes that left (length when all did).
    std::uint32_t SendWhole(Socket* record, const std::uint8_t* message, std::uint32_t length);
    // Reads one datagram into a new message buffer; null when there is none
    // or it is malformed (refused).
    std::uint8_t* ReadDatagram(Socket* record, Address& from, long& received);
    // Receive's reading of one connected stream.
    bool ReceiveStream(Socket* record, EventList& events, const Address& peer);

    PAL::ThreadManager& Threads() { return dispatcher.GetThreadManager(); }

    SocketList sockets;
    SocketList connections;
    CommandList closeCommands;
    CommandList connectCommands;
    CommandList sendCommands;
    bool listening = false;
    int backlog = 0;

    EventDispatcher dispatcher;
    std::atomic<bool> running{false};
    bool started = false;
    bool passwordProtected = false;
    int threadPriority = 0;
    Core::String hostName;
    Address localAddress;
    Core::String localAddressText;
    Core::String name;
    Core::String password;
    PAL::Thread* workerThread = nullptr;
    PAL::Thread* broadcastThread = nullptr;
    Zel_Broadcast_Data* broadcastData = nullptr;
    PAL::ReadWriteLock* tableLock = nullptr;
    PAL::Mutex* stopMutex = nullptr;
    PAL::Condition* stopCondition = nullptr;
    // Set under the stop mutex by each thread as its last act.
    bool workerEnded = false;
    bool broadcastEnded = false;
    std::uint32_t selectTimeout = 0;
    EventHandler handler = nullptr;
    std::atomic<void*> userData{nullptr};
    std::atomic<int> blockingTimeout{DefaultBlockingTimeout};
    std::atomic<std::uint32_t> sendQueueLimit{DefaultSendQueueLimit};
};

} // namespace Network
