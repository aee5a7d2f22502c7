#include "game/Cadrith_MouseSprite.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_Layer.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_PausableLevel.h"
#include "input/Input_Mouse.h"

namespace MouseSpriteDetail {
const Core::ClassRegistration registration("MouseSprite", &Core::CreateInstance<MouseSprite>);

// One tile's size in world units.
constexpr float CellSize = 32.0f;
constexpr std::uint32_t Seasons = static_cast<std::uint32_t>(SeasonCount);
} // namespace MouseSpriteDetail

MouseSprite* MouseSprite::Clone() {
    return new (__FILE__, __LINE__) MouseSprite(*this);
}

Orvane::ObjectLink<Orvane::Sprite>* MouseSprite::Icons(std::uint32_t index) {
    Orvane::ObjectLink<Orvane::Sprite>* icons[] = {&springIcon, &summerIcon, &fallIcon,
                                                   &winterIcon};
    return icons[index];
}

void MouseSprite::Update(float) {
    // Shown with its four icons while the pointer is on the picture, but
    // never behind the pause menu, which draws a cursor of its own there.
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    const bool shown = mouse != nullptr && mouse->IsInWindow() && !IsCurrentLevelPaused();
    SetVisible(shown);
    for (std::uint32_t index = 0; index < 4; ++index)
        if (Orvane::Sprite* icon = *Icons(index))
            icon->SetVisible(shown);
}

void MouseSprite::PostUpdate(float) {
    // Every object has updated by now, the camera among them (it stands in
    // a later layer than the cursor): the world mouse is taken from the
    // camera this update leaves, the one the picture is drawn with, so the
    // cursor never trails a scrolling view by the camera's last step.
    if (const MyGame* game = MyGame::GetInstance())
        SetPosition(game->GetMouseWorldPosition());
    if (showSeasonIcons != 0)
        ShowAllowedSeasons();
}

void MouseSprite::FindSeasonIcons() {
    for (std::uint32_t index = 0; index < 4; ++index) {
        Orvane::Sprite* icon = FindSpriteByName(IconNames[index]);
        *Icons(index) = icon;
        if (icon == nullptr)
            continue;
        // A second call finds the icons mounted already.
        if (icon->GetMountSupport() != this)
            Mount(icon);
    }
}

void MouseSprite::RelinkSeasonIcons() {
    for (std::uint32_t index = 0; index < 4; ++index) {
        Orvane::Sprite* icon = FindSpriteByName(IconNames[index]);
        *Icons(index) = icon != nullptr && icon->GetMountSupport() == this ? icon : nullptr;
    }
}

Core::File& MouseSprite::Save(Core::File& file) {
    Orvane::Sprite::Save(file);
    file << showSeasonIcons;
    return file;
}

Core::File& MouseSprite::Load(Core::File& file) {
    Orvane::Sprite::Load(file);
    file >> showSeasonIcons;
    return file;
}

void MouseSprite::SetSeasonIconsFrame(std::int32_t frame) {
    for (std::uint32_t index = 0; index < 4; ++index)
        if (Orvane::Sprite* icon = *Icons(index))
            icon->SetCurrentFrameIndex(frame, true);
}

void MouseSprite::ShowAllowedSeasons() {
    const MyGame* game = MyGame::GetInstance();
    const Math::Point2D mouse = game != nullptr ? game->GetMouseWorldPosition() : Math::Point2D();

    std::uint8_t allowed[MouseSpriteDetail::Seasons] = {};
    std::uint32_t found = 0;
    if (const auto* layer = dynamic_cast<const Orvane::Layer*>(GetLayer())) {
        Core::Vector<Orvane::GameObject*> objects;
        for (const char* name : SeasonObjectNames) {
            layer->GetGameObjects(name, objects);
            for (Orvane::GameObject* object : objects) {
                if (found == MouseSpriteDetail::Seasons)
                    break;
                // A plain tile map under a season object's name has no seasons.
                const auto* season = dynamic_cast<const BaseObject*>(object);
                if (season == nullptr)
                    continue;
                const Math::Point2D& corner = season->GetPosition();
                const float width =
                    static_cast<float>(season->GetColumnsCount()) * MouseSpriteDetail::CellSize;
                const float height =
                    static_cast<float>(season->GetRowsCount()) * MouseSpriteDetail::CellSize;
                if (mouse.x < corner.x || mouse.x > corner.x + width || mouse.y < corner.y ||
                    mouse.y > corner.y + height)
                    continue;
                const Math::Point2D cell = season->GetCell(mouse.x, mouse.y);
                if (!season->GetVisibleTile(static_cast<std::uint32_t>(cell.x),
                                            static_cast<std::uint32_t>(cell.y)))
                    continue;
                found = 0;
                for (std::uint32_t index = 0; index < MouseSpriteDetail::Seasons; ++index) {
                    if (allowed[index] == 0)
                        allowed[index] = season->seasonAllowed[index];
                    found += allowed[index] != 0 ? 1 : 0;
                }
            }
        }
    }
    for (std::uint32_t index = 0; index < MouseSpriteDetail::Seasons; ++index)
        if (Orvane::Sprite* icon = *Icons(index))
            icon->SetCurrentFrameIndex(allowed[index] != 0 ? 1 : 0, true);
}
