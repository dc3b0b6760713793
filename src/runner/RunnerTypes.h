#pragma once

// Registers the component types of the hero (src/runner) for the scene files.
void registerRunnerTypes();
