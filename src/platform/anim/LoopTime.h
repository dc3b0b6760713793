#pragma once

// Where `time` falls in a loop of `length`: std::fmod(time, length), bit for bit. For a time
// of fewer than 2^24 lengths (every loop the game plays) it is worked out by one division
// instead of the library's walk through the quotient bit by bit, which takes several times as
// long for a loop that has run a while; other times go to std::fmod.
float loopTime(float time, float length);
