#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "app/EngineSystem.h"
#include "scene/GuiPainter.h"
#include "scene/Ref.h"
#include "ui/RecordingPainter.h"

class Component;
class Button;
class SceneObject;
class UiPainter;

// The canvas at run time. At the start of every frame (after Input) it hit-tests this frame's
// touches against the controls: a touch that began on a button and ends inside it presses it,
// a touch that began on a slider or scroll bar drags it. Drawing: the window's renderer calls
// drawUiFrame (UiDraw.h); without one, draw() paints the frame into a recorder that tests read
// when they ask for it (recordPaint).
// Keys and a pad move a focus between the controls a tap could reach (the open panel's) in
// their geometric order and press the focused one; its ring shows once a key or a pad is used
// and hides again at a touch or a mouse movement.
class UiSystem : public EngineSystem {
public:
    // One UI object in drawing order, with its rectangle in screen pixels from the top-left.
    struct Element {
        SceneObject* object;
        Rect rect;
        float scale;  // pixels per canvas unit
        uint8_t kinds = 0;  // what its components are among the parts the UI knows (one bit each)
    };

    void beginFrame() override;
    void draw() override;

    // Draws every canvas (in sortOrder, each in hierarchy order) and then every live component's
    // onGui hook, each call guarded like any other callback.
    void paint(UiPainter& painter);
    // The active UI objects under active canvases, in drawing order (last on top).
    std::vector<Element> elements() const;

    // Set once a window's renderer paints the UI; the recorder is then left alone.
    void setWindowDraws(bool on) { windowDraws_ = on; }
    // Whether a headless frame paints into the recorder (off unless asked: only tests read it,
    // and the paint cost a headless frame up to a twelfth of its time).
    void recordPaint(bool on) { recording_ = on; }
    // What the last headless frame painted while recording (empty otherwise).
    const std::vector<UiDrawCommand>& recorded() const { return recorder_.commands(); }

    // Presses the Button on `obj` as a tap would; false, and nothing happens, when the object
    // has no button or it is hidden, disabled or not interactable.
    static bool pressButton(SceneObject& obj);

    // The control the keys move between and press (null: none yet), and whether its ring shows.
    const Component* focused() const { return focused_.get(); }
    bool focusShown() const { return focusShown_; }

private:
    void paintCanvases(UiPainter& painter);
    void paintHooks(UiPainter& painter);
    struct FocusTarget {
        Component* control;
        Rect rect;
    };
    // The usable controls that a tap at their centre would reach, in drawing order.
    std::vector<FocusTarget> focusTargets(const std::vector<Element>& elements) const;
    void steerFocus(bool touched);
    Component* hitControl(const std::vector<Element>& elements, Vec2 p) const;
    void drag(Component& control, Vec2 p) const;

    std::map<int, Ref<Component>> captured_;  // finger id -> the control its touch began on
    std::vector<Ref<Button>> held_;
    RecordingPainter recorder_;
    bool windowDraws_ = false;
    bool recording_ = false;
    Ref<Component> focused_;
    bool focusShown_ = false;
    int framesSinceFocusCheck_ = 0;
    mutable size_t lastElements_ = 0;
};
