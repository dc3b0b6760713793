/*
 * Queues synthetic touches and keys on Input, using the caller's finger ids as they are; a frame's
 * records show them only after Input::buildFrame() has folded the queue.
 */
#include "input/InputInjector.h"

#include "input/Input.h"

void InputInjector::touchDown(int finger, Vec2 p) { Input::pushTouch({TouchEvent::Kind::Down, finger, p}); }
void InputInjector::touchMove(int finger, Vec2 p) { Input::pushTouch({TouchEvent::Kind::Move, finger, p}); }
void InputInjector::touchUp(int finger, Vec2 p) { Input::pushTouch({TouchEvent::Kind::Up, finger, p}); }
void InputInjector::touchCancel(int finger) { Input::pushTouch({TouchEvent::Kind::Cancel, finger, Vec2(0.0f)}); }
void InputInjector::keyDown(Key k) { Input::pushKey(k, true); }
void InputInjector::keyUp(Key k) { Input::pushKey(k, false); }
