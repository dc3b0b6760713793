#pragma once
#include <string>

#include "scene/Component.h"
#include "scene/Ref.h"

class Text;

// A line the shop says over its panel for a moment ("Not enough coins: 45 needed"), then puts
// away. Sits on the object it shows and hides.
class ShopMessage : public Component {
public:
    Ref<Text> caption;      // where the line is written
    float seconds = 2.5f;   // how long it stays

    void say(const std::string& line);  // shows `line`, for the whole time again
    void update() override;

private:
    float left_ = 0.0f;
};
