/*
 * Keeps one list of the sources to draw, in the order they enlisted; a source leaves it at the
 * latest when destroyed.
 */
#include "engine/Render/WorldQuadSource.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<WorldQuadSource*>& Sources() {
    static std::vector<WorldQuadSource*> sources;
    return sources;
}
}  // namespace

WorldQuadSource::~WorldQuadSource() {
    Delist();
}

const std::vector<WorldQuadSource*>& WorldQuadSource::Enlisted() {
    return Sources();
}

void WorldQuadSource::Enlist() {
    // Enlisting twice changes nothing, so a source is listed once and keeps its place.
    if (std::find(Sources().begin(), Sources().end(), this) == Sources().end()) {
        Sources().push_back(this);
    }
}

void WorldQuadSource::Delist() {
    std::erase(Sources(), this);
}

}  // namespace Engine
