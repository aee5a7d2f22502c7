/*
 * Rebuilds length-prefixed messages from stream bytes that arrive in pieces of any size, and takes
 * the single message out of a datagram. Receive and Append both put new bytes behind end and then
 * call Cut, which copies whole messages to the list and keeps the remainder for the next call.
 * Their results have opposite senses: true from Receive means the connection has ended, true from
 * Append means the stream is still good. The buffers put in a list belong to its holder, who can
 * release them with FreeMessages.
 */
#include "network/Network_StreamBuffer.h"

#include "network/Network_MessageHeader.h"

#include <cstring>

namespace Network {

StreamBuffer::~StreamBuffer() {
    Clear();
}

void StreamBuffer::Clear() {
    delete[] storage;
    storage = nullptr;
    capacity = end = parse = messageLength = 0;
    headerSeen = false;
}

// Grows to exactly what is needed. With end 10, capacity 16 and count 20, the 6 free bytes are too
// few, so 30 are allocated and the 10 held bytes copied over.
void StreamBuffer::Reserve(std::uint32_t count) {
    if (capacity - end >= count)
        return;
    const std::uint32_t grown = end + count;
    auto* larger = new ("Network_Engine", __LINE__) std::uint8_t[grown];
    if (end > 0)
        std::memcpy(larger, storage, end);
    delete[] storage;
    storage = larger;
    capacity = grown;
}

bool StreamBuffer::Receive(Sockets::Handle socket, MessageList& out) {
    std::uint32_t pending = 0;
    if (!Sockets::PendingBytes(socket, pending))
        return false;
    if (pending == 0)
        return true; // readable with nothing to read: the peer has closed
    Reserve(pending);
    const long received = Sockets::Receive(socket, storage + end, capacity - end);
    if (received == 0)
        return true;
    // A would-block or other error gives false, so the connection stays and the held bytes wait
    // for the next read.
    if (received < 0) {
        const Sockets::ErrorKind error = Sockets::LastError();
        return error == Sockets::ErrorKind::Reset || error == Sockets::ErrorKind::Aborted;
    }
    end += static_cast<std::uint32_t>(received);
    // Messages cut before a bad header are already in out, even though the result then says the
    // stream has ended.
    return !Cut(out);
}

bool StreamBuffer::Append(const std::uint8_t* bytes, std::uint32_t count, MessageList& out) {
    if (count > 0) {
        Reserve(count);
        std::memcpy(storage + end, bytes, count);
        end += count;
    }
    return Cut(out);
}

bool StreamBuffer::Cut(MessageList& out) {
    // Messages are cut from the start of the storage; the bytes behind the
    // last whole one move to the front once, after the loop.
    std::uint32_t start = 0;
    bool valid = true;
    for (;;) {
        if (!headerSeen) {
            if (end - parse < MessageHeader::Size)
                break;
            messageLength = MessageHeader::ReadLength(storage + parse);
            if (!MessageHeader::IsValidLength(messageLength)) {
                valid = false;
                break;
            }
            // Remembered across calls: when the payload is incomplete, the next Cut resumes here
            // without reading the header again. Until then parse is at the payload while start
            // stays at the header.
            headerSeen = true;
            parse += MessageHeader::Size;
        }
        // The subtraction cannot wrap, because IsValidLength has already refused lengths shorter
        // than a header.
        if (end - parse < messageLength - MessageHeader::Size)
            break;
        headerSeen = false;
        std::uint8_t* message = AllocateMessage(messageLength);
        std::memcpy(message, storage + start, messageLength);
        out.push_back(message);
        start += messageLength;
        parse = start;
    }
    if (!valid) {
        // Nothing behind a bad header can be framed: drop the stream's bytes.
        end = parse = messageLength = 0;
        headerSeen = false;
        return false;
    }
    // A 20-byte message followed by 3 bytes leaves start 20 and end 23; the move makes end 3 and
    // parse 0. The ranges may overlap, hence memmove.
    if (start > 0) {
        std::memmove(storage, storage + start, end - start);
        end -= start;
        parse -= start;
    }
    return true;
}

std::uint8_t* TakeDatagramMessage(const std::uint8_t* datagram, std::uint32_t received) {
    if (received < MessageHeader::Size)
        return nullptr;
    const std::uint32_t length = MessageHeader::ReadLength(datagram);
    // Surplus bytes are ignored: a length of 12 in a 20-byte datagram yields the first 12.
    if (!MessageHeader::IsValidLength(length) || length > received)
        return nullptr;
    std::uint8_t* message = AllocateMessage(length);
    std::memcpy(message, datagram, length);
    return message;
}

void FreeMessages(MessageList& messages) {
    for (std::uint8_t* message : messages)
        FreeMessage(message);
    messages.clear();
}

} // namespace Network
