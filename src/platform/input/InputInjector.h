#pragma once
#include "input/Key.h"
#include "scene/Math.h"

// Synthetic input for tests and the bot. Positions are screen pixels with y up, as Input
// reports them; the events become the next frame's records exactly as SDL finger and key
// events do.
class InputInjector {
public:
    static void touchDown(int finger, Vec2 pixelPos);
    static void touchMove(int finger, Vec2 pixelPos);
    static void touchUp(int finger, Vec2 pixelPos);
    static void touchCancel(int finger);
    static void keyDown(Key k);
    static void keyUp(Key k);
};
