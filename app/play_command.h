#pragma once

namespace quarle::app {

// quarle play --game DIR --data DIR [--editor] [--frames N | --seconds S] [--fps F] [--log FILE]
int PlayMain(int argc, char** argv);
// Registers every component type that scenes and templates may name.
void RegisterComponents();

}  // namespace quarle::app
