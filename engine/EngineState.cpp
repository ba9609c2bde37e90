/*
 * Defines the engine state; ResetEngine returns it and Game to load-time values.
 */
#include "engine/EngineState.h"

EngineState Engine;

void ResetEngine() {
    Game = TGame{};
    Engine = EngineState{};
}
