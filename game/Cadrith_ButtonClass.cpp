/*
 * Shows a menu button's highlight and tests the mouse against it. Both mouse tests differ only in
 * the coordinates they hand to IsPointOver, which also picks the frame.
 */
#include "game/Cadrith_ButtonClass.h"

#include "core/Core_ClassRegistry.h"

namespace ButtonClassDetail {
const Core::ClassRegistration registration("ButtonClass", &Core::CreateInstance<ButtonClass>);
} // namespace ButtonClassDetail

ButtonClass* ButtonClass::Clone() {
    return new (__FILE__, __LINE__) ButtonClass(*this);
}

void ButtonClass::OnStart() {
    isSelected = 0;
}

void ButtonClass::Update(float) {
    // This only switches to frame 1; going back to frame 0 is left to IsPointOver.
    if (isSelected != 0 && GetFramesCount(0) > 1)
        SetCurrentFrameIndex(1, false);
}

bool ButtonClass::IsMouseOver() {
    const MyGame* game = MyGame::GetInstance();
    return IsPointOver(game != nullptr ? game->GetMouseWorldPosition() : Math::Point2D());
}

bool ButtonClass::IsMouseOverOnScreen() {
    const MyGame* game = MyGame::GetInstance();
    return IsPointOver(game != nullptr ? game->GetMouseScreenPosition() : Math::Point2D());
}

bool ButtonClass::IsPointOver(const Math::Point2D& m) {
    // Integer halves: a 101-unit frame reaches 50 units either side.
    const float halfWidth = static_cast<float>(GetFrameWidth(0) / 2);
    const float halfHeight = static_cast<float>(GetFrameHeight(0) / 2);
    // With the centre at x 200 and a frame 101 wide, points from 150 to 250 count as over. A
    // single-frame button gives the same answer but keeps its frame.
    const Math::Point2D& centre = GetPosition();
    const bool over = centre.x - halfWidth <= m.x && m.x <= centre.x + halfWidth &&
                      centre.y - halfHeight <= m.y && m.y <= centre.y + halfHeight;
    if (GetFramesCount(0) > 1)
        SetCurrentFrameIndex(over ? 1 : 0, false);
    return over;
}
