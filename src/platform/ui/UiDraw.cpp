#include "ui/UiDraw.h"

#include "app/Engine.h"
#include "input/Input.h"
#include "render/WindowOverlay.h"
#include "ui/ImGuiPainter.h"
#include "ui/UiFonts.h"
#include "ui/UiSystem.h"

void buildUiFonts() { UiFonts::build(); }

void drawUiFrame(ImDrawList* drawList, Vec2 screenSize) {
    Engine* engine = Engine::current();
    if (!engine || !drawList) return;
    UiSystem* ui = engine->system<UiSystem>();
    if (!ui) return;
    ui->setWindowDraws(true);
    // Layout and hit tests follow the size the window draws at.
    Input::setScreenSize(screenSize);
    ImGuiPainter painter(drawList, screenSize);
    ui->paint(painter);
}

namespace {
// The window's pass over the 3D frame: the canvas and the onGui hooks, in DejaVu Sans.
class UiOverlay final : public WindowOverlay {
public:
    void startFonts() override { UiFonts::startAtlas(); }
    ImFontAtlas* fonts() override { return UiFonts::atlas(); }
    ImFont* defaultFont() override { return UiFonts::defaultFont(); }
    void releaseFonts() override { UiFonts::releaseAtlas(); }
    void draw(ImDrawList* drawList, Vec2 screenSize) override { drawUiFrame(drawList, screenSize); }
};
}  // namespace

void installUiOverlay() {
    static UiOverlay overlay;
    WindowOverlay::install(&overlay);
}
