/*
 * Each call to say refills a countdown that update drains by frame time, hiding the object at
 * zero.
 */
#include "shop/ShopMessage.h"

#include "scene/SceneObject.h"
#include "time/Time.h"
#include "ui/Text.h"

void ShopMessage::say(const std::string& line) {
    caption->text = line;
    left_ = seconds;
    object().setActive(true);
}

void ShopMessage::update() {
    left_ -= Time::deltaTime();
    if (left_ <= 0.0f) object().setActive(false);
}
