/*
 * Keeps a road's points and hands the whole list to the line renderer after each change made
 * through these methods. Code that edits linePoints directly gets no redraw until the next
 * Publish.
 */
#include "game/roads/road_base.h"

#include "engine/reflect/reflect.h"

namespace Game::Road {

void RoadBase::Awake() {
    Behaviour::Awake();
    linePoints.clear();
    Publish();
}

Engine::Vector3 RoadBase::GetLastPosition() const {
    return linePoints.empty() ? Engine::Vector3::Zero() : linePoints.back().position;
}

void RoadBase::AddPosition(Engine::Vector3 position) {
    LinePoint p;
    p.position = position;
    p.rounded = linePoints.empty() ? 10 : 0;
    linePoints.push_back(p);
    Publish();
}

void RoadBase::Clear() {
    linePoints.clear();
    Publish();
}

void RoadBase::Publish() {
    // A road without a renderer still collects its points.
    if (!lineRenderer) return;
    lineRenderer->SetPoints(linePoints);
    lineRenderer->SetDirty();
}

ENGINE_REFLECT(RoadBase) {
    Engine::Class<RoadBase, Engine::Behaviour>("Game.Road.RoadBase")
        .Field("lineRenderer", &RoadBase::lineRenderer);
}

}  // namespace Game::Road
