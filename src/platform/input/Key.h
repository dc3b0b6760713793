#pragma once

// The keys the game reads. Letters are read by their position on the keyboard (the WASD block
// stays under the same fingers on every layout).
enum class Key { A, D, W, S, Left, Right, Up, Down, Space, Escape, Count };
