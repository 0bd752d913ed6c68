#pragma once

namespace host {

// Registers every engine component class data files may name (colliders, bodies, renderers,
// camera, animator, sound source, level-map parts, interface widgets).
void registerEngineComponents();

}  // namespace host
