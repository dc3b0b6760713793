#pragma once
// Entry points for the window's drawing system. A headless run never calls them: the UI system
// then paints into a recorder so tests can read what would have been drawn.
#include "scene/Math.h"

struct ImDrawList;

// Adds DejaVu Sans (Latin and Cyrillic glyphs) to the current context's font atlas at the sizes the canvas
// uses. Call once after ImGui::CreateContext() and before the first frame (before the GL
// backend builds its font texture). Logs and falls back to ImGui's own font if the file is missing.
void buildUiFonts();

// Handles this frame's touches for the controls (once per frame), then draws the canvas of the
// running scene and every live component's onGui pass into `drawList`, in pixels from the
// top-left of a window of `screenSize` pixels. Call between ImGui::NewFrame() and
// ImGui::Render(), after the 3D scene, e.g. with ImGui::GetForegroundDrawList().
void drawUiFrame(ImDrawList* drawList, Vec2 screenSize);

// Puts the canvas and the UI fonts in place over the window's frame (WindowOverlay): called when
// the UI's types are registered, before a window opens.
void installUiOverlay();
