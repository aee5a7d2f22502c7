#pragma once

// Orvane::Playlist: an ordered list of a jukebox's tracks, each with a
// number of extra plays and a played mark for the current pass.
//
// Ownership: the jukebox counts its playlists; the playlist's owner pointer
// is not counted and is set only by the jukebox that lists it (AddPlaylist,
// or Load adopting its saved playlists), which clears it when it goes. The
// entries' sounds belong to the sound engine.
//
// Record: name (string), owner (object reference), entry count (u32), then
// per entry its track name (string) and repeat count (int32). Loading keeps
// only the entries whose name is one of the owner's tracks.
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>

class SoundBuffer;

namespace Orvane {

class JukeBox;

struct PlaylistEntry {
    // The track's file name as the jukebox got it.
    Core::String trackName;
    SoundBuffer* sound = nullptr;
    // Extra plays of this entry; 0 plays it once.
    std::int32_t repeatCount = 0;
    // The entry ended in the current pass through the list.
    bool played = false;
};

class Playlist : public Core::Object {
public:
    Playlist() = default;
    Playlist(JukeBox* owner, const Core::String& name);
    ~Playlist() override = default;

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Playlist"; }
    std::uint32_t GetSize() const override { return sizeof(Playlist); }

    const Core::String& GetName() const { return name; }
    JukeBox* GetOwner() const { return owner; }
    void SetOwner(JukeBox* value) { owner = value; }

    Core::Vector<PlaylistEntry>& GetEntries() { return entries; }
    const Core::Vector<PlaylistEntry>& GetEntries() const { return entries; }
    std::int32_t GetEntryCount() const { return static_cast<std::int32_t>(entries.size()); }
    // Appends the entry; false when the owner has no track of that name.
    bool AddEntry(const Core::String& trackName, std::int32_t repeatCount);
    bool AllPlayed() const;
    void ClearPlayed();

private:
    Core::Vector<PlaylistEntry> entries;
    Core::String name;
    JukeBox* owner = nullptr;
};

} // namespace Orvane
