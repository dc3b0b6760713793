#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "app/Engine.h"
#include "ads/HouseAdView.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/UiRect.h"

// The rectangles of a scene's controls, by path, learnt in this process's own window (a real
// player's clicks and a shot's colours are read where the scene lays them out), and the house
// advert's card and Close once the first advert has loaded (its view comes then, and stays).
inline void learnRects(Engine& engine, const std::string& scene, std::initializer_list<std::string> paths,
                       std::map<std::string, Rect>& rects) {
    std::string error;
    ASSERT_TRUE(engine.loadSceneNow(scene, error)) << error;
    engine.runFrames(3);
    for (const std::string& p : paths) {
        SceneObject* o = engine.find(p);
        ASSERT_NE(o, nullptr) << p;
        rects[p] = UiRect::rectOf(*o);
    }
    for (int frame = 0; frame < 600 && !rects.count("advert/Close"); ++frame) {
        for (const auto& root : engine.scene().roots())
            if (root->getComponent<HouseAdView>()) {
                rects["advert/Card"] = UiRect::rectOf(*engine.find(root->name() + "/Cover/Card"));
                rects["advert/Close"] = UiRect::rectOf(*engine.find(root->name() + "/Cover/Card/Close"));
            }
        engine.runFrames(1);
    }
}
