// What a peer sends, through the two readers of the network engine: the
// stream cutter (the bytes of a TCP connection, arriving in pieces whose
// sizes the input chooses) and the datagram reader (one message per
// datagram). Every message handed on must be exactly as long as its header
// says, inside the limits; a refused stream must hold nothing.
//
// Input: byte 0 chooses how the rest is split into reads (the read sizes
// cycle through 1 + (byte >> k) % 61 for k = 0..7); the rest is the stream.
// The same bytes are also read as a single datagram.

#include "FuzzSupport.h"

#include "network/Network_MessageHeader.h"
#include "network/Network_StreamBuffer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Network::MessageHeader;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void CheckMessage(const std::uint8_t* message) {
    const std::uint32_t length = MessageHeader::ReadLength(message);
    Check(MessageHeader::IsValidLength(length));
    // Touch the last byte: the buffer must be as long as the header says.
    volatile std::uint8_t last = message[length - 1];
    (void)last;
}

// The engine's own framing: {type, 8 + payload size} and the payload.
std::string Frame(std::int32_t type, const std::string& payload) {
    std::string message(MessageHeader::Size + payload.size(), '\0');
    MessageHeader::Write(reinterpret_cast<std::uint8_t*>(message.data()), type,
                         static_cast<std::int32_t>(message.size()));
    message.replace(MessageHeader::Size, payload.size(), payload);
    return message;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    // Split bytes first, then messages as the engine frames them.
    seeds.Add("one-message", std::string(1, '\x00') + Frame(1, "join"));
    seeds.Add("empty-payload", std::string(1, '\x13') + Frame(17, ""));
    seeds.Add("three-messages", std::string(1, '\x7f') + Frame(0, "announcement") + Frame(5, "") +
                                    Frame(9, std::string(200, 'w')));
    seeds.Add("split-header",
              std::string(1, '\x03') + Frame(2, "abcd") + Frame(3, "e").substr(0, 4));
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::uint8_t split = data[0];
    const std::uint8_t* stream = data + 1;
    const auto length = static_cast<std::uint32_t>(size - 1);

    Network::StreamBuffer buffer;
    Network::MessageList messages;
    std::uint32_t offset = 0;
    bool open = true;
    for (unsigned step = 0; open && offset < length; ++step) {
        const std::uint32_t piece = 1 + ((split >> (step % 8)) % 61);
        const std::uint32_t count = piece < length - offset ? piece : length - offset;
        open = buffer.Append(stream + offset, count, messages);
        offset += count;
        // Never more held than has arrived and not yet been delivered.
        Check(buffer.GetHeldBytes() <= offset);
    }
    if (!open)
        Check(buffer.GetHeldBytes() == 0);
    std::uint64_t delivered = 0;
    for (const std::uint8_t* message : messages) {
        CheckMessage(message);
        delivered += MessageHeader::ReadLength(message);
    }
    Check(delivered <= offset);
    Network::FreeMessages(messages);

    if (std::uint8_t* message = Network::TakeDatagramMessage(stream, length)) {
        CheckMessage(message);
        Check(MessageHeader::ReadLength(message) <= length);
        Network::FreeMessage(message);
    }
    return 0;
}
