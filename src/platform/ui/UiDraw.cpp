#include "ui/UiDraw.h"

#include "app/Engine.h"
#include "input/Input.h"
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
