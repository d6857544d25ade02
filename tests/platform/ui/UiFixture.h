/*
 * Builds canvases and rectangles as plain game objects, so a test can lay out a UI without loading
 * a scene. A canvas comes first because an element needs a parent. Boxes go through MakeElement,
 * which copies a Placement into a UiRect, and then gain an Image.
 */
#pragma once
// Small UI trees built in code for the headless UI tests.
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hbtest {

// The defaults give a centred 100 by 100 box. Where the anchors coincide, sizeDelta is the size
// itself; where they differ it is added to the span between them, so -40 across a 1920 parent
// leaves 1880.
struct Placement {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 sizeDelta{100, 100};
};

inline engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* go = engine::CreateGameObject(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Hits on a canvas come through its raycaster, so without one its elements take no pointer.
    go->AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

inline engine::GameObject* MakeElement(const std::string& name, engine::GameObject& parent,
                                       const Placement& p) {
    engine::GameObject* go = engine::CreateGameObject(name, &parent.transform());
    auto* rect = go->AddComponent<engine::UiRect>();
    rect->anchorMin = p.anchorMin;
    rect->anchorMax = p.anchorMax;
    rect->pivot = p.pivot;
    rect->anchoredPosition = p.anchoredPosition;
    rect->sizeDelta = p.sizeDelta;
    return go;
}

// A centred box of the given size, at an offset from the parent's centre.
inline engine::Image* MakeBox(const std::string& name, engine::GameObject& parent,
                              engine::Vector2 size, engine::Vector2 offset = {0, 0}) {
    Placement p;
    p.sizeDelta = size;
    p.anchoredPosition = offset;
    return MakeElement(name, parent, p)->AddComponent<engine::Image>();
}

}  // namespace hbtest
