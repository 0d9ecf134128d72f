#pragma once

// Registers every component and data-asset type of the game, so that scene files can name
// them. Called once by the program before any scene is loaded.
void RegisterGameTypes();
