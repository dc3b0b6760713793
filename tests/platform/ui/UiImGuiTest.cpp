#include "ui/UiDraw.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TextShaper.h"
#include "ui/UiFonts.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "ui/Canvas.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>

namespace {

// The window's path without a window: an ImGui context of its own, the font atlas built in
// memory, one frame drawn through drawUiFrame.
class UiImGuiTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must come before any scene is loaded, as the scene text names Canvas, UiRect, Text and
        // Image by type.
        registerUiTypes();
        installInput(engine(), AppOptions{});
        installUi(engine(), AppOptions{});
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // leave no imgui.ini behind
        buildUiFonts();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels makes ImGui build the atlas. With no backend to do so, NewFrame
        // would otherwise stop on an unbuilt atlas. The pixels themselves are not used.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::DestroyContext();
        EngineFixture::TearDown();
    }
    // Vertices of one frame's foreground list.
    int drawFrame(Vec2 screen) {
        // ImGui wants the display size and a positive time step before NewFrame.
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(screen.x, screen.y);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        drawUiFrame(ImGui::GetForegroundDrawList(), screen);
        ImGui::Render();
        int vertices = 0;
        // Valid after Render and until the next NewFrame, so the vertices are counted at once.
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i) vertices += data->CmdLists[i]->VtxBuffer.Size;
        return vertices;
    }
};

TEST_F(UiImGuiTest, FontsCarryCyrillicAtSeveralSizes) {
    ImFont* small = UiFonts::pick(12.0f);
    ImFont* large = UiFonts::pick(60.0f);
    ASSERT_NE(small, nullptr) << "DejaVu Sans did not load";
    ASSERT_NE(large, nullptr);
    EXPECT_LT(small->FontSize, large->FontSize);
    EXPECT_GE(large->FontSize, 60.0f);
    // The no-fallback lookup returns null for a missing glyph, where FindGlyph would hand back the
    // substitute and hide the gap.
    for (ImWchar c : {ImWchar('1'), ImWchar(0x0414), ImWchar(0x0435), ImWchar(0x043D), ImWchar(0x044C)})  // 1 Д е н ь
        EXPECT_NE(small->FindGlyphNoFallback(c), nullptr) << "glyph " << c;
}

// A shaped line's letters stand where ImGui's own font would set them: what the labels are fitted
// by, and where a Latin word inside an Arabic line is drawn letter by letter.
TEST_F(UiImGuiTest, AShapedLineIsAsWideAsTheAtlasSetsItsLetters) {
    ASSERT_TRUE(TextShaper::loaded());
    for (float px : {18.0f, 30.0f}) {
        ImFont* font = UiFonts::pick(px);
        ASSERT_NE(font, nullptr);
        for (const char* s : {"Upgrade 10 000", "Start", "Обратный отсчёт"}) {
            const float set = font->CalcTextSizeA(px, FLT_MAX, 0.0f, s).x;
            EXPECT_NEAR(TextShaper::widthPx(TextShaper::layout(s, false), px), set, set * 0.03f) << s << " at " << px;
        }
    }
}

TEST_F(UiImGuiTest, CanvasAndFillsDrawIntoTheWindowList) {
    loadSceneText(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "UiRect", "sizeDelta": [300, 60]},
                                         {"type": "Text", "text": "1 День", "alignment": "center"}]},
        {"name": "Ring", "components": [{"type": "UiRect"},
                                        {"type": "Image", "fillMethod": "radial", "fillAmount": 0.5}]}]}]})");
    engine().tick();
    const int empty = [&] {
        engine().find("C")->setActive(false);
        return drawFrame({540, 960});
    }();
    engine().find("C")->setActive(true);
    const int full = drawFrame({540, 960});
    EXPECT_GT(full, empty + 6 * 4) << "six glyph quads and a fan";

    // Once the window paints, headless recording stops (the frame is not drawn twice).
    engine().system<UiSystem>()->recordPaint(true);
    engine().tick();
    EXPECT_TRUE(engine().system<UiSystem>()->recorded().empty());
}

}  // namespace
