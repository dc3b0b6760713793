/*
 * Collects what the devices and the injector push, and once a frame turns it into the records that
 * game code reads; a replay source can supply the frame instead.
 */
#include "input/Input.h"

#include <stdexcept>
#include <string>

const Touch& Input::getTouch(int i) {
    const auto& all = touches_.touches();
    if (i < 0 || i >= static_cast<int>(all.size()))
        throw std::out_of_range("Input::getTouch(" + std::to_string(i) + "): there are " + std::to_string(all.size()) +
                                " touches this frame");
    return all[static_cast<size_t>(i)];
}

void Input::setScreenSize(Vec2 size) {
    // A minimised window reports 0 x 0; keep the last usable size for hit tests and layout.
    if (size.x >= 1.0f && size.y >= 1.0f) screenSize_ = size;
}

void Input::buildFrame() {
    // Moved on before the replay branch, so a pointer note lasts exactly one frame in either case.
    pointerMoved_ = pointerPending_;
    pointerPending_ = false;
    if (frameSource_) {
        frameSource_();
        return;
    }
    touches_.buildFrame();
    keys_.buildFrame();
}

void Input::reset() {
    touches_.clear();
    keys_.clear();
    frameSource_ = nullptr;
    pointerMoved_ = pointerPending_ = false;
    screenSize_ = kDefaultScreenSize;
}
