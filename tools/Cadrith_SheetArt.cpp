#include "tools/Cadrith_SheetArt.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

namespace CadrithArt {

CadrithPaint::Colour ButtonFill(ButtonLook look) {
    using CadrithPaint::Colour;
    switch (look) {
    case ButtonLook::Normal:
        return Colour{62, 104, 168, 255};
    case ButtonLook::Hover:
        return Colour{250, 196, 64, 255};
    case ButtonLook::Pressed:
        return Colour{36, 62, 110, 255};
    case ButtonLook::Disabled:
        break;
    }
    return Colour{128, 128, 128, 255};
}

namespace SheetArtDetail {

using CadrithPaint::Canvas;
using CadrithPaint::Colour;
using CadrithPaint::Mix;
using CadrithPaint::Shade;

constexpr Colour Clear{0, 0, 0, 0};
constexpr Colour Ink{30, 26, 24, 255};
constexpr Colour Paper{238, 226, 196, 255};
constexpr Colour PaperEdge{120, 80, 40, 255};
constexpr Colour White{250, 250, 245, 255};
constexpr Colour Wood{160, 110, 60, 255};
constexpr Colour WoodDark{100, 64, 30, 255};

// The part of a frame a picture covers.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

Box PaintedBox(const CadrithContent::SheetPlan& sheet) {
    if (sheet.solidWidth <= 0 || sheet.solidHeight <= 0)
        return {0, 0, sheet.frameWidth, sheet.frameHeight};
    return {sheet.solidX, sheet.solidY, sheet.solidWidth, sheet.solidHeight};
}

// --- Words on buttons and pages

// The text of each button sheet: the names the game's pages use where
// they have one ("one", "two", "three", "yes", "no"), else what the button
// does.
const std::map<std::string_view, std::string_view>& ButtonTexts() {
    static const std::map<std::string_view, std::string_view> texts = {
        {"START.png", "Start"},          {"OPTIONS.png", "Options"},
        {"CREDITS.png", "Credits"},      {"EXIT.png", "Exit"},
        {"TUTORIAL.png", "Tutorial"},    {"ONE.png", "one"},
        {"TWO.png", "two"},              {"THREE.png", "three"},
        {"BACK.png", "Back"},            {"CREDITBACK.png", "Back"},
        {"RESUME.png", "Resume"},        {"RESTARTLEVEL.png", "Restart level"},
        {"EXITTOMAIN.png", "Main menu"}, {"PAUSEOPTIONS.png", "Options"},
        {"YES.png", "yes"},              {"NO.png", "no"},
    };
    return texts;
}

// Labels beside the check boxes, key caps and signs' words.
const std::map<std::string_view, std::string_view>& LabelTexts() {
    static const std::map<std::string_view, std::string_view> texts = {
        {"MUTE.png", "Mute"},
        {"FULLSCREEN.png", "Full screen"},
        {"Animation0.png", "A < walk > D"},
        {"Animation2.png", "Thank you for playing!"},
    };
    return texts;
}

// The options pages' two labels, one over the other beside their check
// boxes.
bool IsOptionsLabel(std::string_view file) {
    return file == "FULLSCREEN.png" || file == "MUTE.png";
}

// The card a label is painted on. The options labels' frames are 60 high
// and stand 45 apart on the pause menu's page (60 on the main menu's), so
// their cards keep to the middle 40 of their frames, the height of the
// check boxes beside them: 5 apart there, 20 here. The full-screen label's
// frame also reaches over its check box and tick (27 units on the main
// menu's options page, 17 on the pause menu's, from the frame's left edge):
// its card starts clear of them, 30 in.
Box LabelCard(std::string_view file, const Box& box) {
    constexpr int clearOfCheckBox = 30;
    constexpr int clearOfNeighbour = 10;
    Box card = box;
    if (IsOptionsLabel(file)) {
        card.y += clearOfNeighbour;
        card.h -= 2 * clearOfNeighbour;
    }
    if (file == "FULLSCREEN.png") {
        card.x += clearOfCheckBox;
        card.w -= clearOfCheckBox;
    }
    return card;
}

// The options labels read as a pair, both in the dot font at twice its
// size: "Full screen" at three times would be 195 wide, more than the 186
// its card leaves inside its margins.
constexpr int OptionsLabelScale = 2;

// The credits page covers the whole screen and its "creditsback" button
// stands in its bottom-right corner (from 239 units below the middle to
// the screen's edge): the page is a backdrop with a card inset on it that
// ends well above the button, which sits on the backdrop.
Box CreditsCard(const Box& box) {
    constexpr int side = 24;
    constexpr int top = 18;
    constexpr int buttonStrip = 84;
    return {box.x + side, box.y + top, box.w - 2 * side, box.h - top - buttonStrip};
}

// The titles of the pages of the two menu panels, by frame.
std::string_view PageTitle(std::string_view file, int frame) {
    static constexpr std::string_view main[] = {"Main menu", "Choose a level", "Options"};
    static constexpr std::string_view pause[] = {"Paused", "Restart\nthis level?", "Options",
                                                 "Leave for the\nmain menu?"};
    if (file == "MENU.png" && frame >= 0 && frame < 3)
        return main[frame];
    if (file == "PauseMenu.png" && frame >= 0 && frame < 4)
        return pause[frame];
    return {};
}

// The tutorial pop-ups: what each sign teaches, read off the game's keys
// (the character: A and D walk, Space jumps, W and S climb the vines that
// level_Tutorial2 has further on, A or D with Space jump off one; a box: E
// pressed while walking into it grabs it, walking on pushes it, Space lets
// go; a selection: the left mouse button drags it, 1 to 4 give its season;
// the camera: Left Ctrl looks around with W A S D) and off the level the
// sign stands in (level_Tutorial3's plateau ends in a drop that only a pile
// of autumn leaves makes safe).
std::string_view PopUpText(std::string_view file) {
    static const std::map<std::string_view, std::string_view> texts = {
        {"pit.png", "Walk with A and D,\njump with Space.\nSpikes hurt: jump\nthe pit! Further on,\nW and S climb vines."},
        {"high.png", "Too far to fall!\nAutumn (key 3) on\nthe tree drops its\nleaves below: they\nsoften the fall."},
        {"move_box.png", "Boxes: walk into\none and press E,\nthen keep walking\nto push it.\nSpace lets go."},
        {"selection.png", "Seasons: drag a box\nwith the left mouse\nbutton, then press\n1 spring 2 summer\n"
                          "3 autumn 4 winter"},
        {"camera.png", "Left Ctrl:\nlook around\nwith W A S D.\nLeft Ctrl again\ncomes back."},
        {"rain.png", "Autumn clouds\nrain: the rain\nfills the water.\nSpring stops it."},
        {"mushroom.png", "Mushrooms grow\nbig in spring,\nshrink in summer.\nLand on one\nto bounce up."},
    };
    const auto found = texts.find(file);
    return found != texts.end() ? found->second : std::string_view();
}

bool IsButton(std::string_view file) {
    return ButtonTexts().contains(file);
}

Colour ButtonInk(ButtonLook look) {
    switch (look) {
    case ButtonLook::Normal:
        return White;
    case ButtonLook::Hover:
        return Ink;
    case ButtonLook::Pressed:
        return Colour{196, 210, 236, 255};
    case ButtonLook::Disabled:
        break;
    }
    return Colour{190, 190, 190, 255};
}

// The box a button's words sit in: the button less its border, one pixel
// lower when pressed.
Words ButtonWords(const Box& box, std::string_view text, ButtonLook look) {
    Words words;
    words.text = text;
    const int border = std::max(3, box.h / 10);
    words.x = box.x + border + 2;
    words.y = box.y + border + 2 + (look == ButtonLook::Pressed ? 2 : 0);
    words.width = box.w - 2 * border - 4;
    words.height = box.h - 2 * border - 6;
    words.maxScale = 5;
    words.ink = ButtonInk(look);
    return words;
}

void PaintButton(Canvas& canvas, const Box& box, ButtonLook look) {
    const Colour fill = ButtonFill(look);
    const int border = std::max(3, box.h / 10);
    const int radius = box.h / 4;
    const Colour edge = look == ButtonLook::Hover ? White : Shade(fill, -50);
    canvas.RoundRect(box.x, box.y, box.w, box.h, radius, edge);
    canvas.RoundRect(box.x + border, box.y + border, box.w - 2 * border, box.h - 2 * border,
                     std::max(0, radius - border), fill);
    // Light from above: a lighter top band, a darker foot (swapped when
    // pressed in).
    const int band = std::max(2, box.h / 6);
    const bool in = look == ButtonLook::Pressed;
    canvas.Fill(box.x + border + radius / 2, box.y + border + 1, box.w - 2 * border - radius,
                band / 2, Shade(fill, in ? -25 : 40));
    canvas.Fill(box.x + border + radius / 2, box.y + box.h - border - band / 2 - 1,
                box.w - 2 * border - radius, band / 2, Shade(fill, in ? 25 : -35));
}

// A page panel: paper with an edge, a title and a rule under it.
void PaintPanel(Canvas& canvas, const Box& box) {
    canvas.RoundRect(box.x, box.y, box.w, box.h, 18, PaperEdge);
    canvas.RoundRect(box.x + 6, box.y + 6, box.w - 12, box.h - 12, 14, Paper);
    canvas.Outline(box.x + 12, box.y + 12, box.w - 24, box.h - 24, 1, Shade(Paper, -40));
}

Words TitleWords(const Box& box, std::string_view title) {
    Words words;
    words.text = title;
    words.x = box.x + 16;
    words.y = box.y + 18;
    words.width = box.w - 32;
    words.height = std::min(90, box.h / 5);
    words.maxScale = 4;
    words.ink = PaperEdge;
    return words;
}

// A pop-up card of a tutorial sign.
// Dark words in a box inset by margin on every side but the foot, which
// keeps footMargin free.
Words InkWords(std::string_view text, const Box& box, int margin, int footMargin, int maxScale) {
    Words words;
    words.text = text;
    words.x = box.x + margin;
    words.y = box.y + margin;
    words.width = box.w - 2 * margin;
    words.height = box.h - margin - footMargin;
    words.maxScale = maxScale;
    words.ink = Ink;
    return words;
}


// The paper of a tutorial pop-up inside its 300 x 300 frame. Every pop-up
// hangs 117 or 118 units above its sign and is drawn behind the character
// (its z 0 against the character's 0.3), who stands beside the sign with
// the top of its figure 26 units above the sign's middle. The camera keeps
// that figure inside its dead zone (up to 150 units above the camera's
// middle and 180 below) or re-centres on it, so the top of the view is at
// least 176 units above the sign. The paper keeps to the band between:
// from 94 units below the frame's top (inside the view wherever the camera
// stands) to 70 above its foot (8 clear of the figure's head).
Box NotePaper(const Box& frame) {
    constexpr int top = 94;
    constexpr int foot = 70;
    return {frame.x + 12, frame.y + top, frame.w - 24, frame.h - top - foot};
}

Words PopUpWords(const Box& box, std::string_view text) {
    // The strip at the paper's foot keeps the little scene.
    return InkWords(text, NotePaper(box), 10, 24, 3);
}

void DrawWords(Canvas& canvas, const Words& words) {
    if (!words.text.empty())
        CadrithPaint::DrawCentred(canvas, words.x, words.y, words.width, words.height, words.text,
                                  words.maxScale, words.ink);
}

// --- The character: a small figure whose limbs move from frame to frame.

struct Pose {
    int lean = 0;       // head and body shift forward (+) or back (-)
    int crouch = 0;     // the body lower, knees bent
    int footBack = 0;   // x of the back foot from the hip (negative: behind)
    int footFront = 0;  // x of the front foot
    int liftBack = 0;   // how high the back foot is off the ground
    int liftFront = 0;
    int handBackX = 0;  // hands, from the shoulder
    int handBackY = 0;
    int handFrontX = 0;
    int handFrontY = 0;
    bool facingAway = false; // climbing: seen from behind
};

Pose CharacterPose(std::string_view file, int frame) {
    Pose p;
    if (file == "STAND.png") {
        p = {0, frame, -3, 3, 0, 0, -4, 11 - frame, 4, 11 - frame, false};
    } else if (file == "WALK.png") {
        static constexpr int stride[4][4] = {{-8, 8, 0, 0}, {-3, 2, 0, 5}, {8, -8, 0, 0}, {-2, 3, 5, 0}};
        const int* s = stride[frame % 4];
        p = {1, frame % 2, s[0], s[1], s[2], s[3], -s[0] / 2 - 2, 10, -s[1] / 2 + 2, 10, false};
    } else if (file == "PUSH.png") {
        const int step = frame % 2 == 0 ? 6 : -2;
        p = {5, 2, -10 + step, 2 - step, frame == 1 ? 4 : 0, frame == 3 ? 4 : 0, 12, 0, 13, 2, false};
    } else if (file == "PULL.png") {
        const int step = frame % 2 == 0 ? 5 : -3;
        p = {-5, 2, -4 + step, 8 - step, frame == 3 ? 4 : 0, frame == 1 ? 4 : 0, 12, 2, 13, 0, false};
    } else if (file == "JUMP.png") {
        if (frame == 0)
            p = {1, 7, -6, 6, 0, 0, -8, 8, 8, 8, false}; // crouched to spring
        else
            p = {0, 0, -5, 6, 10, 4, -9, -12, 9, -12, false}; // in the air, arms up
    } else if (file == "CLIMB.png") {
        const bool left = frame % 2 == 0;
        p = {0, 0, -5, 5, left ? 0 : 8, left ? 8 : 0, -7, left ? -16 : -8, 7, left ? -8 : -16, true};
    }
    return p;
}

void PaintCharacter(Canvas& canvas, const Box& box, std::string_view file, int frame) {
    const Pose p = CharacterPose(file, frame);
    const Colour skin{240, 196, 150, 255};
    const Colour hair{96, 52, 24, 255};
    const Colour shirt{206, 62, 50, 255};
    const Colour trousers{52, 72, 142, 255};
    const Colour boots{60, 40, 28, 255};
    // Proportions from the box: head a quarter of the height.
    const int h = box.h;
    const int cx = box.x + box.w / 2;
    const int ground = box.y + box.h - 1;
    const int head = std::max(4, h / 8);
    const int hipY = ground - h * 3 / 8 + p.crouch;
    const int neckY = box.y + 2 * head + 1 + p.crouch;
    const int bodyX = cx + p.lean / 2;
    const int limb = std::max(2, h / 12);
    // Legs, back one darker.
    const auto leg = [&](int footX, int lift, Colour colour) {
        const int kneeX = bodyX + footX / 2 + (p.crouch > 0 ? 3 : 0);
        const int kneeY = (hipY + ground - lift) / 2 - (lift > 0 ? 2 : 0);
        canvas.Line(bodyX, hipY, kneeX, kneeY, limb + 1, colour);
        canvas.Line(kneeX, kneeY, bodyX + footX, ground - lift - 1, limb + 1, colour);
        canvas.Fill(bodyX + footX - 1, ground - lift - limb, limb + 3, limb, boots);
    };
    leg(p.footBack, p.liftBack, Shade(trousers, -30));
    // Back arm behind the body.
    const int shoulderY = neckY + 2;
    canvas.Line(bodyX, shoulderY, bodyX + p.handBackX, shoulderY + p.handBackY, limb,
                Shade(shirt, -40));
    // Body.
    canvas.Fill(bodyX - h / 9, neckY, 2 * (h / 9) + 1, hipY - neckY + 1, shirt);
    canvas.Fill(bodyX - h / 9, hipY - 2, 2 * (h / 9) + 1, 3, Shade(trousers, -20));
    leg(p.footFront, p.liftFront, trousers);
    // Front arm and hand.
    canvas.Line(bodyX, shoulderY, bodyX + p.handFrontX, shoulderY + p.handFrontY, limb, shirt);
    canvas.Disc(bodyX + p.handFrontX, shoulderY + p.handFrontY, limb / 2 + 1, skin);
    // Head: hair on top, an eye looking forward (none from behind).
    const int headX = bodyX + p.lean;
    const int headY = box.y + head + p.crouch;
    canvas.Disc(headX, headY, head, skin);
    canvas.Ellipse(2 * headX + 1, 2 * (headY - head / 2) + 1, 2 * head, head + 2, hair);
    if (p.facingAway)
        canvas.Disc(headX, headY, head - 1, hair);
    else
        canvas.Fill(headX + head / 2, headY, 2, 2, Ink);
}

// --- Props

void PaintBox(Canvas& canvas, const Box& b) {
    canvas.Fill(b.x, b.y, b.w, b.h, Wood);
    const int edge = std::max(3, b.w / 12);
    canvas.Outline(b.x, b.y, b.w, b.h, edge, WoodDark);
    // Planks and a brace.
    for (int i = 1; i < 4; ++i)
        canvas.Fill(b.x + edge, b.y + i * b.h / 4, b.w - 2 * edge, 1, Shade(Wood, -30));
    canvas.Line(b.x + edge + 1, b.y + b.h - edge - 2, b.x + b.w - edge - 2, b.y + edge + 1, edge,
                Shade(Wood, -45));
    canvas.Fill(b.x + edge, b.y + edge, b.w - 2 * edge, 2, Shade(Wood, 35));
}

void PaintSign(Canvas& canvas, const Box& b) {
    const int post = std::max(3, b.w / 8);
    canvas.Fill(b.x + b.w / 2 - post / 2, b.y + b.h / 3, post, b.h - b.h / 3, WoodDark);
    const Box board{b.x + 2, b.y + 2, b.w - 4, b.h / 2};
    canvas.RoundRect(board.x, board.y, board.w, board.h, 4, WoodDark);
    canvas.RoundRect(board.x + 2, board.y + 2, board.w - 4, board.h - 4, 3, Wood);
    CadrithPaint::DrawCentred(canvas, board.x, board.y, board.w, board.h, "?", 3, White);
}

void PaintPortal(Canvas& canvas, const Box& b) {
    const Colour rings[] = {{90, 40, 150, 255}, {150, 80, 220, 255}, {90, 200, 240, 255},
                            {230, 250, 255, 255}};
    for (int i = 0; i < 4; ++i)
        canvas.Ellipse(2 * b.x + b.w, 2 * b.y + b.h, b.w - i * b.w / 5, b.h - i * b.h / 5,
                       rings[i]);
}

void PaintFlag(Canvas& canvas, const Box& b) {
    const int pole = std::max(2, b.w / 16);
    canvas.Fill(b.x + b.w / 4, b.y + 2, pole, b.h - 2, Colour{90, 90, 96, 255});
    canvas.Triangle(b.x + b.w / 4 + pole, b.y + 3, b.x + b.w - 4, b.y + b.h / 5,
                    b.x + b.w / 4 + pole, b.y + 2 * b.h / 5, Colour{220, 40, 40, 255});
    canvas.Fill(b.x + b.w / 8, b.y + b.h - 4, b.w / 2, 4, WoodDark);
}

// A key cap with its letter.
void PaintKey(Canvas& canvas, const Box& b, std::string_view letter) {
    canvas.RoundRect(b.x, b.y, b.w, b.h, b.w / 6, Colour{70, 70, 80, 255});
    canvas.RoundRect(b.x + 2, b.y + 2, b.w - 4, b.h - 6, b.w / 7, Colour{236, 236, 230, 255});
    CadrithPaint::DrawCentred(canvas, b.x + 2, b.y + 2, b.w - 4, b.h - 6, letter, 6, Ink);
}

// The walk keys stand left and right of the start flag, their frames
// overlapping it: each cap keeps to the outer side of its frame (A's to the
// left, D's to the right), so that the flag and the character between them
// show.
void PaintWalkKey(Canvas& canvas, const Box& b, std::string_view letter) {
    const int side = b.w * 9 / 16;
    const Box cap{letter == "A" ? b.x : b.x + b.w - side, b.y + (b.h - side) / 2, side, side};
    PaintKey(canvas, cap, letter);
}

// The cursor "mouse" and its four season icons share one 32 x 32 frame:
// the game mounts every icon with its frame exactly over the cursor's, the
// pointer's tip at the frame's top-left corner. So each picture keeps to a
// place of its own in that frame: the arrow to the top-left corner, the
// icons, 10 x 10 each, in an L around it, going round with the year from
// the top-right corner (spring) down the right side (summer, autumn) to
// the bottom (winter), clear of the arrow and of each other.
Box SeasonIconPlace(int season) {
    constexpr int size = 10;
    constexpr Box places[4] = {{22, 0, size, size}, {22, 11, size, size}, {22, 22, size, size},
                               {11, 22, size, size}};
    return places[std::clamp(season, 0, 3)];
}

// A season icon: lit (frame 1), a ball of the season's colour in a dark
// ring; unlit (frame 0), a smaller plain grey dot, so that lit and unlit
// differ in size and colour both. Ten pixels across leave no room for a
// picture of the season: its colour and its place tell it.
void PaintSeasonIcon(Canvas& canvas, int season, bool lit) {
    const Box b = SeasonIconPlace(season);
    // Centred on the place's middle, a pixel corner: sizes in half pixels.
    const int cx2 = 2 * b.x + b.w;
    const int cy2 = 2 * b.y + b.h;
    if (!lit) {
        canvas.Ellipse(cx2, cy2, b.w - 1, b.h - 1, Colour{70, 70, 70, 255});
        canvas.Ellipse(cx2, cy2, b.w - 3, b.h - 3, Colour{150, 150, 150, 255});
        return;
    }
    const Colour colours[4] = {{236, 120, 170, 255}, {250, 200, 30, 255}, {220, 110, 30, 255},
                               {90, 160, 230, 255}};
    canvas.Ellipse(cx2, cy2, b.w, b.h, Ink);
    canvas.Ellipse(cx2, cy2, b.w - 2, b.h - 2, colours[season]);
}

// The cursor: an arrow with its tip at the frame's top-left corner, small
// enough to leave the frame's right side and bottom to the season icons.
void PaintPointer(Canvas& canvas) {
    canvas.Triangle(0, 0, 0, 16, 11, 11, Ink);
    canvas.Line(4, 12, 8, 19, 4, Ink);
    canvas.Triangle(1, 3, 1, 13, 8, 10, White);
    canvas.Line(4, 12, 7, 18, 2, White);
}

// A big arrow pointing left, for the free look's edge hints: the level's
// "arrowleft" shows it as it is, "arrowright" mirrored, and "arrowdown" and
// "arrowup" turned a quarter (the latter mirrored first), so that each
// points out toward its edge of the screen. The head is the heavier end.
void PaintLeftArrow(Canvas& canvas, const Box& b) {
    const Colour fill{250, 220, 80, 230};
    const int middle = b.y + b.h / 2;
    const int neck = b.x + b.w / 2;
    canvas.Fill(neck - 3, middle - b.h / 6, b.x + b.w - 2 - (neck - 3), 2 * (b.h / 6), Ink);
    canvas.Fill(neck - 3, middle - b.h / 6 + 3, b.x + b.w - 5 - (neck - 3), 2 * (b.h / 6) - 6,
                fill);
    canvas.Triangle(neck, b.y + 2, neck, b.y + b.h - 2, b.x + 2, middle, Ink);
    canvas.Triangle(neck - 3, b.y + 9, neck - 3, b.y + b.h - 10, b.x + 10, middle, fill);
}

// The selection's corners: a bright bracket in the top-left corner; the
// game turns it for the other three.
void PaintCorner(Canvas& canvas, const Box& b) {
    const Colour c{120, 220, 255, 255};
    canvas.Fill(b.x, b.y, b.w, 5, Ink);
    canvas.Fill(b.x, b.y, 5, b.h, Ink);
    canvas.Fill(b.x + 1, b.y + 1, b.w - 2, 3, c);
    canvas.Fill(b.x + 1, b.y + 1, 3, b.h - 2, c);
}

// An ice block: what winter makes of the top of a column of water, the
// only thing that looks like ice. Near-white and opaque, with a snowy top
// edge and a glint, so that it shows white even through the water map's
// tint (the blocks stand behind it, at z 0); no dark rim, whose lines
// across a row of blocks would read as stone's mortar.
void PaintIce(Canvas& canvas, const Box& b) {
    canvas.Fill(b.x, b.y, b.w, b.h, Colour{214, 238, 250, 255});
    canvas.Fill(b.x, b.y, b.w, std::max(2, b.h / 8), Colour{250, 253, 255, 255});
    canvas.Fill(b.x, b.y + b.h - 2, b.w, 2, Colour{176, 214, 236, 255});
    for (int x = b.x + 6; x < b.x + b.w - 6; x += 32) {
        canvas.Line(x, b.y + b.h - 7, x + 9, b.y + b.h / 3, 1, White);
        canvas.Line(x + 12, b.y + b.h - 10, x + 16, b.y + b.h / 2, 1, White);
    }
}

// A floating bar: a log raft. It carries what stands on it on its
// rectangle's bottom edge, so its logs hang from there: they fill the
// bottom RaftLogsDepth rows of its frame, which reaches that far below the
// rectangle.
Box RaftLogs(const Box& b) {
    return {b.x, b.y + b.h - CadrithContent::RaftLogsDepth, b.w, CadrithContent::RaftLogsDepth};
}

// The floating bar of level_Tutorial4 and level2 is 800 units long and
// floats on the water, which is narrower. The logs lie over the frame's
// right 252 units, the pool they float in: in level_Tutorial4 that is the
// whole pool (770 to 1022), whose water stands between the earth of the
// start floor and of the bank; in level2 the pool's east end (736 to 988),
// clear of the pillar that stands in its west part. The bar's left 544
// units, under the earth or the pillar, are bare. The logs stop 4 short of
// the right end, which reaches 2 into level_Tutorial4's bank.
Box FloatBarLogs(const Box& b) {
    const int underTheEarth = b.w * 68 / 100;
    const int clearOfBank = 4;
    return RaftLogs({b.x + underTheEarth, b.y, b.w - underTheEarth - clearOfBank, b.h});
}

void PaintRaft(Canvas& canvas, const Box& b) {
    const int logs = std::max(1, b.h / 16);
    for (int i = 0; i < logs; ++i) {
        const int y = b.y + i * b.h / logs;
        // A corner a pixel short of half the log's height: a rounded end of
        // full half height reaches a row over the log, above its top.
        canvas.RoundRect(b.x, y, b.w, b.h / logs, b.h / logs / 2 - 1, WoodDark);
        canvas.RoundRect(b.x + 2, y + 2, b.w - 4, b.h / logs - 4, b.h / logs / 2 - 2, Wood);
        canvas.Fill(b.x + 8, y + b.h / logs / 2 - 1, b.w - 16, 2, Shade(Wood, 30));
    }
    for (int x = b.x + 24; x < b.x + b.w - 8; x += 96)
        canvas.Fill(x, b.y, 4, b.h, Colour{200, 180, 120, 255});
}

void PaintLeafPile(Canvas& canvas, const Box& b) {
    const Colour leaves[3] = {{210, 110, 30, 255}, {170, 70, 20, 255}, {230, 160, 40, 255}};
    for (int i = 0; i < 9; ++i) {
        const int x = b.x + 3 + (i * 7) % std::max(1, b.w - 8);
        const int y = b.y + b.h / 2 + (i * 5) % std::max(1, b.h / 2 - 3);
        canvas.Ellipse(2 * x + 1, 2 * y + 1, 8, 5, leaves[i % 3]);
    }
}

// The mushroom sign's pop-up shows its words; the mushroom itself is a tile
// map. The background behind every level and the menu: a sky that lightens
// toward the horizon, a sun, and two rows of hills.
void PaintBackground(Canvas& canvas) {
    const Colour top{92, 150, 220, 255};
    const Colour horizon{200, 228, 248, 255};
    for (int y = 0; y < canvas.height; ++y)
        canvas.Fill(0, y, canvas.width, 1, Mix(top, horizon, y * 100 / canvas.height));
    canvas.Disc(canvas.width * 4 / 5, canvas.height / 5, canvas.height / 14, Colour{255, 240, 170, 255});
    const Colour hills[2] = {{130, 170, 150, 255}, {96, 140, 96, 255}};
    for (int row = 0; row < 2; ++row)
        for (int i = -1; i < 7; ++i) {
            const int cx = i * canvas.width / 5 + row * canvas.width / 10;
            const int cy = canvas.height * (8 + row) / 10;
            canvas.Ellipse(2 * cx, 2 * cy, canvas.width / 4, canvas.height / 3, hills[row]);
            canvas.Fill(0, cy, canvas.width, canvas.height - cy, hills[row]);
        }
    // A few clouds.
    for (int i = 0; i < 4; ++i) {
        const int cx = canvas.width / 8 + i * canvas.width / 4;
        const int cy = canvas.height / 8 + (i % 2) * canvas.height / 12;
        for (int j = 0; j < 3; ++j)
            canvas.Disc(cx + (j - 1) * 40, cy - (j == 1 ? 18 : 0), 36, Colour{250, 252, 255, 255});
    }
}

// The splash logos: a name in big letters on a band.
void PaintLogo(Canvas& canvas, const Box& b, std::string_view name, std::string_view subtitle,
               Colour band) {
    canvas.RoundRect(b.x, b.y, b.w, b.h, std::min(b.w, b.h) / 8, band);
    canvas.RoundRect(b.x + 6, b.y + 6, b.w - 12, b.h - 12, std::min(b.w, b.h) / 10,
                     Shade(band, 30));
    const int titleHeight = subtitle.empty() ? b.h - 24 : (b.h - 24) * 2 / 3;
    CadrithPaint::DrawCentred(canvas, b.x + 12, b.y + 12, b.w - 24, titleHeight, name, 16, White);
    if (!subtitle.empty())
        CadrithPaint::DrawCentred(canvas, b.x + 12, b.y + 12 + titleHeight, b.w - 24,
                                  (b.h - 24) / 3, subtitle, 6, Colour{250, 240, 200, 255});
}

// The check box, empty; the tick drawn over it when on.
void PaintCheckBox(Canvas& canvas, const Box& b) {
    canvas.Fill(b.x, b.y, b.w, b.h, Ink);
    canvas.Fill(b.x + 4, b.y + 4, b.w - 8, b.h - 8, White);
    canvas.Fill(b.x + 4, b.y + 4, b.w - 8, 3, Colour{210, 210, 205, 255});
}

// The tick's frame stands 10 units right of and above its check box's
// middle and reaches 23 past the box's right edge, where the box's label
// begins: the tick keeps to the part of the frame over the box (its left
// two thirds) and juts out above it.
void PaintTick(Canvas& canvas, const Box& frame) {
    const Box b{frame.x, frame.y, frame.w * 2 / 3, frame.h};
    const Colour green{40, 170, 60, 255};
    const int t = std::max(3, b.h / 6);
    canvas.Line(b.x + t, b.y + b.h / 2, b.x + b.w / 3, b.y + b.h - t - 1, t + 2, Ink);
    canvas.Line(b.x + b.w / 3, b.y + b.h - t - 1, b.x + b.w - t - 1, b.y + t, t + 2, Ink);
    canvas.Line(b.x + t, b.y + b.h / 2, b.x + b.w / 3, b.y + b.h - t - 1, t, green);
    canvas.Line(b.x + b.w / 3, b.y + b.h - t - 1, b.x + b.w - t - 1, b.y + t, t, green);
}

// A small illustration under a pop-up's words: the character's head and a
// ball that moves along from frame to frame, so the pop-up's frames differ.
void PaintPopUpMotion(Canvas& canvas, const Box& frame, int index, int frames) {
    const Box b = NotePaper(frame);
    const int groundY = b.y + b.h - 9;
    canvas.Fill(b.x + 12, groundY, b.w - 24, 3, Colour{96, 140, 70, 255});
    const int x = b.x + 24 + (b.w - 48) * index / std::max(1, frames - 1);
    const int hop = (index % 2) * 4;
    canvas.Disc(x, groundY - 6 - hop, 5, Colour{206, 62, 50, 255});
    canvas.Disc(x, groundY - 14 - hop, 3, Colour{240, 196, 150, 255});
}

void PaintPopUp(Canvas& canvas, const Box& frame) {
    const Box b = NotePaper(frame);
    canvas.RoundRect(b.x, b.y, b.w, b.h, 14, PaperEdge);
    canvas.RoundRect(b.x + 4, b.y + 4, b.w - 8, b.h - 8, 10, Paper);
}

// A framed patch of the name's own colour: a sheet no picture is drawn
// for.
void PaintPatch(Canvas& canvas, const Box& b, std::string_view file, int frame) {
    const Colour base = CadrithPaint::NameColour(file);
    canvas.Fill(b.x, b.y, b.w, b.h, base);
    canvas.Fill(b.x, b.y + b.h / 2, b.w, b.h - b.h / 2, Shade(base, -25));
    canvas.Outline(b.x, b.y, b.w, b.h, std::min(b.w, b.h) >= 24 ? 2 : 1, Shade(base, -70));
    if (std::min(b.w, b.h) >= 12)
        CadrithPaint::DrawText(canvas, b.x + 3, b.y + 3, std::to_string(frame), 1, White);
}

bool IsCharacterSheet(std::string_view file) {
    for (std::string_view name : {"STAND.png", "WALK.png", "PUSH.png", "PULL.png", "JUMP.png",
                                  "CLIMB.png"})
        if (file == name)
            return true;
    return false;
}

int SeasonOfIcon(std::string_view file) {
    static constexpr std::string_view icons[4] = {"spring.png", "summer.png", "autumn.png",
                                                  "winter.png"};
    for (int i = 0; i < 4; ++i)
        if (file == icons[i])
            return i;
    return -1;
}

} // namespace SheetArtDetail

Words FrameWords(const CadrithContent::SheetPlan& sheet, int frame) {
    using namespace SheetArtDetail;
    const Box box = PaintedBox(sheet);
    const std::string_view file = sheet.file;
    if (const auto button = ButtonTexts().find(file); button != ButtonTexts().end())
        return ButtonWords(box, button->second, static_cast<ButtonLook>(std::clamp(frame, 0, 3)));
    if (const auto label = LabelTexts().find(file); label != LabelTexts().end()) {
        const int scale = IsOptionsLabel(file) ? OptionsLabelScale : 4;
        return InkWords(label->second, LabelCard(file, box), 4, 4, scale);
    }
    if (const std::string_view title = PageTitle(file, frame); !title.empty())
        return TitleWords(box, title);
    if (const std::string_view text = PopUpText(file); !text.empty())
        return PopUpWords(box, text);
    if (file == "CREDITPAGE.png")
        return InkWords("Credits\n\nCadrith, a puzzle platformer\nof seasons.\nMade with the "
                        "Orvane engine.\nPictures, words and sounds\nare drawn by code.",
                        CreditsCard(box), 30, 40, 3);
    return {};
}

CadrithPaint::Canvas PaintFrame(const CadrithContent::SheetPlan& sheet, int frame) {
    using namespace SheetArtDetail;
    Canvas canvas(sheet.frameWidth, sheet.frameHeight, Clear);
    const Box box = PaintedBox(sheet);
    const std::string_view file = sheet.file;
    if (file == CadrithContent::BackgroundSheet) {
        PaintBackground(canvas);
    } else if (IsButton(file)) {
        PaintButton(canvas, box, static_cast<ButtonLook>(std::clamp(frame, 0, 3)));
    } else if (LabelTexts().contains(file)) {
        // A card with a darker rim, so it reads as a card on any ground.
        const Box card = LabelCard(file, box);
        const int radius = std::min(card.h / 4, 12);
        canvas.RoundRect(card.x, card.y, card.w, card.h, radius, Colour{150, 128, 92, 235});
        canvas.RoundRect(card.x + 2, card.y + 2, card.w - 4, card.h - 4, std::max(radius - 2, 0),
                         Colour{238, 226, 196, 235});
    } else if (file == "CREDITPAGE.png") {
        canvas.Fill(box.x, box.y, box.w, box.h, Colour{54, 82, 64, 255});
        PaintPanel(canvas, CreditsCard(box));
    } else if (!PageTitle(file, frame).empty()) {
        PaintPanel(canvas, box);
    } else if (!PopUpText(file).empty()) {
        PaintPopUp(canvas, box);
        PaintPopUpMotion(canvas, box, frame, sheet.frames);
    } else if (IsCharacterSheet(file)) {
        PaintCharacter(canvas, box, file, frame);
    } else if (file == "BOX.png") {
        // Across the frame's whole width, past the box's shapes (40 from
        // its centre): a box holds the character 60 from its centre, and
        // the character's figure reaches 8 to 13 in front of its own, so a
        // box drawn 50 wide each way meets the figure that stands or
        // walks against it.
        PaintBox(canvas, Box{0, box.y, sheet.frameWidth, box.h});
    } else if (file == "sign.png") {
        PaintSign(canvas, box);
    } else if (file == "PORTAL.png") {
        PaintPortal(canvas, box);
    } else if (file == "START_END.png") {
        PaintFlag(canvas, box);
    } else if (file == "A.png" || file == "D.png") {
        PaintWalkKey(canvas, box, file.substr(0, 1));
    } else if (file == "W.png") {
        PaintKey(canvas, box, file.substr(0, 1));
    } else if (file == "eButton.png" || file == "small E.png") {
        PaintKey(canvas, box, "E");
    } else if (const int season = SeasonOfIcon(file); season >= 0) {
        PaintSeasonIcon(canvas, season, frame == 1);
    } else if (file == "base.png") {
        PaintPointer(canvas);
    } else if (file == "Arrow.png") {
        PaintLeftArrow(canvas, box);
    } else if (file == "frame.png") {
        PaintCorner(canvas, box);
    } else if (file.starts_with("C") && file.size() >= 2 && file.size() <= 7 && file[1] >= '0' && file[1] <= '9') {
        PaintIce(canvas, box);
    } else if (file == "float.png") {
        PaintRaft(canvas, FloatBarLogs(box));
    } else if (file == "float_long.png") {
        PaintRaft(canvas, RaftLogs(box));
    } else if (file == "leaves.png") {
        PaintLeafPile(canvas, box);
    } else if (file == "checkbox.png") {
        PaintCheckBox(canvas, box);
    } else if (file == "tick.png") {
        PaintTick(canvas, box);
    } else if (file == "logo.png") {
        PaintLogo(canvas, box, "Cadrith", "a game of seasons", Colour{46, 110, 70, 255});
    } else if (file == "orvane.png") {
        PaintLogo(canvas, box, "Orvane", "2D engine", Colour{50, 60, 120, 255});
    } else if (file == "lorvast.png") {
        PaintLogo(canvas, box, "Lorvast", "presents", Colour{110, 60, 40, 255});
    } else {
        PaintPatch(canvas, box, file, frame);
    }
    DrawWords(canvas, FrameWords(sheet, frame));
    return canvas;
}

} // namespace CadrithArt
